// Order entry of the trading window: price types and steps, the input checks, the order buttons with their close
// flow, the confirmation and the senders, the counters, captions and the margin estimate.
#include "DTradeCTP.h"

#include "CComboUI.h"
#include "CCtpTradeDataMgr.h"
#include "CEditCtrlUI.h"
#include "CtpPriceValue.h"
#include "DButtonDeal.h"
#include "NearZero.h"
#include "OrderConfirmParam.h"
#include "OrderPriceWords.h"
#include "OrderRoad.h"
#include "ProductClass.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeFormat.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// The whole text as a number: leading and trailing blanks allowed, nothing else.
bool ParseNumber(const std::wstring& text, double& value) {
    const size_t first = text.find_first_not_of(L" \t");
    // A text that is empty or only blanks is no number.
    if (first == std::wstring::npos) {
        return false;
    }
    wchar_t* end = nullptr;
    // The end pointer stops at the first character that is not part of the number. After trailing
    // blanks it must stand on the terminator: "3500 " passes, "3500x" does not, and "abc" fails
    // because the pointer never moves.
    value = std::wcstod(text.c_str() + first, &end);
    while (end != nullptr && (*end == L' ' || *end == L'\t')) {
        ++end;
    }
    // The finite check refuses "inf", "nan" and numbers too large for a double. The value is
    // written even when the result is false, so callers must test the result first.
    return end != nullptr && *end == L'\0' && std::isfinite(value);
}

} // namespace

// A code the manager does not know counts as no option, so callers take the futures path for it.
bool DTradeCTP::IsOptionCode(const std::string& code) const {
    CThostFtdcInstrumentField instrument{};
    return CCtpTradeDataMgr::GetInstance()->GetInstrument(code, instrument) &&
           IsOptionProductClass(instrument.ProductClass);
}

// Gives null both when the control is missing and when it is of another class, so callers must
// test the result.
DButtonDeal* DTradeCTP::FindButton(LPCTSTR name) const {
    return dynamic_cast<DButtonDeal*>(m_PaintManager.FindControl(name));
}

// Uses the decimals of the current contract, so it suits only prices of that contract.
CString DTradeCTP::FormatPrice(double price) const {
    CString text;
    TradeFormatValue(price, text, 0, CCtpTradeDataMgr::GetInstance()->GetPriceDecimals(m_strCurrentCode));
    return text;
}

void DTradeCTP::OnItemSelect(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender->GetName() != L"priceType") {
        return;
    }
    RecordUsage(L"CTP.trade.priceType");
    if (m_pPriceEdit == nullptr) {
        return;
    }
    const int index = static_cast<int>(msg.wParam);
    // The first entries of the list are price words, and the word itself goes into the price box.
    // It becomes a price only when ResolveOrderPrice looks it up in the quote, so it follows the
    // market until the order is sent.
    if (index >= 0 && index < kOrderPriceWordCount) {
        m_pPriceEdit->SetText(kOrderPriceWords[index], true);
        return;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    CThostFtdcDepthMarketDataField quote{};
    CThostFtdcInstrumentField instrument{};
    // Any other entry starts a limit price from the last price. That needs a quote, a known
    // contract in the code box and a valid last price; otherwise the box gets "0".
    if (manager->GetDepthMarketData(m_strCurrentCode, quote) &&
        manager->GetInstrument(WideToGbk(CodeBoxText().GetString()), instrument) && IsValidPrice(quote.LastPrice)) {
        CString text;
        TradeFormatValue(quote.LastPrice, text, 0, manager->GetPriceDecimals(quote.InstrumentID));
        m_pPriceEdit->SetText(text, true);
    } else {
        m_pPriceEdit->SetText(L"0", true);
    }
}

// Entry 4 of the list stands for the limit price. If it is already selected, or the list is
// missing, nothing happens, so repeated calls do no harm.
void DTradeCTP::SwitchToLimitPrice() {
    auto* combo = static_cast<CComboUI*>(m_PaintManager.FindControl(L"priceType"));
    if (combo != nullptr && combo->GetCurSel() != 4) {
        combo->SelectItem(4, false, true);
    }
}

