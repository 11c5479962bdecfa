// The quote panel of the trading window, the loads of a contract into it and the market-data subscription.
#include "DTradeCTP.h"

#include "CComboUI.h"
#include "CCtpTradeDataMgr.h"
#include "CEditCtrlUI.h"
#include "CInvalidateBatch.h"
#include "CLabelUI.h"
#include "CtpPriceValue.h"
#include "DButtonDeal.h"
#include "DuiSmartKeyBoard.h"
#include "NearZero.h"
#include "QuoteColours.h"
#include "TextHelpers.h"
#include "TradeFormat.h"

#include <vector>

namespace {

// Single line, vertically centred, cut with an ellipsis; given to labels whose text outgrows the
// width limit of the panel.
constexpr UINT kEllipsisStyle = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

// The code list of the last successful subscription, for the whole process.
std::string g_lastSubscribed;

// What that list was made from. The dictionary is published once, so while the held codes and the shown code stay
// the same, so does the list, and the once-a-second check needs no dictionary look-up.
struct SubscriptionSource {
    // Kept in the order of the position rows. The comparison below goes element by element, so a
    // mere change of order also counts as a new source.
    std::vector<std::string> held;
    std::string current;
    // Part of the comparison because SubscriptionList drops held codes that the dictionary does
    // not know. A list made before the contracts arrived must be made again afterwards, although
    // the codes themselves have not changed.
    bool contractsLoaded = false;

