#include "CDlgFundLogon.h"
#include "CDlgFundLogonLook.h"

#include "CCommonConfig.h"
#include "CCtpTradeDataMgr.h"
#include "CDlgSettlementConfirm.h"
#include "CGlobalEnv.h"
#include "CNrvDialog.h"
#include "CPaletteAccess.h"
#include "CTradeLog.h"
#include "CTradeServerManager.h"
#include "ColorConfig.h"
#include "DPasswordModifyFirst.h"
#include "EditFonts.h"
#include "FuturesText.h"
#include "IDialogFactory.h"
#include "LOCK_DLG_PARAM.h"
#include "LogonInputCheck.h"
#include "LogonMessages.h"
#include "MonitorLog.h"
#include "OpenUrlInBrowser.h"
#include "ScopedHandle.h"
#include "ScopedPackager.h"
#include "SoftKeyboardPlace.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeCom.h"
#include "TradeControlMsg.h"
#include "TradeMessages.h"
#include "WipeSecret.h"
#include "resource.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace FundLogonLook;

namespace {
// The one login dialog of the process, for the soft keyboard's callback.
CDlgFundLogon* g_pLogonDialog = nullptr;

CString WindowText(const CWnd& wnd) {
    CString text;
    if (wnd.GetSafeHwnd() != nullptr) {
        wnd.GetWindowText(text);
    }
    return text;
}

// The window timers of the road's timers, in the order of LogonTimer.
constexpr UINT_PTR kTimerIds[] = {CDlgFundLogon::TIMER_LOGON_PROGRESS, CDlgFundLogon::TIMER_LOGON_TIMEOUT,
                                  CDlgFundLogon::TIMER_SETTLEMENT_WATCH};

UINT_PTR TimerId(LogonTimer timer) {
    return kTimerIds[static_cast<size_t>(timer)];
}

// The broker's page in the user's browser, maximised; nothing when the broker gives no web address.
void OpenBrokerPage(CTradeServerManager::BrokerPage page) {
    const std::wstring url = CTradeServerManager::GetInstance()->GetBrokerPage(page);
    OpenUrlInBrowser::OpenQSInBrowser(CString(url.c_str()), SW_SHOWMAXIMIZED);
}

} // namespace

void CDlgFundLogon::OnSoftKeyInput(int kind, CString text) {
    if (g_pLogonDialog == nullptr || g_pLogonDialog->GetSafeHwnd() == nullptr) {
        return;
    }
    CEditCtrl& edit = g_pLogonDialog->m_editPassword;
    CString current = WindowText(edit);
    if (current.CompareNoCase(kPasswordDefault) == 0) {
        current.Empty();
    }
    if (kind == 0) {
        current += text;
        edit.SetWindowText(current);
    } else if (kind == 1) {
        if (!current.IsEmpty()) {
            current = current.Left(current.GetLength() - 1);
            edit.SetWindowText(current);
        }
    } else if (kind == 2) {
        g_pLogonDialog->PostMessage(WM_LOGON_SUBMIT);
    }
    WipeSecret(current);
    WipeSecret(text);
}

BEGIN_MESSAGE_MAP(CDlgFundLogon, CDialogBase)
ON_BN_CLICKED(IDC_LOGON_SUBMIT, &CDlgFundLogon::OnLogon)
ON_BN_CLICKED(IDC_DIALOG_CLOSE, &CDlgFundLogon::OnCloseButton)
ON_BN_CLICKED(IDC_LOGON_REFRESH_CODE, &CDlgFundLogon::OnRefreshCode)
ON_BN_CLICKED(IDC_LOGON_SOFT_KEYBOARD, &CDlgFundLogon::OnSoftKeyboard)
ON_BN_CLICKED(IDC_LOGON_RISK_DISCLOSURE, &CDlgFundLogon::OnRiskDisclosure)
ON_BN_CLICKED(IDC_LOGON_FORGOT_ACCOUNT, &CDlgFundLogon::OnForgotAccount)
ON_BN_CLICKED(IDC_LOGON_OPEN_ACCOUNT, &CDlgFundLogon::OnOpenAccount)
ON_BN_CLICKED(IDC_LOGON_FORGOT_PASSWORD, &CDlgFundLogon::OnForgotPassword)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_NCHITTEST()
ON_WM_NCMOUSEMOVE()
ON_WM_NCLBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSELEAVE()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_MOVE()
ON_MESSAGE(WM_PRINTCLIENT, &CDlgFundLogon::OnPrintClient)
ON_MESSAGE(WM_NCMOUSELEAVE, &CDlgFundLogon::OnNcMouseLeave)
ON_MESSAGE(WM_TC_BUTTON_CLICK, &CDlgFundLogon::OnButtonClick)
ON_MESSAGE(WM_LOGON_SUBMIT, &CDlgFundLogon::OnLogonSubmit)
ON_MESSAGE(WM_LOGON_END, &CDlgFundLogon::OnLogonEnd)
ON_MESSAGE(WM_LOGON_RESET, &CDlgFundLogon::OnLogonReset)
ON_MESSAGE(WM_LOGON_PROGRESS, &CDlgFundLogon::OnLogonProgress)
ON_MESSAGE(WM_LOGON_SETTLEMENT, &CDlgFundLogon::OnLogonSettlement)
ON_MESSAGE(WM_SWITCH_FRONT, &CDlgFundLogon::OnSwitchFront)
ON_MESSAGE(WM_LOGON_NEED_VERIFY, &CDlgFundLogon::OnNeedVerify)
ON_MESSAGE(WM_LOGON_FIRST_PASSWORD, &CDlgFundLogon::OnFirstPassword)
ON_MESSAGE(WM_TRADE_SHOW_ERROR, &CDlgFundLogon::OnShowError)
ON_MESSAGE(WM_LOGON_FRONT_LOST, &CDlgFundLogon::OnFrontLost)
ON_MESSAGE(WM_ACCOUNT_TAB, &CDlgFundLogon::OnAccountTab)
ON_MESSAGE(WM_ACCOUNT_SELECTED, &CDlgFundLogon::OnAccountSelected)
ON_MESSAGE(WM_ACCOUNT_DELETED, &CDlgFundLogon::OnDeleteAccount)
ON_MESSAGE(WM_ACCOUNT_SPACE, &CDlgFundLogon::OnAccountSpace)
END_MESSAGE_MAP()