double DTradeCTP::ResolveOrderPrice(const CString& text, OrderKind kind, CString& display) {
    CThostFtdcDepthMarketDataField quote{};
    // Without a quote the result is 0 and the display text stays untouched, even for a typed
    // number. OrderPrice therefore sends typed numbers past this function.
    if (!CCtpTradeDataMgr::GetInstance()->GetDepthMarketData(m_strCurrentCode, quote)) {
        return 0.0;
    }
    double price = 0.0;
    // A text that is no price word is read as a limit price. For a word, the order kind goes into
    // the lookup, and the display shows the price with the word in brackets behind it.
    if (!PriceOfWord(quote, text, kind, price)) {
        return ReadLimitPrice(text, display);
    }
    display.Format(L"%s(%s)", FormatPrice(price).GetString(), text.GetString());
    return price;
}

// _wtof gives 0 for a text that is no number, without reporting it. On the order path
// ValidateOrderInput has already refused such texts with ParseNumber.
double DTradeCTP::ReadLimitPrice(const CString& text, CString& display) const {
    const double price = _wtof(text);
    display.Format(L"%s(限价)", FormatLimitPrice(price).GetString());
    return price;
}

CString DTradeCTP::FormatLimitPrice(double price) const {
    // A typed price may have more decimals than the contract shows; it goes out unchanged, and so it is shown.
    constexpr int kMostDecimals = 10;
    CString text;
    // Starts at the contract's decimals and adds one at a time until the text reads back as the
    // same price. With one decimal for the contract, 3500.25 does not fit, so the second pass
    // shows it with two.
    for (int decimals = CCtpTradeDataMgr::GetInstance()->GetPriceDecimals(m_strCurrentCode);; ++decimals) {
        TradeFormatValue(price, text, 0, decimals);
        // The tolerance is relative above 1 and absolute below: 1e-9 for a price of 0.5, 3.5e-6
        // for 3500. The limit of ten decimals ends the loop for a price that never reads back
        // closely enough.
        if (decimals >= kMostDecimals || std::fabs(_wtof(text) - price) <= 1e-9 * std::max(1.0, std::fabs(price))) {
            return text;
        }
    }
}

// Fills the display text along with the price. A price word without a quote gives 0, which
// HasRealOrderPrice turns into a message to the user.
double DTradeCTP::OrderPrice(const CString& text, OrderKind kind, CString& display) {
    // A typed number is a limit price of its own: it needs no quote. A price word does.
    return IsOrderPriceWord(text) ? ResolveOrderPrice(text, kind, display) : ReadLimitPrice(text, display);
}

double DTradeCTP::GetCurrentPrice() {
    if (m_pPriceEdit == nullptr) {
        return 0.0;
    }
    CString display;
    // Stepping the price has no order side, so a price word is resolved as for a buy that opens a
    // position. The display text is not needed here.
    return ResolveOrderPrice(m_pPriceEdit->GetText().GetData(), OrderKind::BuyOpen, display);
}

// Returns 1 when the step was made and 0 when there is no contract or no price box.
int DTradeCTP::StepPrice(bool up) {
    if (m_strCurrentCode.empty() || m_pPriceEdit == nullptr) {
        return 0;
    }
    OnPriceButton(up);
    return 1;
}

void DTradeCTP::OnPriceButton(bool up) {
    if (m_pPriceEdit == nullptr) {
        return;
    }
    // The stepped result is a plain number, so the list must stand on the limit price and not on a
    // price word.
    SwitchToLimitPrice();
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const double tick = manager->GetPriceTick(m_strCurrentCode);
    double price = GetCurrentPrice();
    if (price >= 0.0) {
        price = up ? price + tick : price - tick;
    }
    // The price never goes below 0: one step down from 0.1 with a tick of 0.2 gives 0, not -0.1.
    price = std::max(price, 0.0);
    CString text;
    TradeFormatValue(price, text, 0, manager->GetPriceDecimals(m_strCurrentCode));
    m_pPriceEdit->SetText(text, true);
    // Repeated in case setting the text has moved the list; if it still stands on the limit price,
    // this does nothing.
    SwitchToLimitPrice();
}

