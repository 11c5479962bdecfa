/*
 * Runs the bank transfer window: it prepares and skins the controls, passes their events on to the
 * transfer, balance and history methods, and keeps the display in step with the trading session.
 * InitWindow starts a refresh timer once a trading account is loaded. At each tick
 * RefreshFromSession checks that the account is still the same, follows a pending transfer and
 * compares version counters with those last seen, so that lists and quota are redrawn only on a
 * change. SwitchDirection sets m_nDirection, which decides the inputs, requests and replies that
 * count. The window deletes itself after its last message, so it must be created with new.
 */
#include "DBankTransferCTP.h"

#include "CCtpTradeDataMgr.h"
#include "CComboUI.h"
#include "CCommonConfig.h"
#include "CEditUI.h"
#include "CListUI.h"
#include "COptionUI.h"
#include "CScrollBarUI.h"
#include "CaptionDrag.h"
#include "ColorConfig.h"
#include "DialogMessages.h"
#include "DlgMessageBox.h"
#include "FuturesInterface.h"
#include "OpenUrlInBrowser.h"
#include "ResLoadColor.h"
#include "ScrollBarStyles.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeMessages.h"
#include "TradeModule.h"

#include <windowsx.h>

namespace {

constexpr wchar_t kPasswordHint[] =
    L"请拨打客服热线000-000-0000联系客服，或使用Korvant期货APP（交易-全部-重置密码）重置资金密码";
constexpr DWORD kHotBorderColour = 0xFFFD6B3A;

// The trading account as the title shows it: the first and last two characters, a "*" for each one between;
// nothing at all for an account of four characters or fewer.
CString MaskAccount(const CString& account) {
    const int length = account.GetLength();
    // "12345678" becomes "12****78", and five characters get a single star. With four, the two
    // ends together would show the whole account.
    if (length <= 4) {
        return CString();
    }
    CString masked = account.Left(2);
    for (int i = 0; i < length - 4; ++i) {
        masked += L'*';
    }
    return masked + account.Right(2);
}

} // namespace

// The callbacks point to this object, so the manager must not keep them beyond its life; the
// destructor takes both off again.
DBankTransferCTP::DBankTransferCTP()
    : m_bankToFutureCallback(this, &DBankTransferCTP::OnBankToFutureReply, false),
      m_futureToBankCallback(this, &DBankTransferCTP::OnFutureToBankReply, false) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    manager->RegisterCallback(CTP_RSP_BANK_TO_FUTURE, m_bankToFutureCallback);
    manager->RegisterCallback(CTP_RSP_FUTURE_TO_BANK, m_futureToBankCallback);
}

DBankTransferCTP::~DBankTransferCTP() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    manager->UnregisterCallback(CTP_RSP_BANK_TO_FUTURE, m_bankToFutureCallback);
    manager->UnregisterCallback(CTP_RSP_FUTURE_TO_BANK, m_futureToBankCallback);
}

// The base class finishes first, since no member may be touched after the delete.
void DBankTransferCTP::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
}

// The resource path and instance are static in CPaintManagerUI and shared by the windows of the
// process. They are set before the base class's OnCreate, which loads the skin by them.
LRESULT DBankTransferCTP::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"resource\\");
    CPaintManagerUI::SetResourceInstance(::GetModuleHandleW(nullptr));
    return WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
}

void DBankTransferCTP::PreInitWindow() {
    // At 100 percent or less the paint manager keeps the scale it has.
    if (TerminalScalePercent() > 100) {
        m_PaintManager.SetDPIScale(TerminalScalePercent());
    }
}

CControlUI* DBankTransferCTP::Control(const wchar_t* name) const {
    return m_PaintManager.FindControl(name);
}

// Null both when no control has the name and when the control is not an edit, so callers test the
// result before use. Combo works the same way.
CEditUI* DBankTransferCTP::Edit(const wchar_t* name) const {
    CControlUI* control = Control(name);
    return control != nullptr ? static_cast<CEditUI*>(control->GetInterface(L"Edit")) : nullptr;
}

