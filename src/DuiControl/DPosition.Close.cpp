#include "DPosition.h"

#include "CCtpTradeDataMgr.h"
#include "CPackager.h"
#include "CtpPriceValue.h"
#include "DGridCtrl.h"
#include "FuturesContractItem.h"
#include "FuturesInterface.h"
#include "MonitorLog.h"
#include "OrderConfirmDialog.h"
#include "OrderConfirmParam.h"
#include "TextHelpers.h"
#include "TradeCom.h"
#include "TradeFormat.h"

#include <cwchar>
#include <cstdlib>

namespace {

bool IsBuying(int side) {
    return side == 0 || side == 3;
}

} // namespace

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

double DPosition::GetClosePrice(const CString& instrumentId, const CString& kindText, CString& priceText, int side) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    CThostFtdcDepthMarketDataField quote = {};
    if (!manager->GetDepthMarketData(WideToGbk(instrumentId), quote)) {
        return 0.0;
    }
    const bool buying = IsBuying(side);
    if (!buying && side != 1 && side != 2) {
        return 0.0;
    }
    double price = 0.0;
    CString shown = kindText;
    if (kindText == L"排队价") {
        price = buying ? quote.BidPrice1 : quote.AskPrice1;
    } else if (kindText == L"对手价") {
        price = buying ? quote.AskPrice1 : quote.BidPrice1;
    } else if (kindText == L"市价") {
        price = buying ? quote.UpperLimitPrice : quote.LowerLimitPrice;
    } else if (kindText == L"最新价") {
        price = quote.LastPrice;
    } else {
        price = wcstod(kindText.GetString(), nullptr);
        shown = L"限价";
    }
    CString value;
    TradeFormatValue(price, value, 0, manager->GetPriceDecimals(quote.InstrumentID));
    priceText.Format(L"%s(%s)", value.GetString(), shown.GetString());
    return price;
}

int DPosition::SendCloseOrder(FUTURES::MoxCCHZCXRes_FT30014 record, int quantityKind, int priceKind) {
    if (IsOption(record.InstrumentID)) {
        auto* box = new CPackager<long>(static_cast<long>(reinterpret_cast<INT_PTR>(Window())));
        box->AddRef();
        TradeCom::ExecuteFuncByNameAndParam(L"Option.Trade.OpenPermissions", box);
        box->Release();
        return 1;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    TradingAccountEx account = {};
    const bool hasAccount = manager->GetTradingAccountEx(account);
    const std::string instrumentId = WideToGbk(record.InstrumentID);
    CThostFtdcInstrumentField instrument = {};
    manager->GetInstrument(instrumentId, instrument);
    const bool isLong = record.PosiDirection == '2';
    const int kind = priceKind == -1 ? 0 : priceKind;
    CString priceText;
    const double price = GetClosePrice(record.InstrumentID, ClosePriceKindText(kind), priceText, isLong ? 2 : 3);
    int volume = record.Position;
    if (quantityKind == 1) {
        volume /= 3;
    } else if (quantityKind == 2) {
        volume /= 2;
    }
    if (volume <= 0) {
        Message(L"平仓手数不能为0！");
        return 0;
    }
    // Without a quote, or against an empty side of the book, there is no price to close at.
    if (!IsValidPrice(price)) {
        Message(L"当前没有有效的行情价格，不能平仓");
        return 0;
    }
    OrderConfirm::OrderConfirmParam param;
    param.nSide = 2;
    param.strTitle = L"下单确认";
    param.strFundAccount = hasAccount ? GbkToWide(account.AccountID) : CString();
    param.strSecondAccount = param.strFundAccount;
    param.strInstrumentName = manager->GetInstrumentName(instrument.InstrumentID);
    param.strContractCode = manager->GetDictCode(record.InstrumentID);
    param.strOperation = isLong ? L"卖出平仓" : L"买入平仓";
    param.strPrice = priceText;
    param.bShowSecondAccount = false;
    int today = 0;
    int yesterday = 0;
    const int closable =
        manager->GetClosableVolume(today, yesterday, record.InstrumentID, record.PosiDirection, record.HedgeFlag);
    if (volume > closable) {
        if (closable <= 0) {
            Message(L"平仓手数不能为0！");
            return 0;
        }
        CString question;
        question.Format(L"本机显示现有%d手持仓可用，是否按照本机显示手数发委托？", closable);
        if (Message(question, 1) != 1) {
            return 0;
        }
        volume = closable;
    }
    param.strVolume.Format(L"%d", volume);
    if (ShowOrderConfirm(Window(), param) != 1) {
        return 0;
    }
    if (isLong) {
        manager->CloseLong(instrumentId, price, volume);
    } else {
        manager->CloseShort(instrumentId, price, volume);
    }
    return 1;
}

int DPosition::CloseFocusedPosition(int quantityKind) {
    const int focus = m_pGrid->GetFocusRow();
    if (focus < 1 || focus > m_pGrid->GetRowCount()) {
        Message(L"您还未选择一条记录，请选择待需平仓的记录!");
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
    if (!HasFocusedPosition()) {
        Message(L"请先选择持仓合约再继续操作");
        return;
    }
    const int kinds[] = {1, 2, 100};
    if (amount >= 1 && amount <= 3) {
        // A copy: the rows may be replaced while the questions are open.
        const FUTURES::MoxCCHZCXRes_FT30014 record = m_rows[static_cast<size_t>(m_pGrid->GetFocusRow() - 1)];
        SendCloseOrder(record, kinds[amount - 1], -1);
    }
}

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