CDlgFundLogon::CDlgFundLogon(CWnd* pParent)
    : CDialogBase(IDD_FUND_LOGON, pParent), m_pParent(pParent), m_historyFile(AccountHistoryFile::DefaultPath()),
      m_accountBox(this) {
    g_pLogonDialog = this;
    CTradeServerManager* servers = CTradeServerManager::GetInstance();
    servers->ResetSkeletonMD5ServerAddrParam();
    servers->CheckSkeletonMD5UpdateInfo();
}

CDlgFundLogon::~CDlgFundLogon() {
    // The children still paint with the brush while the window closes.
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
    if (g_pLogonDialog == this) {
        g_pLogonDialog = nullptr;
    }
    for (HICON icon : {m_hIconSmall, m_hIconLarge}) {
        if (icon != nullptr) {
            ::DestroyIcon(icon);
        }
    }
}

CRect CDlgFundLogon::ScaledRect(int x, int y, int cx, int cy) const {
    return CRect(Scale(x), Scale(y), Scale(x) + Scale(cx), Scale(y) + Scale(cy));
}

CRect CDlgFundLogon::ScaledBounds(int left, int top, int right, int bottom) const {
    return CRect(Scale(left), Scale(top), Scale(right), Scale(bottom));
}

void CDlgFundLogon::Place(CWnd& wnd, int x, int y, int cx, int cy) {
    const CRect rect = ScaledRect(x, y, cx, cy);
    wnd.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CDlgFundLogon::IsWhiteSkin() const {
    return ColorConfig::GetInstance()->GetClientSkinColor() == 2;
}

COLORREF CDlgFundLogon::BackColour() const {
    return IsWhiteSkin() ? kWhite : CPaletteAccess::Colour(L"FrameBk", RGB(0x19, 0x19, 0x19));
}

SkinColours CDlgFundLogon::Colours() const {
    if (IsWhiteSkin()) {
        return {kWhite,
                RGB(0xF6, 0xF6, 0xF6),
                RGB(0x33, 0x33, 0x33),
                RGB(0x66, 0x66, 0x66),
                RGB(0x66, 0x66, 0x66),
                RGB(0xD3, 0xD7, 0xDF)};
    }
    const COLORREF text = CPaletteAccess::Colour(L"CommonText", 0xB6AEAB);
    return {BackColour(),         CPaletteAccess::Colour(L"Popup.TitleBk.Gray", 0x2B2B2B), text, kStaticText, text,
            RGB(0x3A, 0x3F, 0x47)};
}

BOOL CDlgFundLogon::SetParam(IUnknown* pParam) {
    if (auto* box = CPackager<bool>::FromUnknown(pParam)) {
        m_bCentre = box->GetData();
        return TRUE;
    }
    return FALSE;
}

INT_PTR CDlgFundLogon::DoModal() {
    const ScopedHandle mutex(::CreateMutexW(nullptr, FALSE, L"FCC30528-F48A-4C9D-93E7-62EE4F44AB1E"));
    if (mutex.Get() == nullptr || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        return 0;
    }
    CDialogBase::DoModal();
    return m_endResult;
}

void CDlgFundLogon::DoDataExchange(CDataExchange* pDX) {
    CDialogBase::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOGON_SUBMIT, m_btnLogon);
    DDX_Control(pDX, IDC_LOGON_OPEN_ACCOUNT, m_btnOpenAccount);
    DDX_Control(pDX, IDC_LOGON_REFRESH_CODE, m_btnRefreshCode);
    DDX_Control(pDX, IDC_LOGON_FORGOT_ACCOUNT, m_btnForgotAccount);
    DDX_Control(pDX, IDC_LOGON_FORGOT_PASSWORD, m_btnForgotPassword);
    DDX_Control(pDX, IDC_LOGON_RISK_DISCLOSURE, m_btnRisk);
    DDX_Control(pDX, IDC_DIALOG_CLOSE, m_btnClose);
    DDX_Control(pDX, IDC_LOGON_SOFT_KEYBOARD, m_btnKeyboard);
    DDX_Control(pDX, IDC_LOGON_REMEMBER_ACCOUNT, m_chkRemember);
    DDX_Control(pDX, IDC_LOGON_HIDE_ACCOUNT, m_chkHide);
    DDX_Control(pDX, IDC_LOGON_AGREE, m_chkAgree);
}

