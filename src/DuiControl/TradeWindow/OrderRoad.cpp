/*
 * Takes an order from the typed lots to the session's sender. ReadLots and Check only judge and
 * hand back a refusal text; ConfirmAndSend runs Check, the confirmation and the account test in
 * turn, and a step that fails ends it with nothing sent. CapAtClosable has to run before
 * ConfirmAndSend, which shows and sends the ticket's lots as they stand.
 */
#include "OrderRoad.h"

#include "CCtpTradeDataMgr.h"
#include "CtpPriceValue.h"
#include "OrderConfirmDialog.h"
#include "OrderConfirmParam.h"
#include "TerminalDialogs.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwctype>

namespace {

// For a text of blanks only, first ends up at the end and last at the beginning, so the comparison
// fails and the result is empty.
std::wstring Trimmed(const std::wstring& text) {
    const auto notSpace = [](wchar_t c) { return !std::iswspace(c); };
    const auto first = std::find_if(text.begin(), text.end(), notSpace);
    const auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    return first < last ? std::wstring(first, last) : std::wstring();
}

// True for an empty text as well, so ReadLots rules that out beforehand. A sign, a decimal point
// or a full-width digit makes it false.
bool IsDigits(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

} // namespace

const wchar_t OrderRoad::kAccountChanged[] = L"交易账号已变更，该委托未发送，请重新下单";

const wchar_t* OrderOperationText(OrderKind kind) {
    // Indexed by the value of OrderKind, so the texts must stay in the order of the enum.
    static const wchar_t* const texts[] = {L"买入开仓", L"卖出开仓", L"卖出平仓", L"买入平仓"};
    return texts[static_cast<int>(kind)];
}

// " 5 " gives 5. "abc" reads as 0 and is refused as not above 0, "1.5" passes that test but is no
// whole number, and "3000000000" is too large. lots is written only on success.
bool OrderRoad::ReadLots(const std::wstring& text, int& lots, CString& refusal) {
    const std::wstring volume = Trimmed(text);
    if (volume.empty()) {
        refusal = L"请输入委托数量";
        return false;
    }
    // Read as the C library reads a number, its leading part: text that is no number is 0 lots.
    const double value = _wtof(volume.c_str());
    // Written as a negation so that a NaN, which fails every such comparison, is refused too.
    if (!(value >= 0.0001)) {
        refusal = L"委托数量应大于0";
        return false;
    }
    if (!IsDigits(volume)) {
        refusal = L"委托数量应为整数";
        return false;
    }
    // A whole number too large for an int would go out as another number.
    if (value > INT_MAX) {
        refusal = L"请输入正确的委托数量";
        return false;
    }
    lots = static_cast<int>(value);
    return true;
}

bool OrderRoad::Check(const OrderTicket& ticket, CString& refusal) {
    CThostFtdcInstrumentField instrument{};
    if (!CCtpTradeDataMgr::GetInstance()->GetInstrument(ticket.instrumentId, instrument)) {
        refusal = L"请输入正确的合约代码";
        return false;
    }
    // The price goes out as it is: the exchange refuses one off its tick or beyond the day's limits, and says why.
    if (!IsValidPrice(ticket.price)) {
        refusal = L"请输入正确的委托价格";
        return false;
    }
    // Also catches a close that CapAtClosable brought down to 0 because nothing was closable.
    if (ticket.lots < 1) {
        refusal = L"委托数量应大于0";
        return false;
    }
    return true;
}

void OrderRoad::Tell(const CString& text) const {
    PromptBox(m_hOwner, text);
}

bool OrderRoad::Ask(const CString& question) const {
    return PromptBox(m_hOwner, question, PromptButtons::OkCancel);
}

// With 3 closable, 3 lots pass unasked; 5 lots raise the question and go on as 3 once the user
// agrees. A refusal leaves the ticket unchanged.
bool OrderRoad::CapAtClosable(OrderTicket& ticket, int closable) const {
    if (ticket.lots <= closable) {
        return true;
    }
    CString question;
    question.Format(L"本机显示现有%d手持仓可用，是否按照本机显示手数发委托？", closable);
    if (!Ask(question)) {
        return false;
    }
    ticket.lots = closable;
    return true;
}

bool OrderRoad::ConfirmAndSend(const OrderTicket& ticket, OrderConfirm::OrderConfirmParam& confirmation) const {
    CString refusal;
    if (!Check(ticket, refusal)) {
        Tell(refusal);
        return false;
    }
    // Both closes share side 2; the operation text is what tells them apart in the dialog.
    confirmation.nSide = ticket.kind == OrderKind::BuyOpen ? 0 : ticket.kind == OrderKind::SellOpen ? 1 : 2;
    confirmation.strOperation = OrderOperationText(ticket.kind);
    confirmation.bShowSecondAccount = false;
    confirmation.strPrice = ticket.priceText;
    confirmation.strVolume.Format(L"%d", ticket.lots);
    if (ShowOrderConfirm(m_hOwner, confirmation) != 1) {
        return false;
    }
    // Tested after the modal dialog, because the session can change while it is open; a test
    // before it would miss that.
    if (!m_account.CanSend(m_hOwner, kAccountChanged)) {
        return false;
    }
    Send(ticket);
    return true;
}

// Neither checks nor asks, so a direct caller must have done both. A sell to close ends a long
// position and a buy to close a short one, hence the crossed names below.
void OrderRoad::Send(const OrderTicket& ticket) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    switch (ticket.kind) {
    case OrderKind::BuyOpen:
        manager->BuyOpen(ticket.instrumentId, ticket.price, ticket.lots);
        break;
    case OrderKind::SellOpen:
        manager->SellOpen(ticket.instrumentId, ticket.price, ticket.lots);
        break;
    case OrderKind::SellClose:
        manager->CloseLong(ticket.instrumentId, ticket.price, ticket.lots);
        break;
    case OrderKind::BuyClose:
        manager->CloseShort(ticket.instrumentId, ticket.price, ticket.lots);
        break;
    }
}
