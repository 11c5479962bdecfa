#include "CDlgFundLogon.h"

#include "CCommonConfig.h"
#include "CCtpTradeDataMgr.h"
#include "CDlgSettlementConfirm.h"
#include "CGlobalEnv.h"
#include "CNrvDialog.h"
#include "CPackager.h"
#include "CPaletteAccess.h"
#include "CTradeLog.h"
#include "CTradeServerManager.h"
#include "ColorConfig.h"
#include "DlgMessageBox.h"
#include "IDialogFactory.h"
#include "LOCK_DLG_PARAM.h"
#include "LogonInputCheck.h"
#include "LogonMessages.h"
#include "MonitorLog.h"
#include "TextHelpers.h"
#include "TradeMessages.h"
#include "resource.h"

#include <gdiplus.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr UINT IDC_LOGON_ACCOUNT_EDIT = 817;
constexpr UINT WM_LOGON_SUBMIT = 1257;
constexpr wchar_t kLogonText[] = L"交易登录";
constexpr wchar_t kCancelText[] = L"取消登录";
constexpr wchar_t kPasswordDefault[] = L"交易密码";
constexpr int kUsageEvent = 205;

constexpr COLORREF kAccent = RGB(0xFD, 0x6B, 0x3A);
constexpr COLORREF kAccentHot = RGB(0xFF, 0x8D, 0x5F);
constexpr COLORREF kAccentPressed = RGB(0xCD, 0x55, 0x2C);
constexpr COLORREF kLink = RGB(0x33, 0x93, 0xE4);
constexpr COLORREF kLinkHot = RGB(0x00, 0xB4, 0xE7);
constexpr COLORREF kLinkPressed = RGB(0x00, 0x5A, 0xA6);

// Form anchors at 100 %: the account box spans 166..489 and the fields sit 9 pixels inside it.
constexpr int kFormLeft = 175;
constexpr int kFormRight = 481;
constexpr int kPasswordLineY = 259;
constexpr int kCodeLineY = 301;

// The one login dialog of the process, for the soft keyboard's callback.
CDlgFundLogon* g_pLogonDialog = nullptr;

CString WindowText(const CWnd& wnd) {
    const int length = ::GetWindowTextLengthW(wnd.GetSafeHwnd());
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(wnd.GetSafeHwnd(), text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return CString(text.c_str());
}

IDialogFactory* DialogFactory() {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return nullptr;
    }
    IDialogFactory* factory = env->GetMemberAs<IDialogFactory>(GENV_DIALOG_FACTORY);
    env->Release();
    return factory;
}

} // namespace

void CDlgFundLogon::OnSoftKeyInput(int kind, CString text) {
    if (g_pLogonDialog == nullptr || g_pLogonDialog->GetSafeHwnd() == nullptr) {
        return;
    }
    HWND edit = ::GetDlgItem(g_pLogonDialog->GetSafeHwnd(), IDC_LOGON_PASSWORD);
    CString current = WindowText(*CWnd::FromHandle(edit));
    if (current.CompareNoCase(kPasswordDefault) == 0) {
        current.Empty();
    }
    if (kind == 0) {
        current += text;
        ::SetWindowTextW(edit, current.GetString());
    } else if (kind == 1) {
        if (!current.IsEmpty()) {
            current = current.Left(current.GetLength() - 1);
            ::SetWindowTextW(edit, current.GetString());
        }
    } else if (kind == 2) {
        g_pLogonDialog->PostMessage(WM_LOGON_SUBMIT);
    }
}

namespace {

void FillRect(HDC dc, const CRect& rect, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void Line(HDC dc, int x, int y, int x2, int y2, COLORREF colour) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x, y, nullptr);
    ::LineTo(dc, x2, y2);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void Text(HDC dc, const wchar_t* text, CRect rect, UINT flags, HFONT font, COLORREF colour) {
    HGDIOBJ old = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text, -1, &rect, flags | DT_SINGLELINE | DT_NOPREFIX);
    if (old != nullptr) {
        ::SelectObject(dc, old);
    }
}