    bool operator==(const SubscriptionSource&) const = default;
};
// Starts out equal to a source with no held codes, no shown code and no contracts loaded, so a
// check in that state ends at the comparison and subscribes to nothing.
SubscriptionSource g_lastSource;

// Copies the codes out so that the caller can go on without the position list: the handle to it
// lives no longer than this call.
std::vector<std::string> HeldCodes(CCtpTradeDataMgr* manager) {
    std::vector<std::string> held;
    const auto positions = manager->GetInvestorPositions();
    held.reserve(positions->size());
    for (const CThostFtdcInvestorPositionField& position : *positions) {
        held.emplace_back(position.InstrumentID);
    }
    return held;
}

// The known held codes and the shown one, each once, separated by ';'.
std::string SubscriptionList(CCtpTradeDataMgr* manager, const SubscriptionSource& source) {
    // With a and b held and known, a shown b gives "a;b" and a shown c gives "a;b;c". The
    // separator is written before a code and only if the list already has text, so the list
    // neither starts nor ends with ';'.
    std::string list;
    bool currentMet = false;
    for (const std::string& code : source.held) {
        if (!manager->IsKnownContract(code)) {
            continue;
        }
        if (!list.empty()) {
            list += ';';
        }
        list += code;
        // Remembers that the shown code is already in the list, so that the step after the loop
        // does not append it again. A held code skipped as unknown does not count as met, so the
        // shown code is still appended in that case.
        currentMet = currentMet || code == source.current;
    }
    if (!source.current.empty() && !currentMet) {
        if (!list.empty()) {
            list += ';';
        }
        list += source.current;
    }
    return list;
}

// A label that the skin lacks is passed as null and skipped, so callers can pass the looked-up
// pointers without testing them.
void SetLabel(CLabelUI* label, const CString& text, DWORD colour) {
    if (label != nullptr) {
        label->SetText(text);
        label->SetTextColor(colour, true);
    }
}

void SetLabelText(CLabelUI* label, const CString& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

// Takes a long long so that int volumes and the open interest, cast from a double, go through the
// same format.
CString IntText(long long value) {
    CString text;
    text.Format(L"%lld", value);
    return text;
}

} // namespace

DWORD DTradeCTP::QuoteSignColor(float value) {
    return SignColour(value);
}

// The label must not be null. The style is set once the text is wider than 75 scaled units and is
// not taken off here; a later text that fits is drawn in full anyway, since DT_END_ELLIPSIS
// shortens only what does not fit.
void DTradeCTP::ApplyWidthRule(CLabelUI* label) {
    if (label->EstimateTextWidth() > ScaleLength(75)) {
        label->SetTextStyle(kEllipsisStyle);
    }
}

// Works with two codes: the one in the code box decides whether there is a contract to show at
// all, while the quote is fetched for m_strCurrentCode. The steps after the quote depend on their
// order, because the reset for a new contract prepares values that the later steps read.
void DTradeCTP::RefreshQuotePanel() {
    const CInvalidateBatch batch(m_PaintManager);
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const std::string code = manager->GetCtpCode(WideToGbk(CodeBoxText().GetString()));
    CThostFtdcInstrumentField instrument{};
    if (!manager->GetInstrument(code, instrument)) {
        // The flag lets the clearing run once per stretch of unknown codes. Without it each
        // refresh would write the price box and the price type again while the user is still
        // typing a code.
        if (!m_bPanelCleared) {
            m_bPanelCleared = true;
            ClearQuotePanel();
        }
        return;
    }
    m_bPanelCleared = false;
    CThostFtdcDepthMarketDataField quote{};
    // The contract is known but has no quote yet. Counters and order buttons are left out of this
    // pass too.
    if (!manager->GetDepthMarketData(m_strCurrentCode, quote)) {
        ClearForContractWithoutQuote();
        return;
    }
    // Must come before ShowQuote: the reset sets the remembered ask and bid volumes to 0, without
    // which the first quote would show a difference against the volumes of another contract. It
    // also sets the price text that RefreshOrderButtons reads.
    if (m_strShownCode != m_strCurrentCode) {
        ResetForNewContract();
    }
    if (m_quote.code != nullptr) {
        m_quote.code->SetText(manager->GetDictCode(GbkToWide(quote.InstrumentID)));
        ApplyWidthRule(m_quote.code);
    }
    CThostFtdcInstrumentField quoted{};
    // The names come from the contract of the quote itself. If the dictionary does not know it,
    // the pass ends here with just the code label written.
    if (!manager->GetInstrument(quote.InstrumentID, quoted)) {
        return;
    }
    ShowNameLabels(quoted);
    ShowQuote(quote);
    RefreshCounters();
    RefreshOrderButtons();
    UpdateOrderButtonCaptions();
    UpdateMarginEstimate();
}

// Clears once per contract and then waits: m_strAwaitingQuoteCode remembers for which code that
// was done. A contract whose figures are already on screen keeps them if a later look-up finds no
// quote.
void DTradeCTP::ClearForContractWithoutQuote() {
    // Until its first quote, a newly loaded contract shows no figures of the one before it.
    if (m_strShownCode == m_strCurrentCode || m_strAwaitingQuoteCode == m_strCurrentCode) {
        return;
    }
    m_strAwaitingQuoteCode = m_strCurrentCode;
    ClearQuotePanel();
    CThostFtdcInstrumentField instrument{};
    // The name needs no quote, so it is put back right after the clearing has emptied it.
    if (CCtpTradeDataMgr::GetInstance()->GetInstrument(m_strCurrentCode, instrument)) {
        ShowNameLabels(instrument);
    }
}

// Runs when m_strShownCode differs from the current code. The load methods empty m_strShownCode on
// purpose, so that loading the same contract again, for example through another of its positions,
// also ends up here and sets the volume anew.
void DTradeCTP::ResetForNewContract() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    m_strShownCode = m_strCurrentCode;
    m_strAwaitingQuoteCode.clear();
    if (m_pPriceEdit != nullptr) {
        m_pPriceEdit->SetText(L"对手价", true);
    }
    // 0 stands for "no earlier volume" in ShowVolumeChange, which then leaves the difference
    // blank.
    m_nLastAskVolume = 0;
    m_nLastBidVolume = 0;
    if (auto* combo = static_cast<CComboUI*>(m_PaintManager.FindControl(L"priceType"))) {
        combo->SelectItem(1, false, true);
    }
    manager->QueryMaxOrderVolume(m_strCurrentCode);
    // Options and other contracts have different cost queries. Either is queued only if the
    // manager does not hold the answer yet, so going back to a contract already loaded does not
    // ask again.
    if (IsOptionCode(m_strCurrentCode)) {
        if (!manager->HasOptionTradeCost(m_strCurrentCode)) {
            manager->EnqueueQuery(CTP_QUERY_OPTION_TRADE_COST, m_strCurrentCode);
        }
    } else if (!manager->HasMarginRate(m_strCurrentCode)) {
        manager->EnqueueQuery(CTP_QUERY_MARGIN_RATE, m_strCurrentCode);
    }
    if (m_pNumberEdit == nullptr) {
        return;
    }
    const FUTURES::MoxCCHZCXRes_FT30014* selected = manager->GetSelectedPosition();
    int volume = 1;
    if (!selected->InstrumentID.IsEmpty()) {
        // Proposes what can be closed of the selected position: a long one ('2') with 3 closable
        // from today and 2 from earlier gives 5. If nothing is closable, or no position is
        // selected, the volume is 1, so the box never starts at 0.
        volume = selected->PosiDirection == '2' ? selected->LongTodayClosable + selected->LongYdClosable
                                                : selected->ShortTodayClosable + selected->ShortYdClosable;
        volume = volume < 1 ? 1 : volume;
    }
    m_pNumberEdit->SetText(IntText(volume), true);
}

