// The account header of the trading window and the standby account values.
#include "DTradeCTP.h"

#include "CCtpTradeDataMgr.h"
#include "CLabelUI.h"
#include "DAsset.h"
#include "NearZero.h"
#include "QuoteColours.h"
#include "ScopedSelection.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradingAccountEx.h"

#include <cmath>
#include <vector>

namespace {

// Treats any value closer to zero than kNearZero as exactly 0, so the rounding residue of a
// subtraction does not count as a profit or loss.
double ZeroWithin(double value) {
    return std::fabs(value) < kNearZero ? 0.0 : value;
}

// A divisor near zero gives 0 instead of a division, so an account without equity shows 0.00% and
// not an infinite or undefined figure.
double Ratio(double value, double divisor) {
    return std::fabs(divisor) < kNearZero ? 0.0 : value / divisor;
}

// Texts from the front go into rich text: the characters that open or close markup are shown in their full-width
// forms, so that no account or name can add markup.
CString PlainForRichText(const CString& text) {
    // One character in gives one character out, so the result is as long as the text; characters
    // that are not markup pass through unchanged.
    CString plain;
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (const wchar_t c = text[i]) {
        case L'<':
            plain += L'\xFF1C';
            break;
        case L'>':
            plain += L'\xFF1E';
            break;
        case L'{':
            plain += L'\xFF5B';
            break;
        case L'}':
            plain += L'\xFF5D';
            break;
        default:
            plain += c;
            break;
        }
    }
    return plain;
}

// Keeps the first two and the last two characters and puts a star for each one between: "12345678"
// becomes "12****78". With four characters or fewer those two pairs would show the whole account,
// so the result is empty.
CString MaskedAccount(const CString& account) {
    if (account.GetLength() <= 4) {
        return CString();
    }
    CString masked = account.Left(2);
    for (int i = 0; i < account.GetLength() - 4; ++i) {
        masked += L'*';
    }
    return masked + account.Right(2);
}

} // namespace

// Lots times settlement price times contract multiple: 3 lots at 4000 with a multiple of 10 are
// worth 120000. A contract the manager does not know counts as 0, so it adds nothing to the sum.
double DTradeCTP::PositionValue(const CThostFtdcInvestorPositionField& position) const {
    CThostFtdcInstrumentField instrument{};
    if (!CCtpTradeDataMgr::GetInstance()->GetInstrument(position.InstrumentID, instrument)) {
        return 0.0;
    }
    return position.Position * position.SettlementPrice * instrument.VolumeMultiple;
}

// The position's value at the settlement price less its cost, where the cost is reduced by
// PositionCostOffset. A value of 120000 against a net cost of 118000 is +2000 for a long position
// and -2000 for a short one.
double DTradeCTP::FloatingProfitTerm(const CThostFtdcInvestorPositionField& position) const {
    CThostFtdcInstrumentField instrument{};
    if (!CCtpTradeDataMgr::GetInstance()->GetInstrument(position.InstrumentID, instrument)) {
        return 0.0;
    }
    // Direction '2' is long; any other direction is counted as short.
    const double sign = position.PosiDirection == '2' ? 1.0 : -1.0;
    const double value = position.Position * position.SettlementPrice * instrument.VolumeMultiple;
    return ZeroWithin((value - (position.PositionCost - position.PositionCostOffset)) * sign);
}

namespace {

// The positions are copied while the manager's handle is alive, and the handle ends with this
// function. The callers then look up instruments for each position without still holding it.
std::vector<CThostFtdcInvestorPositionField> CopyOfPositions() {
    const auto positions = CCtpTradeDataMgr::GetInstance()->GetInvestorPositions();
    return *positions;
}

} // namespace

// The returned copy lives until the loop ends, so changes in the manager's list during the loop do
// not affect the sum.
double DTradeCTP::SumFloatingProfit() const {
    double sum = 0.0;
    for (const CThostFtdcInvestorPositionField& position : CopyOfPositions()) {
        sum += FloatingProfitTerm(position);
    }
    return sum;
}