// One frame of a palette image strip, drawn at (x, y) with the given size; a missing image draws nothing.
void Image(Gdiplus::Graphics& g, const wchar_t* name, int x, int y, int cx, int cy, int frame = 0, int frames = 1) {
    Gdiplus::Image* image = CPaletteAccess::Image(name);
    if (image == nullptr) {
        return;
    }
    const int fw = static_cast<int>(image->GetWidth()) / frames;
    const int fh = static_cast<int>(image->GetHeight());
    g.DrawImage(image, Gdiplus::Rect(x, y, cx, cy), fw * frame, 0, fw, fh, Gdiplus::UnitPixel);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgFundLogon, CDialogBase)
ON_BN_CLICKED(IDC_LOGON_SUBMIT, &CDlgFundLogon::OnLogon)
ON_BN_CLICKED(IDC_DIALOG_CLOSE, &CDlgFundLogon::OnClose)
ON_BN_CLICKED(IDC_LOGON_REFRESH_CODE, &CDlgFundLogon::OnRefreshCode)
ON_BN_CLICKED(IDC_LOGON_SOFT_KEYBOARD, &CDlgFundLogon::OnSoftKeyboard)
ON_BN_CLICKED(IDC_LOGON_RISK_DISCLOSURE, &CDlgFundLogon::OnRiskDisclosure)
ON_BN_CLICKED(IDC_LOGON_FORGOT_ACCOUNT, &CDlgFundLogon::OnForgotAccount)
ON_WM_CLOSE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_NCHITTEST()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_MESSAGE(WM_LOGON_SUBMIT, &CDlgFundLogon::OnLogonSubmit)
ON_MESSAGE(WM_LOGON_PROGRESS, &CDlgFundLogon::OnLogonProgress)
ON_MESSAGE(WM_LOGON_SETTLEMENT, &CDlgFundLogon::OnLogonSettlement)
ON_MESSAGE(WM_LOGON_NEED_VERIFY, &CDlgFundLogon::OnNeedVerify)
ON_MESSAGE(WM_LOGON_FIRST_PASSWORD, &CDlgFundLogon::OnFirstPassword)
ON_MESSAGE(WM_TRADE_SHOW_ERROR, &CDlgFundLogon::OnShowError)
END_MESSAGE_MAP()

CDlgFundLogon::CDlgFundLogon(CWnd* pParent) : CDialogBase(IDD_FUND_LOGON, pParent), m_pParent(pParent) {
    g_pLogonDialog = this;
    CTradeServerManager* servers = CTradeServerManager::GetInstance();
    servers->ResetSkeletonMD5ServerAddrParam();
    servers->CheckSkeletonMD5UpdateInfo();
}

CRect CDlgFundLogon::ScaledRect(int x, int y, int cx, int cy) const {
    return CRect(Scale(x), Scale(y), Scale(x + cx), Scale(y + cy));
}

CDlgFundLogon::~CDlgFundLogon() {
    // The children still paint with the brush while the window closes.
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
    if (g_pLogonDialog == this) {
        g_pLogonDialog = nullptr;
    }
    if (m_hBackBrush != nullptr) {
        ::DeleteObject(m_hBackBrush);
    }
}

bool CDlgFundLogon::IsWhiteSkin() const {
    return ColorConfig::GetInstance()->GetClientSkinColor() == 2;
}

COLORREF CDlgFundLogon::BackColour() const {
    return IsWhiteSkin() ? RGB(0xFF, 0xFF, 0xFF) : CPaletteAccess::Colour(L"FrameBk", RGB(0x19, 0x19, 0x19));
}

