/*
 * Closes a position in full or in part: picks a price from the depth quote, cuts the lots to the
 * requested share, checks them against what can be closed, and passes an order ticket to OrderRoad
 * for confirmation and sending. The focused row, the close buttons and the context menu all lead
 * to SendCloseOrder and differ in how they choose the row, the share and the price kind. The price
 * kind travels as a number, becomes a word in ClosePriceKindText, and GetClosePrice selects the
 * price by that word.
 */
#include "DPosition.h"

#include "CCtpTradeDataMgr.h"
#include "CtpPriceValue.h"
#include "DGridCtrl.h"
#include "FuturesContractItem.h"
#include "FuturesInterface.h"
#include "MonitorLog.h"
#include "OrderConfirmParam.h"
#include "OrderRoad.h"
#include "ScopedPackager.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeCom.h"
#include "TradeFormat.h"

#include <cwchar>
#include <cstdlib>

// These numbers belong to closing alone: 市价 is 3 here but 2 in ReversePriceKindText, so a kind
// must not be carried from one to the other.
CString DPosition::ClosePriceKindText(int kind) {
    switch (kind) {
    case 0:
    case 4:
        return L"对手价";
    case 1:
        return L"最新价";
    case 2:
        return L"排队价";
    case 3:
        return L"市价";
    default:
        return CString();
    }
}

// Returns 0.0 and leaves priceText as it was when there is no quote. The side decides which end of
// the book is read: with bid 3500 and ask 3501, a buy gets 3500 for 排队价 and 3501 for 对手价, and a
// sell gets the reverse.
double DPosition::GetClosePrice(const CString& instrumentId, const CString& kindText, CString& priceText,
                                OrderKind kind) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    CThostFtdcDepthMarketDataField quote = {};
    if (!manager->GetDepthMarketData(WideToGbk(instrumentId), quote)) {
        return 0.0;
    }
    const bool buying = IsBuying(kind);
    double price = 0.0;
    CString shown = kindText;
    if (kindText == L"排队价") {
        price = buying ? quote.BidPrice1 : quote.AskPrice1;
    } else if (kindText == L"对手价") {
        price = buying ? quote.AskPrice1 : quote.BidPrice1;
    } else if (kindText == L"市价") {
        // The market price is expressed as the day's limit, the upper one for a buy and the lower
        // one for a sell.
        price = buying ? quote.UpperLimitPrice : quote.LowerLimitPrice;
    } else if (kindText == L"最新价") {
        price = quote.LastPrice;
    } else {
        // Other text is read as a typed limit price; text that does not start with a number gives
        // 0.
        price = wcstod(kindText.GetString(), nullptr);
        shown = L"限价";
    }
    CString value;
    TradeFormatValue(price, value, 0, manager->GetPriceDecimals(quote.InstrumentID));
    priceText.Format(L"%s(%s)", value.GetString(), shown.GetString());
    return price;
}