void CDlgFundLogon::LoadPalette() {
    m_fontTitle = CPaletteAccess::Font(L"CommonFont.TradeTitle");
    m_fontText = CPaletteAccess::Font(L"CommonFont.ChineseCharacters");
    m_fontCaption = CPaletteAccess::Font(L"CommonFont.CaptionMenu");
    m_imgBackground = CPaletteAccess::Image(L"Fund.Background");
    m_imgLock = CPaletteAccess::Image(L"Fund.Lock");
    m_imgServer = CPaletteAccess::Image(L"Fund.Server");
    m_imgArrowRight = CPaletteAccess::Image(L"Common.ArrowRight");
}

void CDlgFundLogon::CreateEdits() {
    CreateEditFont(m_passwordFont, L"宋体", Scale(14));
    CreateEditFont(m_editFont, EditTextFace(), Scale(14));
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    m_editPassword.Create(style, ScaledRect(198, 227, 282, kEditHeight), this, IDC_LOGON_PASSWORD);
    m_editPassword.m_bSelectAllOnFocus = TRUE;
    m_editPassword.SetDefaultText(kPasswordDefault);
    m_editPassword.SetDefaultTextFont(m_fontText);
    m_editPassword.SetTextFont(m_editFont);
    m_editPassword.SetPasswordFont(m_passwordFont);
    m_editPassword.SetPasswordChar(kBullet);
    m_editPassword.SetMsgInterface(this);

    m_editCode.Create(style, ScaledRect(200, 269, 175, kEditHeight), this, IDC_LOGON_VERIFY_CODE);
    m_editCode.m_bSelectAllOnFocus = TRUE;
    m_editCode.m_nMaxChars = 4;
    m_editCode.SetDefaultText(kCodeDefault);
    m_editCode.SetDefaultTextFont(m_fontText);
    m_editCode.SetTextFont(m_editFont);
    m_editCode.ShowWindow(SW_HIDE);
}