BOOL CDlgFundLogon::OnInitDialog() {
    CDialogBase::OnInitDialog();
    SetWindowText(L"CTP交易登录");
    m_scale = CPaletteAccess::ScalePercent();
    SetWindowPos(nullptr, 0, 0, Scale(kWidth), Scale(kHeight), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_hBackBrush != nullptr) {
        ::DeleteObject(m_hBackBrush);
    }
    m_hBackBrush = ::CreateSolidBrush(BackColour());

    const COLORREF back = BackColour();
    HFONT caption = CPaletteAccess::Font(L"CommonFont.CaptionMenu");
    HFONT text = CPaletteAccess::Font(L"CommonFont.ChineseCharacters");
    auto place = [this](CWnd& wnd, const CRect& rect) {
        wnd.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    };

    m_btnLogon.SubclassDlgItem(IDC_LOGON_SUBMIT, this);
    m_btnLogon.SetTextFont(caption);
    place(m_btnLogon, ScaledRect(175, 386, 306, 35));
    m_btnOpenAccount.SubclassDlgItem(IDC_LOGON_OPEN_ACCOUNT, this);
    m_btnOpenAccount.SetTextFont(caption);
    m_btnOpenAccount.SetBkColors(back, back, back, TC_NO_COLOR);
    m_btnOpenAccount.SetTextColors(kAccent, kAccentHot, RGB(0xCF, 0x5A, 0x33), TC_NO_COLOR);
    m_btnOpenAccount.SetFrameColors(kAccent, kAccentHot, RGB(0xCF, 0x5A, 0x33), TC_NO_COLOR);
    place(m_btnOpenAccount, ScaledRect(494, 187, 70, 31));
    const struct {
        CExButton* button;
        UINT id;
        CRect rect;
    } links[] = {
        {&m_btnRefreshCode, IDC_LOGON_REFRESH_CODE, ScaledRect(444, 275, 36, 18)},
        {&m_btnForgotAccount, IDC_LOGON_FORGOT_ACCOUNT, ScaledRect(358, 270, 60, 18)},
        {&m_btnForgotPassword, IDC_LOGON_FORGOT_PASSWORD, ScaledRect(425, 270, 60, 18)},
        {&m_btnRisk, IDC_LOGON_RISK_DISCLOSURE, ScaledRect(222, 358, 113, 18)},
    };
    for (const auto& link : links) {
        link.button->SubclassDlgItem(link.id, this);
        link.button->SetTextFont(text);
        link.button->SetBkColors(back, back, back, TC_NO_COLOR);
        link.button->SetTextColors(kLink, kLinkHot, kLinkPressed, TC_NO_COLOR);
        place(*link.button, link.rect);
    }
    const struct {
        CSelectButton* box;
        UINT id;
        CRect rect;
    } boxes[] = {
        {&m_chkRemember, IDC_LOGON_REMEMBER_ACCOUNT, ScaledRect(175, 270, 85, 18)},
        {&m_chkHide, IDC_LOGON_HIDE_ACCOUNT, ScaledRect(261, 270, 85, 18)},
        {&m_chkAgree, IDC_LOGON_AGREE, ScaledRect(175, 358, 44, 18)},
    };
    const COLORREF boxText = IsWhiteSkin() ? RGB(0x66, 0x66, 0x66) : CPaletteAccess::Colour(L"CommonText", 0xB6AEAB);
    for (const auto& box : boxes) {
        box.box->SubclassDlgItem(box.id, this);
        box.box->SetTextFont(text);
        box.box->SetTextColor(boxText);
        box.box->SetScale(m_scale);
        place(*box.box, box.rect);
    }
    m_chkRemember.SetWindowText(L"记住账号");
    m_chkHide.SetWindowText(L"隐藏账号");
    m_chkAgree.SetWindowText(L"同意");
    m_chkAgree.SetCheck(TRUE);

    m_btnClose.SubclassDlgItem(IDC_DIALOG_CLOSE, this);
    m_btnClose.SetImage(L"Fund.Close", 14, 3);
    m_btnClose.SetScale(m_scale);
    place(m_btnClose, ScaledRect(kWidth - 22, 8, 14, 14));
    m_btnKeyboard.SubclassDlgItem(IDC_LOGON_SOFT_KEYBOARD, this);
    m_btnKeyboard.SetImage(L"Fund.KeyBoard", 14, 3);
    m_btnKeyboard.SetScale(m_scale);
    place(m_btnKeyboard, ScaledRect(494, 238, 14, 14));

    // The account box of the remembered accounts takes this place; until then a plain edit on its line.
    const DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    m_editAccount.Create(editStyle, ScaledRect(198, 190, 282, 22), this, IDC_LOGON_ACCOUNT_EDIT);
    m_editPassword.Create(editStyle | ES_PASSWORD, ScaledRect(198, 232, 282, 22), this, IDC_LOGON_PASSWORD);
    m_editCode.Create(WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, ScaledRect(200, 274, 175, 22), this,
                      IDC_LOGON_VERIFY_CODE);
    ::SendMessageW(m_editAccount.GetSafeHwnd(), EM_LIMITTEXT, 64, 0);
    ::SendMessageW(m_editPassword.GetSafeHwnd(), EM_LIMITTEXT, 64, 0);
    ::SendMessageW(m_editCode.GetSafeHwnd(), EM_LIMITTEXT, 4, 0);
    ::SendMessageW(m_editPassword.GetSafeHwnd(), EM_SETPASSWORDCHAR, 0x25CF, 0);
    for (CEdit* edit : {&m_editAccount, &m_editPassword, &m_editCode}) {
        ::SendMessageW(edit->GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(caption), FALSE);
    }
    ::SendMessageW(m_editAccount.GetSafeHwnd(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"资金账号"));
    ::SendMessageW(m_editPassword.GetSafeHwnd(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(kPasswordDefault));
    ::SendMessageW(m_editCode.GetSafeHwnd(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"验证码"));
    m_btnRefreshCode.ShowWindow(SW_HIDE);

    std::vector<SERVER_HOST_INFO> servers;
    const int index = CCtpTradeDataMgr::GetInstance()->GetServerIndex();
    if (CTradeServerManager::GetInstance()->GetTcpServerList(1, servers) && index >= 0 &&
        index < static_cast<int>(servers.size())) {
        m_serverName = servers[static_cast<size_t>(index)].name.c_str();
    }
    SetLogonState(true);
    ::SetFocus(m_editAccount.GetSafeHwnd());
    return FALSE;
}

// Enter in the account edit moves on to the password; anywhere else it is the login click.
void CDlgFundLogon::OnOK() {
    if (::GetFocus() == m_editAccount.GetSafeHwnd()) {
        ::SetFocus(m_editPassword.GetSafeHwnd());
        return;
    }
    OnLogon();
}

// Esc ends the program while idle; while logging in it is swallowed.
void CDlgFundLogon::OnCancel() {
    if (!m_bRunning) {
        OnClose();
    }
}

void CDlgFundLogon::OnClose() {
    if (m_pParent != nullptr) {
        m_pParent->PostMessage(WM_CLOSE);
    }
}

void CDlgFundLogon::ShowPrompt(const wchar_t* text) {
    DlgMessageBox(m_hWnd, text, L"提示", 0, 2, L"", 70, false);
}

void CDlgFundLogon::InvalidateStatus() {
    CRect rect(Scale(kFormLeft), Scale(421), Scale(kFormRight + 1), Scale(449));
    InvalidateRect(&rect, FALSE);
}

bool CDlgFundLogon::CheckLogonInput() {
    const CString account = WindowText(m_editAccount);
    const CString password = WindowText(m_editPassword);
    const CString code = WindowText(m_editCode);
    const LogonInput input{account.GetString(), password.GetString(), m_bCodeRow, code.GetString(),
                           m_verifyCode.GetString()};
    const LogonInputResult result = CheckLogonInputs(input);
    if (result.message == nullptr) {
        return true;
    }
    ShowPrompt(result.message);
    if (result.fault == LogonInputFault::WrongCode) {
        RefreshVerifyCode();
        ::SetFocus(m_editCode.GetSafeHwnd());
    }
    return false;
}

LRESULT CDlgFundLogon::OnLogonSubmit(WPARAM, LPARAM) {
    OnLogon();
    return 0;
}

void CDlgFundLogon::OnLogon() {
    MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.login");
    m_bErrorShown = false;
    m_statusText.Empty();
    InvalidateStatus();
    if (m_bRunning) {
        // A cancelled login must never reach the settlement page or the trading window: the watch stops and the
        // half-made session is logged out.
        KillTimer(TIMER_SETTLEMENT_WATCH);
        CCtpTradeDataMgr::GetInstance()->Logout();
        SetLogonState(true);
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
    if (!CheckLogonInput()) {
        return;
    }
    if (CTradeServerManager::GetInstance()->m_bNeedRiskAgreement && !CCommonConfig::IsConfirmRiskByUser()) {
        MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.softAgreement");
        if (IDialogFactory* factory = DialogFactory()) {
            factory->Close(DLG_RISK_AGREEMENT, 0);
            if (CNrvDialog* agreement = factory->Create(DLG_RISK_AGREEMENT, m_hWnd, 0)) {
                agreement->DoModal();
            }
        }
        if (!CCommonConfig::IsConfirmRiskByUser()) {
            return;
        }
    }
    SetLogonState(false);
    SetTimer(TIMER_SETTLEMENT_WATCH, 1000);
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const CString account = WindowText(m_editAccount);
    const CString password = WindowText(m_editPassword);
    if (!manager->StartLogin(WideToGbk(account.GetString()), WideToGbk(password.GetString()))) {
        KillTimer(TIMER_SETTLEMENT_WATCH);
        ShowPrompt(L"连接交易服务器失败");
        manager->ConnectTrade();
        SetLogonState(true);
    }
}

void CDlgFundLogon::ApplyLogonButtonLook() {
    if (m_bRunning) {
        const COLORREF back = BackColour();
        m_btnLogon.SetBkColors(back, back, back, back);
        m_btnLogon.SetTextColors(kAccent, kAccentHot, kAccentPressed, kAccent);
        m_btnLogon.SetFrameColors(kAccent, kAccentHot, kAccentPressed, kAccent);
    } else {
        const COLORREF white = RGB(0xFF, 0xFF, 0xFF);
        m_btnLogon.SetBkColors(kAccent, kAccentHot, kAccentPressed, kAccent);
        m_btnLogon.SetTextColors(white, white, white, white);
        m_btnLogon.SetFrameColors(kAccent, kAccentHot, kAccentPressed, kAccent);
    }
    m_btnLogon.Invalidate(FALSE);
}

void CDlgFundLogon::SetLogonState(bool idle) {
    m_bRunning = !idle;
    m_btnLogon.SetWindowText(idle ? kLogonText : kCancelText);
    m_progressWidth = 0;
    m_progressRatio = 0.25;
    KillTimer(TIMER_LOGON_PROGRESS);
    ApplyLogonButtonLook();
    if (!idle) {
        SetTimer(TIMER_LOGON_PROGRESS, 30);
    } else {
        m_statusText.Empty();
        InvalidateStatus();
        RefreshVerifyCode();
    }
    CWnd* inputs[] = {&m_editAccount,      &m_editPassword,      &m_editCode,      &m_btnOpenAccount, &m_btnClose,
                      &m_chkRemember,      &m_chkHide,           &m_chkAgree,      &m_btnRisk,        &m_btnKeyboard,
                      &m_btnForgotAccount, &m_btnForgotPassword, &m_btnRefreshCode};
    for (CWnd* input : inputs) {
        input->EnableWindow(idle ? TRUE : FALSE);
    }
}

void CDlgFundLogon::RefreshVerifyCode() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    m_verifyCode.Format(L"%d%d%d%d", std::rand() % 10, std::rand() % 10, std::rand() % 10, std::rand() % 10);
    ::SetWindowTextW(m_editCode.GetSafeHwnd(), L"");
    Invalidate(FALSE);
}

void CDlgFundLogon::OnRefreshCode() {
    RefreshVerifyCode();
}

void CDlgFundLogon::MoveMiddleRow(int y) {
    const struct {
        CWnd* wnd;
        int x;
        int cx;
    } row[] = {{&m_chkRemember, kFormLeft, 85},
               {&m_chkHide, kFormLeft + 86, 85},
               {&m_btnForgotAccount, 358, 60},
               {&m_btnForgotPassword, 425, 60}};
    for (const auto& item : row) {
        const CRect rect = ScaledRect(item.x, y, item.cx, 18);
        item.wnd->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDlgFundLogon::ShowVerifyRow() {
    m_editCode.ShowWindow(SW_SHOW);
    m_btnRefreshCode.ShowWindow(SW_SHOW);
    MoveMiddleRow(kCodeLineY + 11);
    Invalidate(FALSE);
}

void CDlgFundLogon::OnSoftKeyboard() {
    MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.keyboard");
    IDialogFactory* factory = DialogFactory();
    CNrvDialog* keyboard = factory != nullptr ? factory->CreateDialogObject(DLG_SOFT_KEYBOARD, 0, 0) : nullptr;
    if (keyboard == nullptr) {
        return;
    }
    CRect button;
    ::GetWindowRect(m_btnKeyboard.GetSafeHwnd(), &button);
    CRect self;
    GetWindowRect(&self);
    LOCK_DLG_PARAM param;
    param.x = button.left + Scale(33);
    param.y = self.top + Scale(kPasswordLineY);
    param.callback = &CDlgFundLogon::OnSoftKeyInput;
    param.nShuffleDigits = 0;
    param.nKind = 2;
    auto* box = new CPackager<LOCK_DLG_PARAM>(param);
    box->AddRef();
    keyboard->SetParam(box);
    box->Release();
    if (keyboard->GetSafeHwnd() != nullptr) {
        keyboard->ShowWindow(SW_SHOWNOACTIVATE);
    }
}

void CDlgFundLogon::OnForgotAccount() {
    IDialogFactory* factory = DialogFactory();
    if (factory == nullptr || factory->IsOpen(DLG_FORGOT_ACCOUNT, 0)) {
        return;
    }
    factory->Close(DLG_FORGOT_ACCOUNT, 0);
    if (CNrvDialog* dialog = factory->Create(DLG_FORGOT_ACCOUNT, nullptr, 0)) {
        dialog->DoModal();
    }
}

// The broker's risk-disclosure page opens in the terminal's web dialog once that exists; until then the link is
// inert rather than opening an address the broker has not given.
void CDlgFundLogon::OnRiskDisclosure() {}

BOOL CDlgFundLogon::OnEraseBkgnd(CDC*) {
    return TRUE;
}

HBRUSH CDlgFundLogon::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    const bool white = IsWhiteSkin();
    if (nCtlColor == CTLCOLOR_EDIT) {
        ::SetBkColor(pDC->GetSafeHdc(), BackColour());
        ::SetTextColor(pDC->GetSafeHdc(), white ? RGB(0x33, 0x33, 0x33) : CPaletteAccess::Colour(L"CommonText", 0));
    } else if (nCtlColor == CTLCOLOR_STATIC) {
        // Disabled edits ask as statics while a login runs.
        ::SetBkColor(pDC->GetSafeHdc(), BackColour());
        ::SetTextColor(pDC->GetSafeHdc(), RGB(0x88, 0x86, 0x86));
    }
    return m_hBackBrush;
}

LRESULT CDlgFundLogon::OnNcHitTest(CPoint point) {
    // The whole dialog drags the window: it has no caption.
    CRect client;
    GetClientRect(&client);
    ScreenToClient(&point);
    return client.PtInRect(point) ? HTCAPTION : HTNOWHERE;
}

void CDlgFundLogon::OnPaint() {
    PAINTSTRUCT ps;
    HDC target = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    HDC dc = ::CreateCompatibleDC(target);
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, client.Width(), client.Height());
    HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    ::SetBkMode(dc, TRANSPARENT);

    const bool white = IsWhiteSkin();
    const COLORREF back = BackColour();
    const COLORREF band = white ? RGB(0xF6, 0xF6, 0xF6) : CPaletteAccess::Colour(L"Popup.TitleBk.Gray", 0x2B2B2B);
    const COLORREF strong = white ? RGB(0x33, 0x33, 0x33) : CPaletteAccess::Colour(L"CommonText", 0xB6AEAB);
    const COLORREF muted = white ? RGB(0x66, 0x66, 0x66) : RGB(0x88, 0x86, 0x86);
    const COLORREF idleLine = white ? RGB(0xD3, 0xD7, 0xDF) : RGB(0x3A, 0x3F, 0x47);
    HFONT title = CPaletteAccess::Font(L"CommonFont.TradeTitle");
    HFONT text = CPaletteAccess::Font(L"CommonFont.ChineseCharacters");
    HFONT caption = CPaletteAccess::Font(L"CommonFont.CaptionMenu");
    const int x0 = Scale(kFormLeft);
    const int x1 = Scale(kFormRight);
    const int W = client.Width();
    const int H = client.Height();

    FillRect(dc, client, back);
    FillRect(dc, CRect(0, 0, W, Scale(128)), band);
    {
        Gdiplus::Graphics g(dc);
        Image(g, L"Fund.Background", 0, 0, Scale(670), Scale(93));
        const bool passwordFocus = ::GetFocus() == m_editPassword.GetSafeHwnd();
        Image(g, L"Fund.Account", x0, Scale(193), Scale(14), Scale(14));
        Image(g, passwordFocus ? L"Fund.LockHover" : L"Fund.Lock", x0, Scale(kPasswordLineY - 24), Scale(14),
              Scale(14));
        Image(g, L"Fund.Server", x0, Scale(153), Scale(14), Scale(14));
        Image(g, L"Common.ArrowRight", Scale(468), Scale(151), Scale(12), Scale(12), 0, 3);
        if (m_bCodeRow) {
            const bool codeFocus = ::GetFocus() == m_editCode.GetSafeHwnd();
            Image(g, codeFocus ? L"Fund.SheildHover" : L"Fund.Sheild", x0, Scale(kCodeLineY - 24), Scale(14),
                  Scale(14));
        }
        if (m_bCodeRow && m_bErrorShown) {
            Image(g, L"Fund.MsgWarning", Scale(250), Scale(432), Scale(16), Scale(16));
        }
    }
    Text(dc, L"期货交易登录(CTP)", CRect(0, Scale(98), W, Scale(123)), DT_CENTER | DT_VCENTER, title, strong);

    const CString server = m_serverName.IsEmpty() ? CString(L"请选择交易服务器") : m_serverName;
    Text(dc, server.GetString(), CRect(Scale(202), Scale(144), Scale(465), Scale(175)), DT_LEFT | DT_VCENTER, caption,
         strong);
    Line(dc, x0, Scale(175), x1, Scale(175), idleLine);
    Line(dc, x0, Scale(218), x1, Scale(218), ::GetFocus() == m_editAccount.GetSafeHwnd() ? kAccent : idleLine);
    Line(dc, x0, Scale(kPasswordLineY), x1, Scale(kPasswordLineY),
         ::GetFocus() == m_editPassword.GetSafeHwnd() ? kAccent : idleLine);

    const CRect bar(x0, Scale(421), x1, Scale(423));
    if (m_progressWidth > 0) {
        FillRect(dc, CRect(bar.left, bar.top, std::min(bar.left + m_progressWidth, bar.right), bar.bottom), kAccentHot);
    }
    const CRect status(x0, Scale(431), x1, Scale(449));
    if (m_bCodeRow) {
        Line(dc, x0, Scale(kCodeLineY), Scale(375), Scale(kCodeLineY),
             ::GetFocus() == m_editCode.GetSafeHwnd() ? kAccent : idleLine);
        Line(dc, Scale(418), Scale(316), Scale(418), Scale(327), idleLine);
        if (m_bErrorShown) {
            CRect errorRect(Scale(270), status.top, status.right, status.bottom);
            Text(dc, L"您输入的账号或密码有误", errorRect, DT_LEFT | DT_VCENTER, text, RGB(0xFE, 0x30, 0x2F));
        } else {
            Text(dc, m_statusText.GetString(), status, DT_CENTER | DT_VCENTER, text, muted);
        }
        if (m_verifyCode.GetLength() == 4) {
            for (int i = 0; i < 4; ++i) {
                const wchar_t digit[2] = {m_verifyCode[i], L'\0'};
                const CRect cell(Scale(376 + 17 * i), Scale(kCodeLineY - 27), Scale(376 + 17 * (i + 1)),
                                 Scale(kCodeLineY - 4));
                Text(dc, digit, cell, DT_CENTER | DT_VCENTER, caption, strong);
            }
        }
    } else {
        Line(dc, Scale(418), Scale(274), Scale(418), Scale(285), idleLine);
        Text(dc, m_statusText.GetString(), status, DT_CENTER | DT_VCENTER, text, muted);
    }
    Text(dc, L"客服热线：000-000-0000", CRect(Scale(5), H - Scale(34), W, H - Scale(16)), DT_CENTER | DT_VCENTER, text,
         muted);
    HPEN framePen = ::CreatePen(PS_SOLID, 1, RGB(0x66, 0x66, 0x66));
    HGDIOBJ oldPen = ::SelectObject(dc, framePen);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, 0, 0, W, H);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(framePen);

    ::BitBlt(target, 0, 0, W, H, dc, 0, 0, SRCCOPY);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::EndPaint(m_hWnd, &ps);
}