CComboUI* DBankTransferCTP::Combo(const wchar_t* name) const {
    CControlUI* control = Control(name);
    return control != nullptr ? static_cast<CComboUI*>(control->GetInterface(L"Combo")) : nullptr;
}

// A missing control, or one that is not an option, counts as not checked.
bool DBankTransferCTP::IsChecked(const wchar_t* name) const {
    CControlUI* control = Control(name);
    auto* option = control != nullptr ? static_cast<COptionUI*>(control->GetInterface(L"Option")) : nullptr;
    return option != nullptr && option->IsSelected();
}

void DBankTransferCTP::SetText(const wchar_t* name, const wchar_t* text) {
    if (CControlUI* control = Control(name)) {
        control->SetText(text);
    }
}

// Without a trading account in the session it stops halfway: the title, the bank data and the
// refresh timer come only after that test.
void DBankTransferCTP::InitWindow() {
    ApplySkin();
    if (CControlUI* layout = Control(L"HistoryTransferBtnLayout")) {
        layout->SetVisible(false);
    }
    for (const wchar_t* name : {L"y2q_yhmm", L"y2q_zjmm", L"y2q_zzje", L"q2y_yhmm", L"q2y_zjmm", L"q2y_zzje"}) {
        if (CEditUI* edit = Edit(name)) {
            edit->SetHotBorderColor(kHotBorderColour);
        }
    }
    // A balance the session still holds from an earlier window belongs to no query of this one.
    ClearBankBalance();
    CThostFtdcTradingAccountField account = {};
    if (!CCtpTradeDataMgr::GetInstance()->GetTradingAccount(account)) {
        return;
    }
    SetText(L"bank_transfer_account", L"银期转账(交易账号：" + MaskAccount(GbkToWide(account.AccountID)) + L")");
    // No border while the choosers are empty; FillBankCombos sets it to 1 once there are
    // registered accounts.
    SetDropBorder(0);
    LoadBankData();
    ::SetTimer(m_hWnd, kTimerRefresh, kRefreshMs, nullptr);
}

// Runs at start and again on each WM_SKIN_CHANGED, so it must be repeatable. Skin colour 2 is
// passed on as 2, every other value as 1.
void DBankTransferCTP::ApplySkin() {
    ResLoadColor::SetControlColor(ColorConfig::GetInstance()->GetClientSkinColor() == 2 ? 2 : 1, &m_PaintManager);
    const CDuiString vertical = MakeVScrollBarAttributes(true);
    // The default serves scroll bars created from now on. The transfer list's own bars may exist
    // already, so they are given their attributes directly below.
    m_PaintManager.AddDefaultAttributeList(L"VScrollBar", vertical);
    CControlUI* control = Control(L"bank_transfer_list");
    if (auto* list = control != nullptr ? static_cast<CListUI*>(control->GetInterface(L"List")) : nullptr) {
        if (CScrollBarUI* bar = list->GetVerticalScrollBar()) {
            bar->ApplyAttributeList(vertical);
        }
        if (CScrollBarUI* bar = list->GetHorizontalScrollBar()) {
            bar->ApplyAttributeList(MakeHScrollBarAttributes(true));
        }
    }
    // The skin's colours replaced the drop-downs' attributes, border included.
    SetDropBorder(m_nDropBorder);
}

// The size is remembered because ApplySkin has to put it back after a change of colours.
void DBankTransferCTP::SetDropBorder(int size) {
    m_nDropBorder = size;
    for (const wchar_t* name : {L"y2q_bankcombo", L"q2y_bankcombo"}) {
        if (CComboUI* combo = Combo(name)) {
            CDuiString attributes = combo->GetDropBoxAttributeList();
            // Appended at the end, because attributes are applied in order and the last bordersize
            // wins. Size 1 adds " bordersize='1'".
            attributes += L" bordersize='" + std::to_wstring(size) + L"'";
            combo->SetDropBoxAttributeList(attributes);
        }
    }
}