BOOL CDlgFundLogon::OnInitDialog() {
    CDialogBase::OnInitDialog();
    SetWindowText(L"CTP交易登录");
    m_scale = TerminalScalePercent();
    SetWindowPos(nullptr, 0, 0, Scale(kWidth), Scale(kHeight), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const SkinColours colours = Colours();
    const COLORREF back = colours.back;
    m_backBrush.Reset(::CreateSolidBrush(back));

    m_chkRemember.SetWindowText(L"记住账号");
    m_chkHide.SetWindowText(L"隐藏账号");
    m_chkAgree.SetWindowText(L"同意");
    m_chkAgree.SetCheck(TRUE);
    LoadPalette();

    m_btnLogon.SetTextFont(m_fontCaption);
    ApplyLogonButtonLook();
    m_btnOpenAccount.SetTextFont(m_fontCaption);
    m_btnOpenAccount.SetBkColors(back, back, back, TC_NO_COLOR);
    m_btnOpenAccount.SetTextColors(kAccent, kAccentHot, kOpenAccountPressed, TC_NO_COLOR);
    m_btnOpenAccount.SetFrameColors(kAccent, kAccentHot, kOpenAccountPressed, TC_NO_COLOR);
    for (CExButton* link : {&m_btnRefreshCode, &m_btnForgotAccount, &m_btnForgotPassword, &m_btnRisk}) {
        link->SetTextFont(m_fontText);
        link->SetBkColors(back, back, back, TC_NO_COLOR);
        link->SetTextColors(kLink, kLinkHot, kLinkPressed, TC_NO_COLOR);
    }
    for (CSelectButton* box : {&m_chkRemember, &m_chkHide, &m_chkAgree}) {
        box->SetTextFont(m_fontText);
        box->SetTextColor(colours.caption);
        box->SetBoxColor(back);
        box->SetScale(m_scale);
    }
    m_btnClose.SetImage(L"Fund.Close", 14, 3);
    m_btnClose.SetScale(m_scale);
    m_btnKeyboard.SetImage(L"Fund.KeyBoard", 14, 3);
    m_btnKeyboard.SetScale(m_scale);

    Place(m_btnClose, kWidth - 22, 8, 14, 14);
    m_accountBox.SetScale(m_scale);
    m_accountBox.SetTextInset(32);
    m_accountBox.SetIconInset(kBoxInset);
    m_accountBox.SetBkColor(back);
    m_accountBox.SetTextColor(colours.strong);
    if (m_accountBox.Create(IDD_FUND_ACCOUNT_BOX, this)) {
        const CRect box = ScaledRect(kBoxX, kBoxY, kBoxWidth, kBoxHeight);
        m_accountBox.SetWindowPos(nullptr, box.left, box.top, box.Width(), box.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_accountBox.SetBorderColor(colours.line);
        if (!IsWhiteSkin()) {
            // The drop-down continues the open box, so it takes the dialog's background.
            m_accountBox.SetListColors(back, colours.strong,
                                       CPaletteAccess::Colour(L"Keyboard.SuggestList.BkHover", RGB(0x2A, 0x30, 0x3A)),
                                       colours.line);
        }
    }
    Place(m_btnOpenAccount, 494, 187, 70, 31);

    m_x0 = kBoxX + kBoxInset;
    m_x1 = kBoxX + kBoxWidth - kBoxInset + 1;

    CreateEdits();
    m_passwordLineY = 227 + kEditHeight + 1;
    Place(m_btnKeyboard, 494, m_passwordLineY - 14 - 6 - 1, 14, 14);
    m_btnRefreshCode.ShowWindow(SW_HIDE);

    MoveMiddleRow(m_passwordLineY + 10 + 1);

    Place(m_btnLogon, m_x0, kLogonY, 306, 35);
    Place(m_chkAgree, m_x0, kLogonY - 10 - 18, 44, 18);
    Place(m_btnRisk, 222, kLogonY - 10 - 18, 113, 18);

    m_tabOrder = {m_accountBox.GetEdit(), &m_editPassword};
    m_tabOrder.erase(std::remove(m_tabOrder.begin(), m_tabOrder.end(), nullptr), m_tabOrder.end());

    LoadAccountHistory();

    CEditCtrl* accountEdit = m_accountBox.GetEdit();
    if (accountEdit != nullptr && m_accountBox.GetAccountText().IsEmpty()) {
        accountEdit->SetFocus();
    } else {
        m_editPassword.SetFocus();
    }
    UpdateData(FALSE);

    LoadWindowIcon();
    if (m_bCentre) {
        CenterWindow(CWnd::GetDesktopWindow());
    }
    ShowServerName(CCtpTradeDataMgr::GetInstance()->GetServerIndex());
    UpdateServerAreas();
    return FALSE;
}

void CDlgFundLogon::LoadWindowIcon() {
    CString file;
    file.Format(L"\\res\\%s", L"korv.ico");
    const CString path = FUTURES::GetTradePath() + file;
    m_hIconSmall = static_cast<HICON>(::LoadImageW(nullptr, path, IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                   ::GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE));
    m_hIconLarge = static_cast<HICON>(::LoadImageW(nullptr, path, IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                                   ::GetSystemMetrics(SM_CYICON), LR_LOADFROMFILE));
    if (m_hIconSmall != nullptr) {
        SetIcon(m_hIconSmall, FALSE);
    }
    if (m_hIconLarge != nullptr) {
        SetIcon(m_hIconLarge, TRUE);
    }
}

void CDlgFundLogon::ShowServerName(int index) {
    std::vector<SERVER_HOST_INFO> servers;
    if (CTradeServerManager::GetInstance()->GetTcpServerList(1, servers) && index >= 0 &&
        index < static_cast<int>(servers.size())) {
        m_serverName = servers[static_cast<size_t>(index)].name.c_str();
    }
    Invalidate(FALSE);
}

// Keys ----------------------------------------------------------------------------------------------------------

BOOL CDlgFundLogon::PreTranslateMessage(MSG* pMsg) {
    // Keys of the windows this dialog owns (the password window, message boxes) pass by on their way up: they are
    // not the form's.
    const bool ours = pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd);
    // Esc must not end the program while a login runs.
    if (ours && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_road.IsLoggingIn()) {
        return TRUE;
    }
    // Tab stays among the form's inputs: the dialog's other tab stops are small image buttons and links that show
    // no focus, and Space on one of them (the close button) would end the program.
    if (ours && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
        MoveTabFocus(::GetKeyState(VK_SHIFT) >= 0);
        return TRUE;
    }
    return CDialogBase::PreTranslateMessage(pMsg);
}

void CDlgFundLogon::MoveTabFocus(bool forward) {
    std::vector<CWnd*> inputs = m_tabOrder;
    if (m_editCode.GetSafeHwnd() != nullptr) {
        inputs.push_back(&m_editCode);
    }
    inputs.erase(std::remove_if(inputs.begin(), inputs.end(),
                                [](CWnd* input) { return !input->IsWindowVisible() || !input->IsWindowEnabled(); }),
                 inputs.end());
    if (inputs.empty()) {
        return;
    }
    const HWND focus = ::GetFocus();
    const auto current =
        std::find_if(inputs.begin(), inputs.end(), [focus](CWnd* input) { return input->GetSafeHwnd() == focus; });
    const size_t count = inputs.size();
    size_t next = forward ? 0 : count - 1;
    if (current != inputs.end()) {
        const size_t at = static_cast<size_t>(current - inputs.begin());
        next = forward ? (at + 1) % count : (at + count - 1) % count;
    }
    inputs[next]->SetFocus();
}

bool CDlgFundLogon::OnEditCtrlReturn(CEditCtrl* pEdit) {
    if (pEdit == &m_editPassword && m_editCode.GetSafeHwnd() != nullptr && m_editCode.IsWindowVisible()) {
        m_editCode.SetFocus();
        return true;
    }
    return false;
}

// Enter moves along the tab order; on its last entry, or outside it, it is the login click.
void CDlgFundLogon::OnOK() {
    const HWND focus = ::GetFocus();
    for (size_t i = 0; i < m_tabOrder.size(); ++i) {
        if (m_tabOrder[i]->GetSafeHwnd() == focus) {
            if (i + 1 < m_tabOrder.size()) {
                m_tabOrder[i + 1]->SetFocus();
                return;
            }
            break;
        }
    }
    OnLogon();
}

void CDlgFundLogon::OnCancel() {
    CloseAndQuit();
}

void CDlgFundLogon::OnCloseButton() {
    CloseAndQuit();
}

// Closing the login dialog ends the program: the frame gets WM_CLOSE.
void CDlgFundLogon::CloseAndQuit() {
    m_endResult = 0;
    if (m_pParent != nullptr) {
        m_pParent->PostMessage(WM_CLOSE);
    }
    CDialogBase::OnOK();
}

LRESULT CDlgFundLogon::OnButtonClick(WPARAM wParam, LPARAM) {
    // The close button's click comes as WM_COMMAND as well; it is handled there, once.
    if (wParam == IDC_LOGON_HIDE_ACCOUNT) {
        OnHideToggle();
    }
    return 0;
}

BOOL CDlgFundLogon::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && (header->code == EDITCTRL_NOTIFY_SETFOCUS || header->code == EDITCTRL_NOTIFY_KILLFOCUS)) {
        if (header->hwndFrom == m_editPassword.GetSafeHwnd()) {
            InvalidateEditStrip(m_passwordLineY);
        } else if (header->hwndFrom == m_editCode.GetSafeHwnd()) {
            InvalidateEditStrip(m_codeLineY);
        }
    }
    return CDialogBase::OnNotify(wParam, lParam, pResult);
}