void CDlgFundLogon::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == TIMER_SETTLEMENT_WATCH) {
        CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
        const bool queried = manager->IsConfirmQueried();
        const bool confirmed = manager->IsSettlementConfirmed();
        const bool ready = manager->IsSettlementTextReady();
        if (queried && !confirmed && ready) {
            KillTimer(TIMER_SETTLEMENT_WATCH);
            PostMessage(WM_LOGON_SETTLEMENT);
        }
        return;
    }
    if (nIDEvent == TIMER_LOGON_PROGRESS) {
        const CRect bar(Scale(kFormLeft), Scale(421), Scale(kFormRight), Scale(423));
        if (m_progressWidth < bar.Width()) {
            m_progressWidth = std::min(m_progressWidth + 5, static_cast<int>(bar.Width() * m_progressRatio));
        } else {
            KillTimer(TIMER_LOGON_PROGRESS);
        }
        InvalidateRect(&bar, FALSE);
        return;
    }
    CDialogBase::OnTimer(nIDEvent);
}

void CDlgFundLogon::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialogBase::OnShowWindow(bShow, nStatus);
    if (bShow) {
        SetLogonState(true);
        if (m_pParent != nullptr) {
            m_pParent->PostMessage(WM_HIDE_MAINFRAME);
        }
    } else {
        KillTimer(TIMER_SETTLEMENT_WATCH);
    }
}