// Without the first name label nothing is written, not even the second. The width of the first
// decides the ellipsis for both.
void DTradeCTP::ShowNameLabels(const CThostFtdcInstrumentField& instrument) {
    if (m_quote.codeName == nullptr) {
        return;
    }
    const CString name = CCtpTradeDataMgr::GetInstance()->GetInstrumentName(instrument.InstrumentID);
    m_quote.codeName->SetText(name);
    SetLabelText(m_quote.codeName2, name);
    if (m_quote.codeName->EstimateTextWidth() > ScaleLength(75)) {
        m_quote.codeName->SetTextStyle(kEllipsisStyle);
        if (m_quote.codeName2 != nullptr) {
            m_quote.codeName2->SetTextStyle(kEllipsisStyle);
        }
    }
}

void DTradeCTP::ShowQuote(const CThostFtdcDepthMarketDataField& quote) {
    const bool hasLast = IsValidPrice(quote.LastPrice);
    // The change is measured against the previous settlement price, not the previous close. If
    // either price is invalid it is 0, which gives the colour of no change.
    const float change = hasLast && IsValidPrice(quote.PreSettlementPrice)
                             ? static_cast<float>(quote.LastPrice - quote.PreSettlementPrice)
                             : 0.0f;
    const DWORD sign = QuoteSignColor(change);
    const DWORD neutral = NeutralColour();
    // An empty side of the book, or no trade yet, shows "--", never a price of 0.
    auto price = [this](double value) { return IsValidPrice(value) ? FormatPrice(value) : CString(L"--"); };

    SetLabel(m_quote.curPrice, price(quote.LastPrice), sign);
    CString delta = FormatPrice(change);
    // The plus sign is added by hand, and only above kNearZero, so that a change that is really
    // zero does not show as a rise.
    if (change > kNearZero) {
        delta = L"+" + delta;
    }
    SetLabel(m_quote.deltaPrice, delta, sign);
    const float preSettle = static_cast<float>(quote.PreSettlementPrice);
    const float open = static_cast<float>(quote.OpenPrice);
    // A base of 0 means that neither reference price can be used. The percentage then stays "--"
    // and nothing is divided by zero. With a last price of 3520 and a previous settlement of 3500
    // the result is 20 / 3500 * 100, shown as "0.57%".
    const float base = IsValidPrice(quote.PreSettlementPrice) && preSettle > 0.0001f ? preSettle
                       : IsValidPrice(quote.OpenPrice) && open > 0.0001f             ? open
                                                                                     : 0.0f;
    CString percent(L"--");
    if (base > 0.0f && hasLast) {
        percent.Format(L"%.2f%%", change / base * 100.0f);
    }
    SetLabel(m_quote.percentPrice, percent, sign);
    SetLabel(m_quote.sell1Price, price(quote.AskPrice1), sign);
    SetLabel(m_quote.buy1Price, price(quote.BidPrice1), sign);
    SetLabelText(m_quote.sell1Vol, IntText(quote.AskVolume1));
    SetLabelText(m_quote.buy1Vol, IntText(quote.BidVolume1));
    ShowVolumeBars(quote);
    // The remembered volume is passed by reference and updated by the call, so one call per
    // refresh and side is needed to keep the differences right.
    ShowVolumeChange(m_quote.sell1Inc, m_nLastAskVolume, quote.AskVolume1);
    ShowVolumeChange(m_quote.buy1Inc, m_nLastBidVolume, quote.BidVolume1);
    SetLabel(m_quote.upperLimit, price(quote.UpperLimitPrice), RiseColour());
    SetLabel(m_quote.lowerLimit, price(quote.LowerLimitPrice), FallColour());
    SetLabel(m_quote.totalVolume, IntText(quote.Volume), neutral);
    SetLabel(m_quote.openInterest, IntText(static_cast<long long>(quote.OpenInterest)), neutral);
    SetLabel(m_quote.openInterestDelta, IntText(static_cast<long long>(quote.OpenInterest - quote.PreOpenInterest)),
             neutral);
    SetLabel(m_quote.preClose, price(quote.PreClosePrice), neutral);
    SetLabel(m_quote.preSettle, price(quote.PreSettlementPrice), neutral);
}