// The login click ----------------------------------------------------------------------------------------------

void CDlgFundLogon::ShowPrompt(const wchar_t* text) {
    PromptBox(m_hWnd, text, PromptButtons::Ok, 2);
}

std::string CDlgFundLogon::TypedPasswordGbk() const {
    CString typed = WindowText(m_editPassword);
    std::string password = WideToGbk(typed.GetString());
    WipeSecret(typed);
    return password;
}

bool CDlgFundLogon::CheckLogonInput() {
    CString password = WindowText(m_editPassword);
    const CString code = WindowText(m_editCode);
    const LogonInput input{m_account.GetString(), password.GetString(), m_road.IsCodeRowShown(), code.GetString(),
                           m_verifyCode.GetString()};
    const LogonInputResult result = CheckLogonInputs(input);
    WipeSecret(password);
    if (result.message == nullptr) {
        return true;
    }
    ShowPrompt(result.message);
    if (result.fault == LogonInputFault::WrongCode) {
        RefreshVerifyCode();
        m_editCode.SetFocus();
    }
    return false;
}

LRESULT CDlgFundLogon::OnLogonSubmit(WPARAM, LPARAM) {
    // The keyboard floats on its own: its "确定" must not reach a dialog that is hidden behind the trading window or
    // held by one of its modal dialogs.
    if (IsWindowVisible() && IsWindowEnabled()) {
        OnLogon();
    }
    return 0;
}

void CDlgFundLogon::OnLogon() {
    // A click that arrives while the risk agreement or a message box of this click runs must not start a second
    // login.
    if (m_bInLogonClick) {
        return;
    }
    m_bInLogonClick = true;
    RunLogonClick();
    m_bInLogonClick = false;
}