double DTradeCTP::SumPositionValue() const {
    double sum = 0.0;
    for (const CThostFtdcInvestorPositionField& position : CopyOfPositions()) {
        sum += PositionValue(position);
    }
    return sum;
}

// Replaces the position profit already contained in the balance by the sum worked out here. A
// balance of 100000 with a PositionProfit of 1500 and an own sum of 2000 gives 100500.
double DTradeCTP::Equity(const CThostFtdcTradingAccountField& account) const {
    return account.Balance + SumFloatingProfit() - account.PositionProfit;
}

// Margin in use plus frozen margin as a share of equity, returned as a fraction: 25000 on 100000
// is 0.25. Callers multiply by 100 for a percentage.
double DTradeCTP::GetUsageRatio(const CThostFtdcTradingAccountField& account) const {
    return Ratio(account.CurrMargin + account.FrozenMargin, Equity(account));
}

void DTradeCTP::RefreshAccountHeader() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    TradingAccountEx account{};
    // Without a ready session the header stays as it is; only a ready session without account data
    // resets it below.
    if (!manager->IsSessionReady()) {
        return;
    }
    if (!manager->GetTradingAccountEx(account)) {
        // The store emptied by another investor's login: the header goes back to the skin's texts rather than
        // keep the account and money of the one before.
        ShowNoAccountHeader();
        return;
    }
    if (auto* user = static_cast<CLabelUI*>(m_PaintManager.FindControl(L"account_user"))) {
        // Font 2000 is the scaled twin of font 0, used when the paint manager scales for DPI.
        CString text = m_PaintManager.IsUseDPIScale() ? L"<f 2000>" : L"<f 0>";
        text += PlainForRichText(MaskedAccount(GbkToWide(account.AccountID)));
        text += L"</f>(";
        const CString name = manager->GetInvestorName();
        // Only the last character of the name is shown, after two stars: "ABC" gives "**C". A
        // missing name shows six stars. The name passes through PlainForRichText because this
        // label's text carries markup.
        text += name.IsEmpty() ? CString(L"******") : L"**" + PlainForRichText(name.Right(1));
        text += L")";
        user->SetText(text);
    }
    auto* detail = static_cast<CLabelUI*>(m_PaintManager.FindControl(L"account_detail"));
    auto* detail2 = static_cast<CLabelUI*>(m_PaintManager.FindControl(L"account_detail2"));
    // FitAccountDetails makes the same check, but detail2 is also used after that call, so both
    // labels must exist here.
    if (detail == nullptr || detail2 == nullptr) {
        return;
    }
    CString usage;
    usage.Format(L"%.2f%%", GetUsageRatio(account) * 100.0);
    // The trailing blanks are measured with the text and so form the gap to the next label;
    // trimming them would push the labels together.
    const CString text = L"权益: " + DAsset::FormatValueOrDash(account.DynamicEquity, 2) + L"    可用资金: " +
                         DAsset::FormatValueOrDash(account.Available, 2) + L"    资金使用率: " + usage + L"    ";
    const CString text2 = L"平仓盈亏: " + DAsset::FormatValueOrDash(account.CloseProfit, 2) + L"   ";
    FitAccountDetails(text, text2);
    detail2->SetTextColor(QuoteSignColor(static_cast<float>(account.CloseProfit)), true);
}

void DTradeCTP::ShowNoAccountHeader() {
    if (auto* user = static_cast<CLabelUI*>(m_PaintManager.FindControl(L"account_user"))) {
        user->SetText(L"资金账号: --");
    }
    // Goes through the same fitting as real figures, so the labels shrink to the shorter
    // placeholder texts.
    FitAccountDetails(L"权益: --    可用资金: --    资金使用率: 0.00%    ", L"平仓盈亏: --   ");
    if (auto* detail2 = static_cast<CLabelUI*>(m_PaintManager.FindControl(L"account_detail2"))) {
        // Colours the label as for a zero profit, so the red or green of an earlier account does
        // not remain on the dashes.
        detail2->SetTextColor(QuoteSignColor(0.0F), true);
    }
}