int DTradeCTP::StepVolume(bool up) {
    if (m_strCurrentCode.empty() || m_pNumberEdit == nullptr) {
        return 0;
    }
    // Down from 0 stays 0, which the input check then refuses; a negative number steps to 0, not to the top.
    const int volume = _wtoi(m_pNumberEdit->GetText());
    // Keeps the number between 0 and 9999: up from 9999 stays 9999.
    const int result = std::clamp(up ? volume + 1 : std::max(volume - 1, 0), 0, 9999);
    CString text;
    text.Format(L"%d", result);
    m_pNumberEdit->SetText(text, true);
    return 1;
}

void DTradeCTP::OnVolumeButton(bool up) {
    if (m_pNumberEdit != nullptr) {
        const int volume = _wtoi(m_pNumberEdit->GetText());
        CString text;
        // Unlike StepVolume, up gives at least 1, even from a negative number, and there is no
        // upper limit of 9999. The number is judged only when an order is entered, by
        // ValidateOrderInput.
        text.Format(L"%d", up ? std::max(volume + 1, 1) : std::max(volume - 1, 0));
        m_pNumberEdit->SetText(text, true);
    }
    RecordUsage(up ? L"CTP.trade.amount.plus" : L"CTP.trade.amount.minus");
}

// Writes a count as an upper limit: the prefix "可平" with 5 gives "可平≤5手". A count of 0 also
// disables the control.
void DTradeCTP::SetCounterLabel(LPCTSTR name, int64_t count, LPCTSTR prefix) {
    CControlUI* counter = m_PaintManager.FindControl(name);
    if (counter == nullptr) {
        return;
    }
    CString text;
    if (count != 0) {
        text.Format(L"%s≤%lld手", prefix, static_cast<long long>(count));
    } else {
        text.Format(L"%s≤0手", prefix);
    }
    counter->SetText(text);
    // The tag carries the low 32 bits of the count, so the number can be read back without parsing
    // the caption.
    counter->SetTag(static_cast<UINT_PTR>(static_cast<uint32_t>(count)));
    counter->SetEnabled(count != 0);
}

// A count of 0 leaves the typed number alone instead of overwriting it with an amount that cannot
// be ordered.
void DTradeCTP::SetVolumeText(int64_t count) {
    if (count != 0 && m_pNumberEdit != nullptr) {
        CString text;
        text.Format(L"%lld", static_cast<long long>(count));
        m_pNumberEdit->SetText(text, true);
    }
}

// Checks contract, price and lots in that order and stops at the first failure, so the user sees
// one message at a time. A missing edit box fails without a message.
bool DTradeCTP::ValidateOrderInput() {
    const CString code = CodeBoxText();
    if (code.IsEmpty()) {
        PromptBox(m_hWnd, L"请输入合约代码");
        return false;
    }
    CThostFtdcInstrumentField instrument{};
    if (!CCtpTradeDataMgr::GetInstance()->GetInstrument(WideToGbk(code.GetString()), instrument)) {
        PromptBox(m_hWnd, L"请输入正确的合约代码");
        return false;
    }
    if (m_pPriceEdit == nullptr) {
        return false;
    }
    const CString priceText(m_pPriceEdit->GetText().GetData());
    if (priceText.IsEmpty()) {
        PromptBox(m_hWnd, L"请输入委托价格");
        return false;
    }
    double price = 0.0;
    // A price word passes without a look at the quote; whether it has a price now is decided later
    // by HasRealOrderPrice. A typed text must be a number as a whole and a valid price.
    if (!IsOrderPriceWord(priceText) && !(ParseNumber(priceText.GetString(), price) && IsValidPrice(price))) {
        PromptBox(m_hWnd, L"请输入正确的委托价格");
        return false;
    }
    if (m_pNumberEdit == nullptr) {
        return false;
    }
    int lots = 0;
    CString refusal;
    // Only the verdict matters here: the lots are read again from the text when the ticket is
    // built. ReadLots supplies the message for the user.
    if (!OrderRoad::ReadLots(m_pNumberEdit->GetText().GetData(), lots, refusal)) {
        PromptBox(m_hWnd, refusal);
        return false;
    }
    return true;
}