void CDlgFundLogon::RunLogonClick() {
    MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.login");
    if (!m_road.Click()) {
        UpdateData(FALSE);
        return;
    }
    CTradeLog::TradeLog(L"[TradeLogon]logon.");
    CString maintainFlag;
    CString maintainText;
    CTradeServerManager::GetInstance()->GetFuturesMaintainInfo(maintainFlag, maintainText);
    if (maintainFlag == L"1") {
        ShowPrompt(maintainText.GetString());
        return;
    }
    UpdateData(TRUE);
    // A masked entry chosen from the list leaves the account as the history gave it.
    if (m_accountBox.GetEdit() != nullptr) {
        const CString text = m_accountBox.GetAccountText();
        if (text.Find(L'*') < 0) {
            m_account = text;
        }
    }
    if (!CheckLogonInput()) {
        return;
    }
    if (CTradeServerManager::GetInstance()->m_bNeedRiskAgreement && !CCommonConfig::IsConfirmRiskByUser()) {
        MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.softAgreement");
        if (IDialogFactory* factory = TerminalDialogFactory()) {
            const ScopedResourceModule resources(kCommonDialogModule);
            factory->Close(DLG_RISK_AGREEMENT, 0);
            if (CNrvDialog* agreement = factory->Create(DLG_RISK_AGREEMENT, m_hWnd, 0)) {
                agreement->DoModal();
            }
        }
        // "同意" shows the answer just given, not the agreement the dialog started with.
        const bool agreed = CCommonConfig::IsConfirmRiskByUser();
        m_chkAgree.SetCheck(agreed ? TRUE : FALSE);
        if (!agreed) {
            return;
        }
    }
    CloseSoftKeyboard();
    m_road.Start();
    SaveAccountHistory();
    UpdateData(FALSE);
}

bool CDlgFundLogon::StartSession() {
    std::string password = TypedPasswordGbk();
    const bool started = CCtpTradeDataMgr::GetInstance()->StartLogin(WideToGbk(m_account.GetString()), password);
    WipeSecret(password);
    return started;
}

void CDlgFundLogon::ReconnectSession() {
    CCtpTradeDataMgr::GetInstance()->ConnectTrade();
}

void CDlgFundLogon::CancelSession() {
    CCtpTradeDataMgr::GetInstance()->CancelLogin();
}

void CDlgFundLogon::EndSession() {
    CCtpTradeDataMgr::GetInstance()->Logout();
}

void CDlgFundLogon::ApplyLogonButtonLook() {
    if (m_road.IsLoggingIn()) {
        const COLORREF back = BackColour();
        m_btnLogon.SetBkColors(back, back, back, back);
        m_btnLogon.SetTextColors(kAccent, kAccentHot, kAccentPressed, kAccent);
        m_btnLogon.SetFrameColors(kAccent, kAccentHot, kAccentPressed, kAccent);
    } else {
        m_btnLogon.SetBkColors(kAccent, kAccentHot, kAccentPressed, kAccent);
        m_btnLogon.SetTextColors(kWhite, kWhite, kWhite, kWhite);
        m_btnLogon.SetFrameColors(kAccent, kAccentHot, kAccentPressed, kAccent);
    }
    m_btnLogon.Invalidate(FALSE);
}

void CDlgFundLogon::SetLogonState(bool idle) {
    if (idle) {
        m_road.GoIdle();
    } else {
        m_road.GoLoggingIn();
    }
}

void CDlgFundLogon::ShowLogonState() {
    m_btnLogon.SetWindowText(m_road.ButtonText());
    ApplyLogonButtonLook();
    EnableInputs(m_road.InputsEnabled());
}

void CDlgFundLogon::StartTimer(LogonTimer timer, unsigned ms) {
    SetTimer(TimerId(timer), ms);
}

void CDlgFundLogon::StopTimer(LogonTimer timer) {
    KillTimer(TimerId(timer));
}

void CDlgFundLogon::EnableInputs(bool enable) {
    if (!enable && !AnyServerState(0)) {
        // A hot server line would still look clickable.
        SetServerStates(0);
        InvalidateServerStrip();
    }
    CWnd* inputs[] = {&m_editPassword, &m_btnOpenAccount,     &m_btnClose,         &m_chkRemember,
                      &m_chkHide,      &m_chkAgree,           &m_btnForgotAccount, &m_btnForgotPassword,
                      &m_btnRisk,      &m_btnKeyboard,        &m_editCode,         &m_btnRefreshCode,
                      &m_accountBox,   m_accountBox.GetEdit()};
    for (CWnd* input : inputs) {
        if (input != nullptr && input->GetSafeHwnd() != nullptr) {
            input->EnableWindow(enable ? TRUE : FALSE);
        }
    }
}

void CDlgFundLogon::RefreshVerifyCode() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const int a = std::rand() % 10;
    const int b = std::rand() % 10;
    const int c = std::rand() % 10;
    const int d = std::rand() % 10;
    m_verifyCode.Format(L"%d%d%d%d", a, b, c, d);
    if (m_editCode.GetSafeHwnd() != nullptr) {
        m_editCode.SetWindowText(L"");
    }
    Invalidate(FALSE);
}

void CDlgFundLogon::OnRefreshCode() {
    RefreshVerifyCode();
}

void CDlgFundLogon::MoveMiddleRow(int y) {
    Place(m_chkRemember, m_x0, y, 85, 18);
    Place(m_chkHide, m_x0 + 86, y, 85, 18);
    Place(m_btnForgotAccount, 358, y, 60, 18);
    Place(m_btnForgotPassword, 425, y, 60, 18);
    m_separatorX = 358 + 60;
    m_separatorY = y + 4;
}