// Splits a width of 40 between the two sides in proportion to their volumes: ask 60 and bid 20
// give 30 and 10. Fractions are cut off, so 1 and 2 give 13 and 26. Both bars are needed, as one
// alone shows no proportion.
void DTradeCTP::ShowVolumeBars(const CThostFtdcDepthMarketDataField& quote) {
    if (m_quote.sell1Bar == nullptr || m_quote.buy1Bar == nullptr) {
        return;
    }
    for (CLabelUI* bar : {m_quote.sell1Bar, m_quote.buy1Bar}) {
        // ClearQuotePanel hides the bars, so the first quote after it has to bring them back.
        if (!bar->IsVisible()) {
            bar->SetVisible(true);
        }
    }
    // The sum is formed in float, so that two very large volumes cannot overflow an int. If both
    // sides are empty, the test for a positive total gives two bars of width 0.
    const float total = static_cast<float>(quote.AskVolume1) + static_cast<float>(quote.BidVolume1);
    const int ask = total > 0.0f ? static_cast<int>(static_cast<float>(quote.AskVolume1) * 40.0f / total) : 0;
    const int bid = total > 0.0f ? static_cast<int>(static_cast<float>(quote.BidVolume1) * 40.0f / total) : 0;
    m_quote.sell1Bar->SetFixedWidth_DPI(ask);
    m_quote.buy1Bar->SetFixedWidth_DPI(bid);
}

// Shows the difference to the previous refresh and then stores the current volume in last: 120
// then 150 shows "+30", 150 then 130 shows "-20". An unchanged volume blanks the label, so a
// difference stays until the next refresh at most. As 0 means "no earlier volume", a side that
// fills up from empty shows nothing either.
void DTradeCTP::ShowVolumeChange(CLabelUI* label, int& last, int current) {
    if (label == nullptr) {
        return;
    }
    if (last == 0) {
        label->SetText(L"");
    } else if (current > last) {
        CString text;
        text.Format(L"+%d", current - last);
        SetLabel(label, text, RiseColour());
    } else if (current < last) {
        SetLabel(label, IntText(current - last), FallColour());
    } else {
        label->SetText(L"");
    }
    last = current;
}