LRESULT CDlgFundLogon::OnLogonProgress(WPARAM wParam, LPARAM lParam) {
    if (wParam != LOGON_PROGRESS_KEY || lParam == 0) {
        return 1;
    }
    const auto* info = reinterpret_cast<const LogonProgressInfo*>(lParam);
    m_statusText = info->stage == 9 || info->text == nullptr ? L"" : info->text;
    if (info->stage == 6) {
        m_progressRatio = 0.4;
    } else if (info->stage == 7) {
        m_progressRatio = 0.65;
    } else if (info->stage == 8) {
        m_progressRatio = 1.0;
    }
    if (m_bRunning) {
        SetTimer(TIMER_LOGON_PROGRESS, 30);
    }
    InvalidateStatus();
    return 1;
}

LRESULT CDlgFundLogon::OnLogonSettlement(WPARAM, LPARAM) {
    // Refused, closed or never shown: the half-made session must not go on to the trading window.
    CDlgSettlementConfirm dialog;
    if (dialog.DoModal() != IDOK) {
        CCtpTradeDataMgr::GetInstance()->Logout();
        SetLogonState(true);
    }
    return 0;
}

LRESULT CDlgFundLogon::OnNeedVerify(WPARAM, LPARAM) {
    m_bCodeRow = true;
    m_bErrorShown = true;
    ShowVerifyRow();
    SetLogonState(true);
    return 0;
}

LRESULT CDlgFundLogon::OnFirstPassword(WPARAM, LPARAM) {
    SetLogonState(true);
    return 0;
}

LRESULT CDlgFundLogon::OnShowError(WPARAM, LPARAM) {
    std::string text;
    CCtpTradeDataMgr::GetInstance()->GetLastErrorText(text);
    if (!text.empty()) {
        DlgMessageBox(m_hWnd, GbkToWide(text), L"提示", 0, 2, L"", 70, false);
    }
    SetLogonState(true);
    return 0;
}