// Each message goes on to the base class after its handling here, whether or not a name matched.
void DBankTransferCTP::Notify(TNotifyUI& msg) {
    // A message without a sender gets an empty name, which matches none of the controls below.
    const CDuiString name = msg.pSender != nullptr ? msg.pSender->GetName() : CDuiString();
    if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        if (name == L"y2q_option" || name == L"q2y_option") {
            SwitchDirection(name == L"y2q_option" ? kBankToFuture : kFutureToBank);
        } else if (name == L"bank_transfer_cur_list") {
            ShowHistoryDateRow(false);
            ShowTodayTransfers();
        } else if (name == L"bank_transfer_history_list") {
            ShowHistoryDateRow(true);
            // Shows what the futures service already holds; new data comes with
            // WM_TERMINAL_TRANSFER_LIST.
            FillHistoryList(FUTURES::FuturesInterface::GetInstance()->GetFutureBankTransferList(), kPastMode);
        }
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        if (name == L"y2q_transButton" || name == L"q2y_transButton") {
            SubmitTransfer();
        } else if (name == L"y2q_cxyhye") {
            QueryBankBalance();
        } else if (name == L"trade_history_order_date_query") {
            QueryTransferHistory();
        } else if (name == L"bank_transfer_guide" || name == L"bank_transfer_guide_sub") {
            OpenUrlInBrowser::OpenQSInBrowser(CString(CCommonConfig::GetBankTransferGuide().c_str()));
        } else if (name == L"bank_transfer_forger" || name == L"bank_transfer_forger_sub") {
            ::PostMessageW(m_hWnd, WM_BANK_FORGOT_PASSWORD_HINT, 0, 0);
        }
    } else if (name == L"trade_history_order_date_from" || name == L"trade_history_order_date_to") {
        // Reached by any message of the two date controls other than a selection change or a
        // click, so the clamping must bear being called often.
        ClampPickedDate(msg.pSender);
    } else if (msg.sType == DUI_MSGTYPE_ITEMSELECT && name == L"y2q_bankcombo") {
        // Another bank: the balance shown was the last one's.
        ClearBankBalance();
    }
    WindowImplBase::Notify(msg);
}

void DBankTransferCTP::OnClick(TNotifyUI& msg) {
    if (msg.pSender != nullptr && msg.pSender->GetName() == L"bank_transfer_close") {
        ::PostMessageW(::GetParent(m_hWnd), WM_HOST_END_DIALOG, 0, 0);
    }
}

// The cases only break, so each message handled here still reaches the base class.
LRESULT DBankTransferCTP::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    switch (uMsg) {
    case WM_TIMER:
        OnTimer(uMsg, wParam, lParam, bHandled);
        break;
    case WM_BANK_FORGOT_PASSWORD_HINT:
        // Notify posts this message instead of opening the box itself, so the box opens after the
        // click's handling has returned.
        DlgMessageBox(m_hWnd, kPasswordHint, L"提示信息", 0, 0, L"", 70, false);
        break;
    case WM_SKIN_CHANGED:
        ApplySkin();
        break;
    case FUTURES::WM_TERMINAL_TRANSFER_LIST:
        // If the history tab is not selected the list is left alone, as Notify fills it when the
        // tab is chosen.
        if (wParam == FUTURES::kTransferListReady && IsChecked(L"bank_transfer_history_list")) {
            FillHistoryList(FUTURES::FuturesInterface::GetInstance()->GetFutureBankTransferList(), kPastMode);
        }
        break;
    default:
        break;
    }
    return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

void DBankTransferCTP::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
    switch (wParam) {
    case kTimerSignedBanks:
        ::KillTimer(m_hWnd, kTimerSignedBanks);
        bHandled = TRUE;
        break;
    case kTimerRefresh:
        RefreshFromSession();
        bHandled = TRUE;
        break;
    case kTimerTransferTimeout:
        OnTransferTimeout();
        bHandled = TRUE;
        break;
    default:
        break;
    }
}

// The GET_X_LPARAM macros keep the sign of the coordinates, which LOWORD and HIWORD would lose.
LRESULT DBankTransferCTP::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
    // The host has no caption of its own: the window's top band moves it.
    bHandled = DragHostFromCaption(*this, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, kCaptionHeight);
    return 0;
}