// Writes a counter label only when its number has changed. m_nOpenableCount and m_nClosableCount
// must therefore match what the labels show, and whoever writes the labels has to set them as
// well.
void DTradeCTP::RefreshCounters() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const int openable = manager->GetMaxOrderVolume(m_strCurrentCode);
    if (openable != m_nOpenableCount) {
        m_nOpenableCount = openable;
        SetCounterLabel(L"order_eCounter_buy", openable, L"可开");
        SetCounterLabel(L"order_eCounter_sell", openable, L"可开");
    }
    const FUTURES::MoxCCHZCXRes_FT30014 selected = *HeldSelectedPosition();
    int today = 0;
    int earlier = 0;
    int closable = 0;
    // A selected position narrows the count to its own direction and hedge flag, but only if it
    // belongs to the current contract. Otherwise the count is asked for by contract code alone.
    if (!selected.InstrumentID.IsEmpty() && WideToGbk(selected.InstrumentID.GetString()) == m_strCurrentCode) {
        closable = manager->GetClosableVolume(today, earlier, selected.InstrumentID, selected.PosiDirection,
                                              selected.HedgeFlag);
    } else {
        closable = manager->GetClosableVolume(today, earlier, GbkToWide(m_strCurrentCode));
    }
    const DButtonDeal* close = FindButton(L"order_trade_closePosition");
    // The button's first text serves as a state here: while it reads as locked, nothing counts as
    // closable. RefreshOrderButtons overwrites that text, so this method has to run before it and
    // sees what the previous refresh left.
    if (close != nullptr && close->GetText1() == L"锁仓状态") {
        closable = 0;
    }
    if (closable != m_nClosableCount) {
        m_nClosableCount = closable;
        SetCounterLabel(L"order_eCounter_closePosition", closable, L"可平");
    }
}

// The price box may hold words instead of a number, so the text is resolved separately for each
// order kind, and the buttons can show different prices for the same text. It also lifts the
// dimming that ClearQuotePanel put on.
void DTradeCTP::RefreshOrderButtons() {
    const CString typed = m_pPriceEdit != nullptr ? CString(m_pPriceEdit->GetText().GetData()) : CString();
    struct Line {
        const wchar_t* name;
        OrderKind kind;
        const wchar_t* caption;
    };
    for (const Line& line : {Line{L"order_trade_buy", OrderKind::BuyOpen, L"买多"},
                             Line{L"order_trade_sell", OrderKind::SellOpen, L"卖空"},
                             Line{L"order_trade_closePosition", OrderKind::SellClose, L"平仓"}}) {
        if (DButtonDeal* button = FindButton(line.name)) {
            CString display;
            button->SetText1(FormatPrice(ResolveOrderPrice(typed, line.kind, display)));
            button->SetText2(line.caption);
            button->SetDimmed(false);
        }
    }
}

// Puts the panel into its state without a contract. It leaves m_strCurrentCode and m_strShownCode
// alone; the callers decide what those mean afterwards.
void DTradeCTP::ClearQuotePanel() {
    const DWORD neutral = NeutralColour();
    for (CLabelUI* label : {m_quote.codeName, m_quote.codeName2, m_quote.code}) {
        SetLabelText(label, L"");
    }
    SetLabel(m_quote.curPrice, L"--", neutral);
    SetLabel(m_quote.deltaPrice, L"+0", neutral);
    SetLabel(m_quote.percentPrice, L"+0.00%", neutral);
    SetLabel(m_quote.sell1Price, L"--", neutral);
    SetLabel(m_quote.buy1Price, L"--", neutral);
    SetLabel(m_quote.sell1Vol, L"0", neutral);
    SetLabel(m_quote.buy1Vol, L"0", neutral);
    for (CLabelUI* bar : {m_quote.sell1Bar, m_quote.buy1Bar}) {
        if (bar != nullptr) {
            bar->SetVisible(false);
            bar->SetFixedWidth(0);
        }
    }
    SetLabelText(m_quote.sell1Inc, L"");
    SetLabelText(m_quote.buy1Inc, L"");
    SetLabel(m_quote.upperLimit, L"--", RiseColour());
    SetLabel(m_quote.lowerLimit, L"--", FallColour());
    for (CLabelUI* label :
         {m_quote.totalVolume, m_quote.openInterest, m_quote.openInterestDelta, m_quote.preClose, m_quote.preSettle}) {
        SetLabelText(label, L"");
    }
    if (m_pPriceEdit != nullptr) {
        // A limit price typed for one contract must not stay in the box for the next.
        m_pPriceEdit->SetText(L"对手价", true);
    }
    if (auto* combo = static_cast<CComboUI*>(m_PaintManager.FindControl(L"priceType"))) {
        combo->SelectItem(1, false, true);
    }
    if (CControlUI* margin = m_PaintManager.FindControl(L"order_news_extra")) {
        margin->SetText(L"");
    }
    struct Reset {
        const wchar_t* name;
        const wchar_t* text1;
        const wchar_t* text2;
    };
    for (const Reset& reset : {Reset{L"order_trade_buy", L"0.0", L"买多"}, Reset{L"order_trade_sell", L"0.0", L"卖空"},
                               Reset{L"order_trade_closePosition", L"无持仓", L"平仓"}}) {
        if (DButtonDeal* button = FindButton(reset.name)) {
            button->SetDimmed(true);
            button->SetText1(reset.text1);
            button->SetText2(reset.text2);
        }
    }
    // The remembered counts go to 0 together with the labels. If a 5 were kept here, a next count
    // of 5 would look unchanged to RefreshCounters and the label would stay at 0.
    m_nOpenableCount = 0;
    SetCounterLabel(L"order_eCounter_buy", 0, L"可开");
    SetCounterLabel(L"order_eCounter_sell", 0, L"可开");
    m_nClosableCount = 0;
    SetCounterLabel(L"order_eCounter_closePosition", 0, L"可平");
}