void CDlgFundLogon::ShowVerifyRow() {
    const int codeY = m_passwordLineY + 9 + 1;
    Place(m_editCode, 200, codeY, 175, kEditHeight);
    m_editCode.ShowWindow(SW_SHOW);
    m_codeLineY = codeY + kEditHeight + 1;
    Place(m_btnRefreshCode, 444, m_codeLineY - 18 - 8, 36, 18);
    m_btnRefreshCode.ShowWindow(SW_SHOW);
    MoveMiddleRow(m_codeLineY + 10 + 1);
    // The moved controls repaint too: what the move copied along is not always what they show.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CDlgFundLogon::OnSoftKeyboard() {
    MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.keyboard");
    const ScopedResourceModule resources(kCommonDialogModule);
    IDialogFactory* factory = TerminalDialogFactory();
    CNrvDialog* keyboard = factory != nullptr ? factory->CreateDialogObject(DLG_SOFT_KEYBOARD, 0, 0) : nullptr;
    if (keyboard == nullptr) {
        return;
    }
    HangSoftKeyboard(*keyboard);
    if (keyboard->GetSafeHwnd() != nullptr) {
        keyboard->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

void CDlgFundLogon::HangSoftKeyboard(CNrvDialog& keyboard) const {
    const POINT corner = SoftKeyboardCorner(keyboard);
    LOCK_DLG_PARAM param;
    param.x = corner.x;
    param.y = corner.y;
    param.callback = &CDlgFundLogon::OnSoftKeyInput;
    param.nShuffleDigits = 0;
    param.nKind = 2;
    const ScopedPackager<LOCK_DLG_PARAM> box(param);
    keyboard.SetParam(box.Get());
}

POINT CDlgFundLogon::SoftKeyboardCorner(const CNrvDialog& keyboard) const {
    CRect board;
    if (keyboard.GetSafeHwnd() != nullptr) {
        keyboard.GetWindowRect(&board);
    }
    CRect self;
    GetWindowRect(&self);
    CRect button;
    m_btnKeyboard.GetWindowRect(&button);
    CRect password;
    m_editPassword.GetWindowRect(&password);
    CRect bar = ProgressBarRect();
    ClientToScreen(&bar);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    SoftKeyboardRoom room{};
    room.work = monitor.rcWork;
    room.board = SIZE{board.Width(), board.Height()};
    // From the password row down to the login button and the bar under it: what the user types and clicks.
    room.form = RECT{self.left + Scale(m_x0), password.top, button.right, bar.bottom};
    room.beside = POINT{button.left + Scale(33), self.top + Scale(m_passwordLineY)};
    // Placed elsewhere, it keeps from the form the distance it keeps from its button there.
    room.gap = room.beside.x - button.right;
    return PlaceSoftKeyboard(room);
}

void CDlgFundLogon::OnMove(int x, int y) {
    CDialogBase::OnMove(x, y);
    // The keyboard goes along with the dragged dialog, so that the form never comes to lie under it.
    IDialogFactory* factory = TerminalDialogFactory();
    if (factory == nullptr || !factory->IsOpen(DLG_SOFT_KEYBOARD, 0)) {
        return;
    }
    CNrvDialog* keyboard = factory->CreateDialogObject(DLG_SOFT_KEYBOARD, 0, 0);
    if (keyboard != nullptr && keyboard->IsWindowVisible()) {
        HangSoftKeyboard(*keyboard);
    }
}

void CDlgFundLogon::OnForgotAccount() {
    const ScopedResourceModule resources(L"TradeControl.dll");
    IDialogFactory* factory = TerminalDialogFactory();
    if (factory == nullptr || factory->IsOpen(DLG_FORGOT_ACCOUNT, 0)) {
        return;
    }
    factory->Close(DLG_FORGOT_ACCOUNT, 0);
    // Owned by the login dialog, so that it shows in front of it.
    if (CNrvDialog* dialog = factory->Create(DLG_FORGOT_ACCOUNT, m_hWnd, 0)) {
        dialog->DoModal();
    }
}

void CDlgFundLogon::OnOpenAccount() {
    MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.account");
    OpenBrokerPage(CTradeServerManager::BrokerPage::OpenAccount);
}

void CDlgFundLogon::OnForgotPassword() {
    MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.forgotpassword");
    OpenBrokerPage(CTradeServerManager::BrokerPage::ForgotPassword);
}

void CDlgFundLogon::OnRiskDisclosure() {
    RECT workArea{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const int width = std::min(TerminalScale(840), static_cast<int>(workArea.right - workArea.left));
    const int height = std::min(TerminalScale(631), static_cast<int>(workArea.bottom - workArea.top));
    const std::wstring url =
        CTradeServerManager::GetInstance()->GetBrokerPage(CTradeServerManager::BrokerPage::RiskDisclosure);
    TradeCom::OpenWebModalDialog(L"电子交易风险揭示书", CString(url.c_str()), width, height, 1, 0, 0, 0, 2, nullptr);
}

// Timers and session messages -------------------------------------------------------------------------------------

void CDlgFundLogon::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == TIMER_SETTLEMENT_WATCH) {
        CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
        const bool queried = manager->IsConfirmQueried();
        const bool confirmed = manager->IsSettlementConfirmed();
        const bool ready = manager->IsSettlementTextReady();
        m_road.SettlementWatchTick(queried, confirmed, ready);
    } else if (nIDEvent == TIMER_LOGON_TIMEOUT) {
        m_road.TimeoutTick();
    } else if (nIDEvent == TIMER_LOGON_PROGRESS) {
        m_road.ProgressTick(ProgressBarRect().Width());
    } else {
        CDialogBase::OnTimer(nIDEvent);
    }
}

void CDlgFundLogon::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialogBase::OnShowWindow(bShow, nStatus);
    if (bShow) {
        SetLogonState(true);
        if (m_pParent != nullptr) {
            m_pParent->PostMessage(WM_HIDE_MAINFRAME);
        }
    } else {
        m_road.Hidden();
        CloseSoftKeyboard();
    }
}

