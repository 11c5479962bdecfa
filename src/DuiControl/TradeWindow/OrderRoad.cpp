#include "OrderRoad.h"

#include "CCtpTradeDataMgr.h"
#include "CtpPriceValue.h"
#include "OrderConfirmDialog.h"
#include "OrderConfirmParam.h"
#include "TerminalDialogs.h"
#include "TradeFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

// Without the exchange's figure of the contract, an order of more lots than the volume edit holds is refused.
constexpr int kLotsWithoutExchangeLimit = 99999;

std::wstring Trimmed(const std::wstring& text) {
    const auto notSpace = [](wchar_t c) { return !std::iswspace(c); };
    const auto first = std::find_if(text.begin(), text.end(), notSpace);
    const auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    return first < last ? std::wstring(first, last) : std::wstring();
}

bool IsDigits(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

CString Price(const std::string& instrumentId, double price) {
    CString text;
    TradeFormatValue(price, text, 0, CCtpTradeDataMgr::GetInstance()->GetPriceDecimals(instrumentId));
    return text;
}

// An off-tick price has more decimals than the contract shows: at the contract's decimals 1.5 would read as 2.
CString TypedPrice(double price) {
    CString text;
    text.Format(L"%.15g", price);
    return text;
}

bool IsOnTick(double price, double tick) {
    const double steps = price / tick;
    return std::fabs(steps - std::round(steps)) <= 1e-6 * std::max(1.0, std::fabs(steps));
}

bool CheckLots(int lots, const CThostFtdcInstrumentField& instrument, CString& refusal) {
    const int largest = instrument.MaxLimitOrderVolume > 0 ? instrument.MaxLimitOrderVolume : kLotsWithoutExchangeLimit;
    const int smallest = std::max(1, instrument.MinLimitOrderVolume);
    if (lots < 1) {
        refusal = L"委托数量应大于0";
    } else if (lots > largest) {
        refusal.Format(L"委托数量超过该合约单笔委托上限%d手", largest);
    } else if (lots < smallest) {
        refusal.Format(L"委托数量少于该合约单笔委托下限%d手", smallest);
    } else {
        return true;
    }
    return false;
}

bool CheckPrice(const OrderTicket& ticket, const CThostFtdcInstrumentField& instrument, CString& refusal) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    if (!IsValidPrice(ticket.price)) {
        refusal = L"请输入正确的委托价格";
        return false;
    }
    const double tick = instrument.PriceTick > 0.0 ? instrument.PriceTick : manager->GetPriceTick(ticket.instrumentId);
    const CString price = Price(ticket.instrumentId, ticket.price);
    if (tick > 0.0 && !IsOnTick(ticket.price, tick)) {
        refusal.Format(L"委托价格%s不是最小变动价位%g的整数倍", TypedPrice(ticket.price).GetString(), tick);
        return false;
    }
    CThostFtdcDepthMarketDataField quote{};
    if (!manager->GetDepthMarketData(ticket.instrumentId, quote)) {
        return true;
    }
    const double margin = tick > 0.0 ? tick / 2 : 0.0;
    if (IsValidPrice(quote.UpperLimitPrice) && ticket.price > quote.UpperLimitPrice + margin) {
        refusal.Format(L"委托价格%s高于涨停价%s", price.GetString(),
                       Price(ticket.instrumentId, quote.UpperLimitPrice).GetString());
        return false;
    }
    if (IsValidPrice(quote.LowerLimitPrice) && ticket.price < quote.LowerLimitPrice - margin) {
        refusal.Format(L"委托价格%s低于跌停价%s", price.GetString(),
                       Price(ticket.instrumentId, quote.LowerLimitPrice).GetString());
        return false;
    }
    return true;
}

} // namespace

const wchar_t OrderRoad::kAccountChanged[] = L"交易账号已变更，该委托未发送，请重新下单";

const wchar_t* OrderOperationText(OrderKind kind) {
    static const wchar_t* const texts[] = {L"买入开仓", L"卖出开仓", L"卖出平仓", L"买入平仓"};
    return texts[static_cast<int>(kind)];
}

bool OrderRoad::ReadLots(const std::wstring& text, int& lots, CString& refusal) {
    const std::wstring volume = Trimmed(text);
    if (volume.empty()) {
        refusal = L"请输入委托数量";
        return false;
    }
    wchar_t* end = nullptr;
    const double value = std::wcstod(volume.c_str(), &end);
    if (end == nullptr || *end != L'\0' || !std::isfinite(value)) {
        refusal = L"请输入正确的委托数量";
        return false;
    }
    if (value < 0.0001) {
        refusal = L"委托数量应大于0";
        return false;
    }
    if (!IsDigits(volume)) {
        refusal = L"委托数量应为整数";
        return false;
    }
    // A whole number too large for an int is over every limit, and stays so: never wrapped or cut.
    lots = value >= INT_MAX ? INT_MAX : static_cast<int>(value);
    return true;
}

bool OrderRoad::Check(const OrderTicket& ticket, CString& refusal) {
    CThostFtdcInstrumentField instrument{};
    if (!CCtpTradeDataMgr::GetInstance()->GetInstrument(ticket.instrumentId, instrument)) {
        refusal = L"请输入正确的合约代码";
        return false;
    }
    return CheckPrice(ticket, instrument, refusal) && CheckLots(ticket.lots, instrument, refusal);
}

void OrderRoad::Tell(const CString& text) const {
    PromptBox(m_hOwner, text);
}

bool OrderRoad::Ask(const CString& question) const {
    return PromptBox(m_hOwner, question, PromptButtons::OkCancel);
}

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
    confirmation.nSide = ticket.kind == OrderKind::BuyOpen ? 0 : ticket.kind == OrderKind::SellOpen ? 1 : 2;
    confirmation.strOperation = OrderOperationText(ticket.kind);
    confirmation.bShowSecondAccount = false;
    confirmation.strPrice = ticket.priceText;
    confirmation.strVolume.Format(L"%d", ticket.lots);
    if (ShowOrderConfirm(m_hOwner, confirmation) != 1) {
        return false;
    }
    if (!m_account.CanSend(m_hOwner, kAccountChanged)) {
        return false;
    }
    Send(ticket);
    return true;
}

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