// Returns the three texts an order is built from, with the code in the form GetCtpCode gives. The
// boxes are used without a null check because ValidateOrderInput has already refused missing ones,
// so it must stay first.
bool DTradeCTP::ReadOrderInput(CString& code, CString& priceText, CString& volumeText) {
    if (!ValidateOrderInput()) {
        return false;
    }
    code = CCtpTradeDataMgr::GetInstance()->GetCtpCode(CodeBoxText());
    priceText = m_pPriceEdit->GetText().GetData();
    volumeText = m_pNumberEdit->GetText().GetData();
    return !code.IsEmpty() && !priceText.IsEmpty() && !volumeText.IsEmpty();
}

// For the two opening buttons: any kind other than BuyOpen is recorded as the sell button.
void DTradeCTP::OnOrderButton(OrderKind kind) {
    RecordUsage(kind == OrderKind::BuyOpen ? L"CTP.trade.duo" : L"CTP.trade.kong");
    CString code;
    CString priceText;
    CString volumeText;
    if (ReadOrderInput(code, priceText, volumeText)) {
        SendOrderWithConfirm(code, priceText, volumeText, kind);
    }
}

void DTradeCTP::OnCloseButton() {
    RecordUsage(L"CTP.trade.ping");
    CString code;
    CString priceText;
    CString volumeText;
    if (!ReadOrderInput(code, priceText, volumeText)) {
        return;
    }
    char direction = '2';
    // Also decides which side is closed: the direction set here becomes the order kind at the end.
    // It must therefore run before the order is built.
    if (FindClosableForClose(direction) <= 0) {
        PromptBox(m_hWnd, L"没有该合约的持仓可平！");
        return;
    }
    // With both sides held and none chosen, it is unclear which one to close.
    // UpdateOrderButtonCaptions marks that state by this first line, so the two texts must stay
    // identical or the question is skipped.
    if (const DButtonDeal* close = FindButton(L"order_trade_closePosition");
        close && close->GetText1() == L"锁仓状态") {
        PromptBox(m_hWnd, L"请在右侧的持仓中选择要平仓的合约，再进行平仓操作。");
        return;
    }
    SendOrderWithConfirm(code, priceText, volumeText, CloseKindOf(direction));
}

const FUTURES::MoxCCHZCXRes_FT30014* DTradeCTP::HeldSelectedPosition() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const FUTURES::MoxCCHZCXRes_FT30014* selected = manager->GetSelectedPosition();
    // An empty instrument means that no position is chosen, and there is nothing to check.
    if (selected->InstrumentID.IsEmpty()) {
        return selected;
    }
    // A chosen side that is no longer held (closed, or reversed into the other side) is no choice any more: the
    // close would look for lots only there and find none.
    int longTotal = 0;
    int shortTotal = 0;
    manager->GetLongShortPosition(selected->InstrumentID, longTotal, shortTotal);
    // Only the chosen side counts: with a long position chosen, 0 long and 3 short lots clear the
    // choice although the contract is still held.
    if ((selected->PosiDirection == '2' ? longTotal : shortTotal) == 0) {
        manager->ClearSelectedPosition();
    }
    return selected;
}

int DTradeCTP::FindClosableForClose(char& direction) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const CString current(GbkToWide(m_strCurrentCode));
    const FUTURES::MoxCCHZCXRes_FT30014* selected = HeldSelectedPosition();
    // Long is the starting value, replaced by the side of a chosen position or by the side found
    // in the loop below.
    direction = '2';
    if (!selected->InstrumentID.IsEmpty()) {
        direction = selected->PosiDirection;
    }
    int today = 0;
    int earlier = 0;
    // A position chosen in the current contract settles the matter: its closable count is returned
    // even when it is 0, and the other side is not tried.
    if (WideToGbk(selected->InstrumentID.GetString()) == m_strCurrentCode) {
        return manager->GetClosableVolume(today, earlier, current, direction, '1');
    }
    // The directions are copied first: the closable volumes are read under the same position lock.
    std::vector<char> directions;
    {
        const auto positions = manager->GetInvestorPositions();
        for (const CThostFtdcInvestorPositionField& position : *positions) {
            if (m_strCurrentCode == position.InstrumentID) {
                directions.push_back(position.PosiDirection);
            }
        }
    }
    // Without such a choice, the first side in the order of the position list that has closable
    // lots wins. If none has, the direction is left at the last side tried, so it means nothing
    // when the result is 0.
    for (const char side : directions) {
        direction = side;
        const int closable = manager->GetClosableVolume(today, earlier, current, side, '1');
        if (closable > 0) {
            return closable;
        }
    }
    return 0;
}