void CDlgFundLogon::CloseSoftKeyboard() {
    IDialogFactory* factory = TerminalDialogFactory();
    if (factory != nullptr && factory->IsOpen(DLG_SOFT_KEYBOARD, 0)) {
        factory->Close(DLG_SOFT_KEYBOARD, 0);
    }
}

LRESULT CDlgFundLogon::OnLogonEnd(WPARAM, LPARAM) {
    CTradeLog::TradeLog(L"[TradeLogon]Quit Dialog.");
    m_endResult = 0;
    CDialogBase::OnOK();
    return 0;
}

LRESULT CDlgFundLogon::OnFrontLost(WPARAM wParam, LPARAM) {
    m_road.FrontLost(wParam != 0);
    return 0;
}

void CDlgFundLogon::TellSettlementPage(PageNotice notice) {
    if (m_pSettlement != nullptr) {
        m_pSettlement->PostMessage(notice == PageNotice::Close ? WM_SETTLEMENT_CLOSE : WM_SETTLEMENT_FRONT_LOST);
    }
}

LRESULT CDlgFundLogon::OnLogonReset(WPARAM, LPARAM) {
    m_road.Reset();
    m_editPassword.SetWindowText(L"");
    return 0;
}

LRESULT CDlgFundLogon::OnLogonProgress(WPARAM wParam, LPARAM lParam) {
    if (wParam != LOGON_PROGRESS_KEY || lParam == 0) {
        return 1;
    }
    const auto* info = reinterpret_cast<const LogonProgressInfo*>(lParam);
    m_road.Progress(info->stage, info->text);
    return 1;
}

void CDlgFundLogon::RequestSettlementPage() {
    PostMessage(WM_LOGON_SETTLEMENT);
}

LRESULT CDlgFundLogon::OnLogonSettlement(WPARAM, LPARAM) {
    m_road.SettlementDue();
    UpdateData(FALSE);
    return 0;
}

SettlementEnd CDlgFundLogon::RunSettlementPage() {
    CDlgSettlementConfirm dialog;
    m_pSettlement = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pSettlement = nullptr;
    if (dialog.IsFrontLost()) {
        return SettlementEnd::FrontLost;
    }
    return result == IDOK ? SettlementEnd::Confirmed : SettlementEnd::Refused;
}

LRESULT CDlgFundLogon::OnSwitchFront(WPARAM wParam, LPARAM lParam) {
    if (m_pParent != nullptr) {
        m_pParent->PostMessage(WM_SWITCH_FRONT, wParam, lParam);
    }
    ShowServerName(static_cast<int>(lParam));
    return Default();
}

LRESULT CDlgFundLogon::OnNeedVerify(WPARAM, LPARAM) {
    m_road.NeedVerify();
    return 0;
}

LRESULT CDlgFundLogon::OnFirstPassword(WPARAM, LPARAM) {
    m_road.FirstPassword();
    return 0;
}

void CDlgFundLogon::ChangeFirstPassword() {
    // The front wants a new password before the first login: the old one is what was just typed here.
    std::string password = TypedPasswordGbk();
    const int changed = DPasswordModifyFirst::Run(m_hWnd, WideToGbk(m_account.GetString()), password);
    WipeSecret(password);
    if (changed == 1) {
        // The old password is of no use any more; it does not stay in the edit.
        m_editPassword.SetWindowText(L"");
    }
}

LRESULT CDlgFundLogon::OnShowError(WPARAM, LPARAM) {
    m_road.LoginError();
    return 0;
}

void CDlgFundLogon::ShowSessionErrors() {
    CCtpTradeDataMgr::GetInstance()->ShowWaitingErrors([this](const std::wstring& text, const std::wstring& detail) {
        PromptBox(m_hWnd, text.c_str(), PromptButtons::Ok, 2, detail.c_str());
    });
}