// The account check comes first: once the login belongs to another account, nothing below may show
// its data in this window.
void DBankTransferCTP::RefreshFromSession() {
    if (!KeepsItsAccount(L"交易账号已变更，请重新打开银期转账")) {
        return;
    }
    ComeBackWithTheLogin();
    FollowAskedTransfer();
    // Tried at each tick until both bank lists are in, then not again from here.
    if (!m_bBanksLoaded && FillBankCombos()) {
        m_bBanksLoaded = true;
    }
    RefreshBankBalance();
    const int serials = CCtpTradeDataMgr::GetInstance()->GetTransferSerialVersion();
    // The version is noted only when today's list is drawn. A change that arrives while the
    // history tab is open is therefore still seen after the user returns.
    if (IsChecked(L"bank_transfer_cur_list") && serials != m_nLastSerialVersion) {
        m_nLastSerialVersion = serials;
        ShowTodayTransfers();
    }
    const int account = CCtpTradeDataMgr::GetInstance()->GetAccountVersion();
    if (account != m_nLastAccountVersion) {
        m_nLastAccountVersion = account;
        RefreshWithdrawQuota();
    }
}

// Acts only on the step from not ready to ready. Raising the window at each tick would keep
// putting it over the others.
void DBankTransferCTP::ComeBackWithTheLogin() {
    const bool ready = CCtpTradeDataMgr::GetInstance()->IsSessionReady();
    if (ready && !m_bSessionReady) {
        // The frame went topmost when the login dialog showed, over the window it owns: the window comes back on top.
        ::SetWindowPos(::GetParent(m_hWnd), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    m_bSessionReady = ready;
}

// Shows two decimals, so 1234.5 reads "1234.50". If the session has no account data, the text
// stays as it is.
void DBankTransferCTP::RefreshWithdrawQuota() {
    CThostFtdcTradingAccountField account = {};
    if (CCtpTradeDataMgr::GetInstance()->GetTradingAccount(account)) {
        CString quota;
        quota.Format(L"%.2f", account.WithdrawQuota);
        SetText(L"q2y_kzje", quota);
    }
}

void DBankTransferCTP::SwitchDirection(int direction) {
    // Set before the rest, because OnDirectionChanged and the requests it makes go by it.
    m_nDirection = direction;
    if (CControlUI* line = Control(L"y2q_option_line")) {
        line->SetVisible(direction == kBankToFuture);
    }
    if (CControlUI* line = Control(L"q2y_option_line")) {
        line->SetVisible(direction == kFutureToBank);
    }
    // A chooser filled while its line was hidden could not select its first item then.
    CComboUI* chooser = Combo(direction == kBankToFuture ? L"y2q_bankcombo" : L"q2y_bankcombo");
    if (chooser != nullptr && chooser->GetCurSel() < 0 && chooser->GetCount() > 0) {
        chooser->SelectItem(0, false, false);
    }
    // Both directions are cleared, so no password stays behind in the inputs being hidden.
    ClearInputs({L"y2q_yhmm", L"y2q_zjmm", L"y2q_zzje", L"q2y_yhmm", L"q2y_zjmm", L"q2y_zzje"});
    if (direction == kFutureToBank) {
        ClearBankBalance();
    }
    OnDirectionChanged();
}

// Futures-to-bank needs only the quota the session holds. Bank-to-futures asks for the signed
// accounts at once if signed banks are already known; otherwise it asks for the bank list first,
// and OnBankListReply sends the signed-accounts request. Without a logged-in user that first step
// is left out.
void DBankTransferCTP::OnDirectionChanged() {
    FUTURES::FuturesInterface* futures = FUTURES::FuturesInterface::GetInstance();
    if (m_nDirection == kFutureToBank) {
        RefreshWithdrawQuota();
    } else if (!futures->GetSignedBanks().empty()) {
        // A new number replaces the last one, so switching back and forth leaves only the latest
        // request's reply to be acted on.
        m_nSignedBankRequest = futures->Request_FT30016(m_hWnd, FUTURES::MoxQYYHReq_FT30016{});
    } else if (TradeModule::User(nullptr) != nullptr) {
        m_nBankListRequest = futures->Request_FT30011(m_hWnd);
    }
}