// Lots of the side this order kind closes, today's and earlier ones together: 2 and 3 give 5.
// Without a matching position the result is 0, which SendOrderWithConfirm refuses.
int DTradeCTP::ClosableOfSide(const std::string& code, OrderKind kind) const {
    const char side = ClosedDirection(kind);
    std::vector<FUTURES::MoxCCHZCXRes_FT30014> positions;
    CCtpTradeDataMgr::GetInstance()->GetPositionList(positions);
    const CString instrument(GbkToWide(code));
    int closable = 0;
    for (const FUTURES::MoxCCHZCXRes_FT30014& position : positions) {
        if (position.InstrumentID == instrument && position.PosiDirection == side) {
            closable = side == '2' ? position.LongTodayClosable + position.LongYdClosable
                                   : position.ShortTodayClosable + position.ShortYdClosable;
        }
    }
    return closable;
}

// Tells the user itself why the price is refused, so callers only have to return.
bool DTradeCTP::HasRealOrderPrice(const CString& priceText, OrderKind kind) {
    CString display;
    if (IsValidPrice(OrderPrice(priceText, kind, display))) {
        return true;
    }
    // An order goes out only at a real price: never at 0 for want of a quote, nor at an empty side of the book.
    CString text(L"请输入正确的委托价格");
    // A price word is correct input that merely has no price at the moment, so its message names
    // the word and asks for a limit price instead.
    if (IsOrderPriceWord(priceText)) {
        text.Format(L"%s暂无有效价格，请输入限价后再下单", priceText.GetString());
    }
    PromptBox(m_hWnd, text);
    return false;
}

// Builds the ticket from the texts, checks it, limits a close to the closable lots and hands it to
// the confirmation. Each refusal returns before the confirmation opens.
void DTradeCTP::SendOrderWithConfirm(const CString& code, const CString& priceText, const CString& volumeText,
                                     OrderKind kind) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const OrderRoad road(m_hWnd);
    OrderTicket ticket;
    ticket.instrumentId = WideToGbk(code.GetString());
    ticket.kind = kind;
    CString refusal;
    CThostFtdcInstrumentField instrument{};
    if (!manager->GetInstrument(ticket.instrumentId, instrument) || !HasRealOrderPrice(priceText, kind)) {
        return;
    }
    // Sets the price and the text shown for it in one call, so that both come from the same quote.
    ticket.price = OrderPrice(priceText, kind, ticket.priceText);
    if (!OrderRoad::ReadLots(volumeText.GetString(), ticket.lots, refusal) || !OrderRoad::Check(ticket, refusal)) {
        road.Tell(refusal);
        return;
    }
    // Only closing orders are limited by the lots held; opening orders go straight to the
    // confirmation.
    if (IsClosing(kind)) {
        const int closable = ClosableOfSide(ticket.instrumentId, kind);
        if (closable <= 0) {
            road.Tell(L"没有该合约的持仓可平！");
            return;
        }
        // A false result ends the order here, before the confirmation. The ticket is passed in so
        // that its lots can be reduced, and later steps must use ticket.lots and not the typed
        // text.
        if (!road.CapAtClosable(ticket, closable)) {
            return;
        }
        // Resolved again: the quote may have moved while the question was open.
        ticket.price = OrderPrice(priceText, kind, ticket.priceText);
        if (!IsValidPrice(ticket.price) && !HasRealOrderPrice(priceText, kind)) {
            return;
        }
    }

    OrderConfirm::OrderConfirmParam param;
    param.nMode = 0;
    param.strTitle = L"下单确认";
    CThostFtdcTradingAccountField account{};
    // The account is only shown in the confirmation; if it cannot be read, the field stays empty
    // and the order goes on.
    if (manager->GetTradingAccount(account)) {
        param.strFundAccount = GbkToWide(account.AccountID);
    }
    param.bCenterOnOwner = true;
    param.bDefaultCancel = false;
    param.strInstrumentName = manager->GetInstrumentName(instrument.InstrumentID);
    param.strContractCode = manager->GetDictCode(code);
    // The margin of the lots that will go out, also when a close was capped.
    param.strCostEstimate = EstimateConfirmMargin(ticket.lots, IsBuying(kind));
    road.ConfirmAndSend(ticket, param);
}