void DTradeCTP::FitAccountDetails(const CString& text, const CString& text2) {
    auto* detail = static_cast<CLabelUI*>(m_PaintManager.FindControl(L"account_detail"));
    auto* detail2 = static_cast<CLabelUI*>(m_PaintManager.FindControl(L"account_detail2"));
    if (detail == nullptr || detail2 == nullptr) {
        return;
    }
    const HDC dc = m_PaintManager.GetPaintDC();
    // GetTextExtentPoint32W measures with the font selected into the DC, so the selection must
    // last until both labels are fitted. The widths match only if the labels paint in this same
    // font, 11 or its scaled twin 2011.
    const ScopedSelection font(dc, m_PaintManager.GetFont(TerminalScalePercent() > 100 ? 2011 : 11));
    auto fit = [dc](CLabelUI* label, const CString& value) {
        label->SetText(value);
        SIZE size{};
        ::GetTextExtentPoint32W(dc, value.GetString(), value.GetLength(), &size);
        label->SetFixedWidth(size.cx);
    };
    fit(detail, text);
    fit(detail2, text2);
}

void DTradeCTP::RefreshAccountValues() {
    CThostFtdcTradingAccountField account{};
    // When the account cannot be read, the labels keep their last values.
    if (!CCtpTradeDataMgr::GetInstance()->GetTradingAccount(account)) {
        return;
    }
    const double equity = Equity(account);
    const double positionValue = SumPositionValue();
    const double floating = SumFloatingProfit();
    const DWORD neutral = NeutralColour();
    auto amount = [](double value) {
        CString text;
        text.Format(L"%.2f", value);
        return text;
    };
    auto percent = [](double value) {
        CString text;
        text.Format(L"%.2f%%", value);
        return text;
    };
    struct Value {
        CString text;
        DWORD colour;
    };
    // Position value per unit of margin in use: 600000 on a margin of 60000 gives 10. Without
    // positions or margin it is 0.
    const double leverage = std::fabs(positionValue) < kNearZero || std::fabs(account.CurrMargin) < kNearZero
                                ? 0.0
                                : positionValue / account.CurrMargin;
    const double closeRatio = Ratio(account.CloseProfit, equity) * 100.0;
    const double floatingRatio = Ratio(floating, equity) * 100.0;
    // The place in this array is the number in the label's name: the trading day goes to
    // account_value_0, the withdrawal quota to account_value_14. An entry inserted in the middle
    // moves all later values to other labels, so the skin must change with it.
    const Value values[] = {
        {GbkToWide(account.TradingDay), neutral},
        {amount(account.PreBalance - account.PreCredit - account.PreMortgage + account.Mortgage), neutral},
        {amount(equity), neutral},
        {amount(positionValue), neutral},
        {amount(leverage), neutral},
        {amount(account.Available), neutral},
        {percent(Ratio(account.FrozenMargin + account.CurrMargin, equity) * 100.0), neutral},
        {amount(account.CloseProfit), QuoteSignColor(static_cast<float>(account.CloseProfit))},
        {percent(closeRatio), QuoteSignColor(static_cast<float>(closeRatio))},
        {amount(floating), QuoteSignColor(static_cast<float>(floating))},
        {percent(floatingRatio), QuoteSignColor(static_cast<float>(floatingRatio))},
        {amount(account.CurrMargin), neutral},
        {amount(account.FrozenMargin), neutral},
        {amount(account.Deposit - account.Withdraw), neutral},
        {amount(account.WithdrawQuota), neutral},
    };
    for (size_t i = 0; i < std::size(values); ++i) {
        const CString name = L"account_value_" + CString(std::to_wstring(i).c_str());
        // A label the skin does not have is skipped, and the values after it are still shown.
        if (auto* label = static_cast<CLabelUI*>(m_PaintManager.FindControl(name))) {
            label->SetText(values[i].text);
            label->SetTextColor(values[i].colour, true);
        }
    }
}
