/*
 * Turns the session's trading account into the coloured texts of the funds page. RefreshValues
 * rebuilds m_values, a map from caption to text and colour, and GetValue looks a caption up in it.
 * DoInit hooks the page to the paint manager's messages and to the funds replies; from then on a
 * reply, a skin change or a refresh message leads back to RefreshValues. The colours are stored
 * inside the values, so they have to be chosen before the map is filled.
 */
#include "DAsset.h"

#include "CCtpTradeDataMgr.h"
#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"
#include "CTradeCoperation.h"
#include "ColorConfig.h"
#include "CtpFieldText.h"
#include "DialogMessages.h"
#include "FormatFixed.h"
#include "FuturesInterface.h"
#include "NearZero.h"
#include "QueryMessages.h"
#include "ScrollBarStyles.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeDataId.h"
#include "TradeFormat.h"
#include "TradeModule.h"
#include "TradingAccountEx.h"

#include "AfxGlobals.h"
#include "CWnd.h"

#include <cmath>

namespace {

// ARGB with full alpha: red for a gain, green for a loss.
constexpr DWORD kRise = 0xFFFF3D3B;
constexpr DWORD kFall = 0xFF43BC7C;

// A share in percent: 50 of an equity of 2000 gives 2.5. An equity of practically zero gives 0
// instead of a division by it.
double Percent(double value, double equity) {
    return std::fabs(equity) < kNearZero ? 0.0 : value / equity * 100.0;
}

} // namespace

// Each text is also the key under which RefreshValues stores a value, the single blank included. A
// caption changed here alone finds nothing in the map, and GetValue returns an empty Value for it.
const wchar_t* const DAsset::g_AssetCaptions[16] = {
    L"交易日", L"资金使用率", L"保证金",   L"上日权益", L"平仓盈亏", L"挂单保证金", L"当前权益", L"平仓盈亏率",
    L"出入金", L"持仓市值",   L"盯市浮盈", L"可取资金", L"杠杆率",   L"盯市浮盈率", L" ",        L"可用资金"};
const wchar_t DAsset::g_BankTransferLinkText[] = L"银期转账>";

DAsset::DAsset() = default;

// DoInit handed this object to the trade callbacks and to the message filters, so both are
// withdrawn before it goes. The manager is null for a page that was never attached.
DAsset::~DAsset() {
    RegisterCallback(true);
    if (m_pManager != nullptr) {
        m_pManager->RemoveMessageFilter(this);
    }
    if (m_hTooltip != nullptr) {
        ::DestroyWindow(m_hTooltip);
    }
}

LPCTSTR DAsset::GetClass() const {
    return L"AssetUI";
}

UINT DAsset::GetControlFlags() const {
    return IsEnabled() ? UIFLAG_SETCURSOR : 0;
}

// Needs m_pManager to be set already.
void DAsset::DoInit() {
    m_pManager->AddMessageFilter(this);
    RegisterCallback(false);
    // The members are overwritten with their scaled sizes, so this may run once only. At a scale
    // of 150 the content grows from 960 x 160 to 1440 x 240 and the bars from 12 to 18. It comes
    // before ApplySkinColors, which gives the bars their thickness.
    if (m_pManager->IsUseDPIScale()) {
        m_content = SIZE{Scale(m_content.cx), Scale(m_content.cy)};
        m_nScrollThickness = Scale(m_nScrollThickness);
    }
    // The bars must exist before ApplySkinColors, which skips a bar it does not find.
    EnableScrollBar(true, true);
    ApplySkinColors();
    Invalidate();
}

void DAsset::RegisterCallback(bool remove) {
    // Nothing to do when the state is already the wanted one, so neither a second registration nor
    // a removal without one reaches the session.
    if (m_bCallback == !remove) {
        return;
    }
    CTradeCoperation::GetInstance()->RegistDataReceiveCallback(
        FT_RSP_QUERY_FUNDS, relay::delegate(this, &DAsset::OnFundsReply, false), remove);
    m_bCallback = !remove;
}

// The manager's scale is a percentage: 12 at 125 gives 15. Without a manager, or with scaling off,
// the value stays as it is.
int DAsset::Scale(int value) const {
    return m_pManager != nullptr && m_pManager->IsUseDPIScale() ? MulDiv(value, m_pManager->GetDPIScale(), 100) : value;
}

HWND DAsset::Window() const {
    return m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr;
}

void DAsset::ApplySkinColors() {
    const bool white = ColorConfig::GetInstance()->GetClientSkinColor() == 2;
    m_dwCaptionColour = white ? 0xFF6A707A : 0xFFABAEB6;
    m_dwValueColour = white ? 0xFF333B47 : 0xFFDDDDDD;
    // Every stored value carries its own copy of a colour, so the values are rebuilt after the two
    // colours above change.
    RefreshValues();
    const bool scale = m_pManager != nullptr && m_pManager->IsUseDPIScale();
    if (CScrollBarUI* bar = GetHorizontalScrollBar()) {
        bar->ApplyAttributeList(MakeHScrollBarAttributes(scale));
        bar->SetFixedHeight(m_nScrollThickness);
    }
    if (CScrollBarUI* bar = GetVerticalScrollBar()) {
        bar->ApplyAttributeList(MakeVScrollBarAttributes(scale));
        bar->SetFixedWidth(m_nScrollThickness);
    }
    Invalidate();
}

CString DAsset::FormatValueOrDash(double value, int decimals) {
    if (!CCtpTradeDataMgr::GetInstance()->IsFundsReady() || !std::isfinite(value)) {
        return L"--";
    }
    return GbkToWide(FormatFixed(value, decimals));
}