// Multiple times last price times margin ratio times lots: 10 × 4000 × 0.1 × 2 gives 8000. It
// fails when the contract, quote or ratio is missing, and also when the result is practically 0,
// so callers never show an estimate of nothing.
bool DTradeCTP::EstimateFuturesMargin(int lots, double& margin) const {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    CThostFtdcInstrumentField instrument{};
    CThostFtdcDepthMarketDataField quote{};
    double ratio = 0.0;
    if (!manager->GetInstrument(m_strCurrentCode, instrument) ||
        !manager->GetDepthMarketData(m_strCurrentCode, quote) ||
        !manager->GetLongMarginRatio(m_strCurrentCode, ratio) || std::fabs(ratio) < kNearZero ||
        !IsValidPrice(quote.LastPrice)) {
        return false;
    }
    margin = instrument.VolumeMultiple * quote.LastPrice * ratio * lots;
    return std::fabs(margin) >= kNearZero;
}

bool DTradeCTP::HasInstrumentAndQuote() const {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    CThostFtdcInstrumentField instrument{};
    CThostFtdcDepthMarketDataField quote{};
    return manager->GetInstrument(m_strCurrentCode, instrument) && manager->GetDepthMarketData(m_strCurrentCode, quote);
}

// An empty text means that no estimate is possible; the order itself does not depend on it.
CString DTradeCTP::EstimateConfirmMargin(int volume, bool buySide) {
    if (!HasInstrumentAndQuote()) {
        return CString();
    }
    if (IsOptionCode(m_strCurrentCode)) {
        CString premium;
        CString margin;
        int found = 0;
        if (!GetOptionCostTexts(premium, margin, found)) {
            return CString();
        }
        // The buyer of an option pays the premium, while the seller has to deposit margin.
        return buySide ? premium : margin;
    }
    double margin = 0.0;
    CString text;
    if (EstimateFuturesMargin(volume, margin)) {
        TradeFormatValue(margin, text, 0, 0);
    }
    return text;
}

// Fills both texts only when it returns true. The found flag says whether trade costs were
// available, and it can be 1 with a false result, for example when the lots are 0.
bool DTradeCTP::GetOptionCostTexts(CString& premium, CString& margin, int& found) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    CThostFtdcInstrumentField instrument{};
    CThostFtdcDepthMarketDataField quote{};
    if (!manager->GetInstrument(m_strCurrentCode, instrument) ||
        !manager->GetDepthMarketData(m_strCurrentCode, quote) || !IsOptionProductClass(instrument.ProductClass)) {
        return false;
    }
    CThostFtdcOptionInstrTradeCostField cost{};
    found = manager->GetOptionTradeCost(m_strCurrentCode, cost) ? 1 : 0;
    if (found == 0) {
        return false;
    }
    // Without a number box the costs are those of one lot.
    const int lots = m_pNumberEdit != nullptr ? _wtoi(m_pNumberEdit->GetText()) : 1;
    if (lots < 1 || !IsValidPrice(quote.LastPrice)) {
        return false;
    }
    // Multiple times last price times lots: 10 × 50 × 2 gives a premium of 1000.
    TradeFormatValueWithCommas(instrument.VolumeMultiple * quote.LastPrice * lots, premium, 0, 0);
    // Each lot takes the larger of fixed margin plus royalty and the minimum margin. With 3000 +
    // 500 against 2800 that is 3500, so two lots need 7000.
    TradeFormatValueWithCommas(lots * std::max(cost.FixedMargin + cost.Royalty, cost.MiniMargin), margin, 0, 0);
    return true;
}