// Returns 1 when the order was confirmed and sent, and also for an option, which is handed to the
// option permission call instead of being closed here. The remaining exits return 0.
int DPosition::SendCloseOrder(FUTURES::MoxCCHZCXRes_FT30014 record, int quantityKind, int priceKind) {
    if (IsOption(record.InstrumentID)) {
        const ScopedPackager<long> box(static_cast<long>(reinterpret_cast<INT_PTR>(Window())));
        TradeCom::ExecuteFuncByNameAndParam(L"Option.Trade.OpenPermissions", box.Get());
        return 1;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const OrderRoad road(Window());
    OrderTicket ticket;
    ticket.instrumentId = WideToGbk(record.InstrumentID);
    ticket.kind = CloseKindOf(record.PosiDirection);
    ticket.price = GetClosePrice(record.InstrumentID, ClosePriceKindText(priceKind == -1 ? 0 : priceKind),
                                 ticket.priceText, ticket.kind);
    // Kind 1 takes a third, kind 2 a half, other kinds the whole position. Integer division rounds
    // down: of 5 lots a third is 1 and a half is 2, while a third of 2 lots is 0 and is refused
    // below.
    ticket.lots = record.Position;
    if (quantityKind == 1) {
        ticket.lots /= 3;
    } else if (quantityKind == 2) {
        ticket.lots /= 2;
    }
    if (ticket.lots <= 0) {
        road.Tell(L"平仓手数不能为0！");
        return 0;
    }
    // Without a quote, or against an empty side of the book, there is no price to close at.
    if (!IsValidPrice(ticket.price)) {
        road.Tell(L"当前没有有效的行情价格，不能平仓");
        return 0;
    }
    int today = 0;
    int yesterday = 0;
    const int closable =
        manager->GetClosableVolume(today, yesterday, record.InstrumentID, record.PosiDirection, record.HedgeFlag);
    // Handles the case where nothing can be closed, such as 5 lots asked and 0 closable. With 5
    // asked and 3 closable the ticket goes on to CapAtClosable, whose false ends the close.
    if (ticket.lots > closable && closable <= 0) {
        road.Tell(L"平仓手数不能为0！");
        return 0;
    }
    if (!road.CapAtClosable(ticket, closable)) {
        return 0;
    }
    TradingAccountEx account = {};
    CThostFtdcInstrumentField instrument = {};
    manager->GetInstrument(ticket.instrumentId, instrument);
    OrderConfirm::OrderConfirmParam param;
    param.strTitle = L"下单确认";
    param.strFundAccount = manager->GetTradingAccountEx(account) ? GbkToWide(account.AccountID) : CString();
    param.strSecondAccount = param.strFundAccount;
    param.strInstrumentName = manager->GetInstrumentName(instrument.InstrumentID);
    param.strContractCode = manager->GetDictCode(record.InstrumentID);
    return road.ConfirmAndSend(ticket, param) ? 1 : 0;
}

// Grid row 0 is the header, so focus row 1 is m_rows[0]. The result is 0 just when the grid's
// focus lies beyond the records held; a missing selection and a refused order both give 1.
int DPosition::CloseFocusedPosition(int quantityKind) {
    const int focus = m_pGrid->GetFocusRow();
    if (focus < 1 || focus > m_pGrid->GetRowCount()) {
        PromptBox(Window(), L"您还未选择一条记录，请选择待需平仓的记录!");
        return 1;
    }
    if (focus > static_cast<int>(m_rows.size())) {
        return 0;
    }
    SendCloseOrder(m_rows[static_cast<size_t>(focus - 1)], quantityKind, -1);
    return 1;
}

void DPosition::OnCloseSelected(int amount) {
    MonitorLog::GetInstance()->RecordEventInfo(233, L"CTP.chicang.ping");
    // Goes before the focus test, so a selection left from another account is not taken for a
    // position of this one.
    ForgetSelectionOfAnotherAccount();
    if (!HasFocusedPosition()) {
        PromptBox(Window(), L"请先选择持仓合约再继续操作");
        return;
    }
    // Amounts 1, 2 and 3 become a third, a half and the whole; 100 stands for the whole because
    // SendCloseOrder divides for kinds 1 and 2 alone. Other amounts do nothing.
    const int kinds[] = {1, 2, 100};
    if (amount >= 1 && amount <= 3) {
        // A copy: the rows may be replaced while the questions are open.
        const FUTURES::MoxCCHZCXRes_FT30014 record = m_rows[static_cast<size_t>(m_pGrid->GetFocusRow() - 1)];
        SendCloseOrder(record, kinds[amount - 1], -1);
    }
}

// Cuts the menu path off an item's text, with one comma after it if present: 平仓,>对手价 with the head
// 平仓,> gives 对手价. Text without the head comes back unchanged.
CString DPosition::MenuPriceWord(const CString& itemText, const wchar_t* head) {
    CString rest = itemText;
    if (rest.Find(head) == 0) {
        rest = rest.Mid(static_cast<int>(wcslen(head)));
        if (rest.Find(L',') == 0) {
            rest = rest.Mid(1);
        }
    }
    return rest;
}

// Closes the whole selected position (quantity kind 0) at the kind named by the menu word. An
// unknown word leaves kind at -1 and sends nothing, since SendCloseOrder would read -1 as the
// counterparty price.
void DPosition::CloseByMenu(const CString& itemText) {
    const CString rest = MenuPriceWord(itemText, L"平仓,>");
    FUTURES::FuturesInterface::GetInstance()->SetTradeSource(IsFirmTrade() ? 7 : 2);
    int kind = -1;
    if (rest == L"对手价") {
        kind = 0;
    } else if (rest == L"超价") {
        kind = 4;
    } else if (rest == L"市价") {
        kind = 3;
    } else if (rest == L"排队价") {
        kind = 2;
    } else if (rest == L"最新价") {
        kind = 1;
    }
    if (kind >= 0) {
        SendCloseOrder(CopySelectedPosition(), 0, kind);
    }
}