double DAsset::MarkToMarketProfit() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    // Read in place: a busy day's records copied every second cost more than the sum. The lookups below take the
    // contract and quote locks, which rank after the position lock.
    const auto positions = manager->GetInvestorPositions();
    double sum = 0.0;
    for (const CThostFtdcInvestorPositionField& position : *positions) {
        CThostFtdcInstrumentField instrument{};
        const std::string code = FieldText(position.InstrumentID);
        // A position whose contract is unknown has no multiplier and adds nothing to the sum.
        if (!manager->GetInstrument(code, instrument)) {
            continue;
        }
        const double last = manager->GetLastPrice(code);
        // No quote yet, or the front's "no price" (DBL_MAX): the settlement price values the position.
        const double price = last < kNearZero || last >= 1e300 ? position.SettlementPrice : last;
        const double sign = position.PosiDirection == '2' ? 1.0 : -1.0;
        // Market value less cost, turned round for a position that is not long. Two long lots at
        // 3500 with a multiplier of 10 and a net cost of 69000 give 70000 - 69000 = 1000; the same
        // figures held short give -1000.
        const double term = (position.Position * price * instrument.VolumeMultiple -
                             (position.PositionCost - position.PositionCostOffset)) *
                            sign;
        sum += std::fabs(term) < kNearZero ? 0.0 : term;
    }
    return sum;
}

void DAsset::RefreshValues() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    TradingAccountEx account;
    if (!manager->GetTradingAccountEx(account)) {
        // No account, or the stores of another investor's login emptied: none of the figures before stay shown.
        m_values.clear();
        return;
    }
    const bool ready = manager->IsFundsReady();
    // Amounts within kNearZero of zero keep the neutral colour, so rounding noise is not shown as
    // a gain or a loss.
    const auto signColour = [this](double value) {
        return value > kNearZero ? kRise : value < -kNearZero ? kFall : m_dwValueColour;
    };
    const auto amount = [this](double value) { return Value{FormatValueOrDash(value, 2), m_dwValueColour}; };
    const auto signedAmount = [&](double value) { return Value{FormatValueOrDash(value, 2), signColour(value)}; };
    // Expects the value in the unit to be printed; the format only adds the digits and the sign.
    const auto ratio = [&](double value, const wchar_t* format, bool signColoured) {
        CString text = L"--";
        if (ready && std::isfinite(value)) {
            text.Format(format, value);
        }
        return Value{text, signColoured ? signColour(value) : m_dwValueColour};
    };
    CString day;
    TradeFormat2Date(GbkToWide(FieldText(account.TradingDay)), day, 1);
    // Summed once and used for both the amount and its rate, so the two agree.
    const double markToMarket = MarkToMarketProfit();
    m_values.clear();
    m_values[L"交易日"] = Value{day, m_dwValueColour};
    // The account holds a fraction here: 0.25 is shown as 25.00%. The rates from Percent are
    // multiplied by 100 already.
    m_values[L"资金使用率"] = ratio(account.RiskRatio * 100.0, L"%.2lf%%", false);
    m_values[L"保证金"] = amount(account.CurrMargin);
    m_values[L"上日权益"] = amount(account.PreEquity);
    m_values[L"平仓盈亏"] = signedAmount(account.CloseProfit);
    m_values[L"挂单保证金"] = amount(account.FrozenMargin);
    m_values[L"当前权益"] = amount(account.DynamicEquity);
    m_values[L"平仓盈亏率"] = ratio(Percent(account.CloseProfit, account.DynamicEquity), L"%.2lf%%", true);
    m_values[L"出入金"] = amount(account.Deposit - account.Withdraw);
    m_values[L"持仓市值"] = amount(account.FuturesMarketValue);
    m_values[L"盯市浮盈"] = signedAmount(markToMarket);
    m_values[L"可取资金"] = amount(account.WithdrawQuota);
    m_values[L"杠杆率"] = ratio(account.MarketValueMarginRatio, L"%.2lf", false);
    m_values[L"盯市浮盈率"] = ratio(Percent(markToMarket, account.DynamicEquity), L"%.2lf%%", true);
    m_values[L" "] = Value{g_BankTransferLinkText, 0};
    m_values[L"可用资金"] = amount(account.Available);
    Invalidate();
}

DAsset::Value DAsset::GetValue(const CString& caption) const {
    const auto found = m_values.find(caption);
    return found != m_values.end() ? found->second : Value{};
}

// True means only that the query was handed over; the figures change when OnFundsReply runs.
bool DAsset::RequestFunds() {
    if (TradeModule::User(nullptr) == nullptr) {
        return false;
    }
    FUTURES::FuturesInterface::GetInstance()->Request_FT30009(Window());
    return true;
}

// Results 0 and -212 both count as an answer and reload the values. Results -2 and -3 pass
// silently, and any other shows its message in a box.
void DAsset::OnFundsReply(const RspInfo& info) {
    if (info.nResult == 0 || info.nResult == -212) {
        RefreshValues();
    } else if (info.nResult != -2 && info.nResult != -3) {
        CWnd* main = AfxGetMainWnd();
        PromptBox(main != nullptr ? main->GetSafeHwnd() : nullptr, info.strMessage);
    }
}

// The handled flag is left as it came, so this filter claims none of the messages it reacts to.
LRESULT DAsset::MessageHandler(UINT uMsg, WPARAM, LPARAM, bool&) {
    if (uMsg == WM_SKIN_CHANGED) {
        ApplySkinColors();
    } else if (uMsg == WM_LIST_REFRESH_IF_VISIBLE) {
        // A hidden page skips this refresh.
        if (IsVisible()) {
            RefreshValues();
        }
    } else if (uMsg == WM_TRADE_RELOAD || uMsg == WM_ASSET_RESET) {
        RefreshValues();
        Invalidate();
    }
    return 0;
}