void DTradeCTP::UpdateMarginEstimate() {
    CControlUI* label = m_PaintManager.FindControl(L"order_news_extra");
    if (label == nullptr) {
        return;
    }
    // Cleared first, so every early return below leaves an empty label and not the estimate of the
    // previous contract.
    label->SetText(L"");
    if (!HasInstrumentAndQuote()) {
        return;
    }
    CString text;
    if (IsOptionCode(m_strCurrentCode)) {
        CString premium;
        CString margin;
        int found = 0;
        if (GetOptionCostTexts(premium, margin, found)) {
            text.Format(L"买权利金约%s元；卖保证金约%s元", premium.GetString(), margin.GetString());
            label->SetText(text);
        }
        return;
    }
    const int lots = m_pNumberEdit != nullptr ? _wtoi(m_pNumberEdit->GetText()) : 1;
    double margin = 0.0;
    // With 0 lots the margin is 0, the estimate fails and the label stays empty.
    if (EstimateFuturesMargin(lots, margin)) {
        CString amount;
        TradeFormatValueWithCommas(margin, amount, 0, 0);
        text.Format(L"交易%d手预计需要保证金%s元", lots, amount.GetString());
        label->SetText(text);
    }
}

void DTradeCTP::UpdateOrderButtonCaptions() {
    DButtonDeal* buy = FindButton(L"order_trade_buy");
    DButtonDeal* sell = FindButton(L"order_trade_sell");
    DButtonDeal* close = FindButton(L"order_trade_closePosition");
    // The three captions describe one state together, so none is changed unless all three buttons
    // exist.
    if (buy == nullptr || sell == nullptr || close == nullptr) {
        return;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    int longTotal = 0;
    int shortTotal = 0;
    manager->GetLongShortPosition(GbkToWide(m_strCurrentCode), longTotal, shortTotal);
    const bool option = IsOptionCode(m_strCurrentCode);
    const bool holdsLong = longTotal != 0;
    const bool holdsShort = shortTotal != 0;

    // Nothing held: both order buttons open a position, and the first line of the close button
    // says there is none.
    if (!holdsLong && !holdsShort) {
        buy->SetText2(option ? L"买入" : L"买多");
        sell->SetText2(option ? L"卖出" : L"卖空");
        close->SetText1(L"无持仓");
        close->SetText2(L"平仓");
        return;
    }
    if (holdsLong && holdsShort) {
        buy->SetText2(option ? L"买入" : L"加多");
        sell->SetText2(option ? L"卖出" : L"加空");
    } else if (holdsLong) {
        // Only long lots are held: a buy adds to them, while a sell opens the opposite side and so
        // locks the position. The next branch is the mirror image for short lots.
        buy->SetText2(option ? L"买入" : L"加多");
        sell->SetText2(L"锁仓");
    } else {
        buy->SetText2(L"锁仓");
        sell->SetText2(option ? L"卖出" : L"加空");
    }
    const FUTURES::MoxCCHZCXRes_FT30014* selected = manager->GetSelectedPosition();
    if (!(holdsLong && holdsShort)) {
        close->SetText2(L"平仓");
    } else if (!selected->InstrumentID.IsEmpty()) {
        const bool longSelected = selected->PosiDirection == '2';
        close->SetText2(longSelected ? (option ? L"平权利仓" : L"平多单") : (option ? L"平义务仓" : L"平空单"));
    } else {
        close->SetText1(L"锁仓状态");
        // Until a side is chosen there is no count to offer, so the closable count is set to 0,
        // which also disables its counter.
        m_nClosableCount = 0;
        SetCounterLabel(L"order_eCounter_closePosition", 0, L"可平");
        close->SetText2(L"平仓");
    }
}