// Called for each change of text in the code box, so half-typed codes are normal and merely clear
// the panel. It draws no figures itself; the next RefreshQuotePanel does.
void DTradeCTP::LoadTypedContract() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const std::string code = manager->GetCtpCode(WideToGbk(CodeBoxText().GetString()));
    CThostFtdcInstrumentField instrument{};
    if (!manager->GetInstrument(code, instrument)) {
        ClearQuotePanel();
        return;
    }
    if (code != m_strCurrentCode) {
        m_strCurrentCode = code;
        UpdateMarketSubscription();
    }
    // Emptied even if the code is the same as before, so that the next refresh resets price and
    // volume.
    m_strShownCode.clear();
    manager->ClearSelectedPosition();
}

// The reverse of typing: the selected position sets the code box. The box has to be filled before
// RefreshQuotePanel, because that method looks up the code in the box first and clears the panel
// if it is unknown.
void DTradeCTP::LoadSelectedPosition() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const CString instrumentId = manager->GetSelectedPosition()->InstrumentID;
    if (instrumentId.IsEmpty()) {
        return;
    }
    // Forces the reset even if the position is in the contract already shown, so that the order
    // volume follows the newly selected position.
    m_strShownCode.clear();
    m_strCurrentCode = WideToGbk(instrumentId.GetString());
    if (m_pCodeEdit != nullptr) {
        m_pCodeEdit->SetText(manager->GetDictCode(instrumentId), false);
    }
    UpdateMarketSubscription();
    RefreshQuotePanel();
}

// Keeps one subscription for the process, made of the held codes and the shown one. A hidden
// window leaves it untouched. The cheap comparison of sources comes first, because this runs on
// each timer tick.
void DTradeCTP::UpdateMarketSubscription() {
    if (m_hWnd == nullptr || !::IsWindowVisible(m_hWnd)) {
        return;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    // The held codes are copied first: the contract checks take the dictionary's lock, not to be taken under the
    // position lock.
    SubscriptionSource source{HeldCodes(manager), m_strCurrentCode, manager->IsContractsLoaded()};
    if (source == g_lastSource) {
        return;
    }
    const std::string list = SubscriptionList(manager, source);
    // A new source can still give the same list: with a and b held, going from a to b leaves
    // "a;b". Then only the source is recorded and no request is sent.
    if (list != g_lastSubscribed) {
        manager->UnsubscribeCodes(g_lastSubscribed);
        if (manager->SubscribeCodes(list) != 0) {
            // Leaves before the source is recorded, so the next check finds it different again and
            // retries.
            return;
        }
        g_lastSubscribed = list;
    }
    g_lastSource = std::move(source);
}
