#include "CDlgFundLogon.h"

#include "CCtpTradeDataMgr.h"
#include "DlgMessageBox.h"
#include "LogonMessages.h"
#include "TextHelpers.h"
#include "TradeMessages.h"
#include "resource.h"

#include <string>

namespace {

constexpr UINT IDC_LOGON_ACCOUNT_EDIT = 817;
constexpr UINT IDC_LOGON_PROGRESS_TEXT = 2013;
constexpr wchar_t kLogonText[] = L"交易登录";
constexpr wchar_t kCancelText[] = L"取消登录";

CString WindowText(const CWnd& wnd) {
    const int length = ::GetWindowTextLengthW(wnd.GetSafeHwnd());
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(wnd.GetSafeHwnd(), text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return CString(text.c_str());
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgFundLogon, CDialog)
ON_BN_CLICKED(IDC_LOGON_SUBMIT, &CDlgFundLogon::OnLogon)
ON_BN_CLICKED(IDC_DIALOG_CLOSE, &CDlgFundLogon::OnClose)
ON_WM_CLOSE()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_MESSAGE(WM_DRAWITEM, &CDlgFundLogon::OnDrawItem)
ON_MESSAGE(WM_LOGON_PROGRESS, &CDlgFundLogon::OnLogonProgress)
ON_MESSAGE(WM_LOGON_SETTLEMENT, &CDlgFundLogon::OnLogonSettlement)
ON_MESSAGE(WM_LOGON_NEED_VERIFY, &CDlgFundLogon::OnNeedVerify)
ON_MESSAGE(WM_LOGON_FIRST_PASSWORD, &CDlgFundLogon::OnFirstPassword)
ON_MESSAGE(WM_TRADE_SHOW_ERROR, &CDlgFundLogon::OnShowError)
END_MESSAGE_MAP()

CDlgFundLogon::CDlgFundLogon(CWnd* pParent) : CDialog(IDD_FUND_LOGON, pParent), m_pParent(pParent) {}

BOOL CDlgFundLogon::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(L"CTP交易登录");
    // The template leaves room for the two edits above the option row.
    const RECT account{175, 190, 490, 218};
    const RECT password{175, 228, 490, 256};
    const RECT progress{175, 345, 560, 365};
    m_editAccount.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, account, this,
                         IDC_LOGON_ACCOUNT_EDIT);
    m_editPassword.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, password, this,
                          IDC_LOGON_PASSWORD);
    ::SendMessageW(m_editAccount.GetSafeHwnd(), EM_LIMITTEXT, kMaxAccount, 0);
    ::SendMessageW(m_editPassword.GetSafeHwnd(), EM_LIMITTEXT, kMaxPassword, 0);
    ::SendMessageW(m_editPassword.GetSafeHwnd(), EM_SETPASSWORDCHAR, 0x25CF, 0);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    ::SendMessageW(m_editAccount.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ::SendMessageW(m_editPassword.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    m_progress.Attach(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER, progress.left,
                                        progress.top, progress.right - progress.left, progress.bottom - progress.top,
                                        m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_LOGON_PROGRESS_TEXT)),
                                        GetModuleHandleW(nullptr), nullptr));
    ::SendMessageW(m_progress.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ::SetFocus(m_editAccount.GetSafeHwnd());
    return FALSE;
}

// Enter in an edit means the login click; Esc does not close the login dialog.
void CDlgFundLogon::OnOK() {
    OnLogon();
}

void CDlgFundLogon::OnCancel() {}

void CDlgFundLogon::OnClose() {
    // Closing the login dialog ends the program.
    if (m_pParent != nullptr) {
        m_pParent->PostMessage(WM_CLOSE);
    }
}

void CDlgFundLogon::OnLogon() {
    if (m_bRunning) {
        CancelLogon();
        return;
    }
    const CString account = WindowText(m_editAccount);
    const CString password = WindowText(m_editPassword);
    if (account.IsEmpty()) {
        ShowPrompt(L"请输入资金账号");
        return;
    }
    if (password.IsEmpty()) {
        ShowPrompt(L"请输入交易密码");
        return;
    }
    EnterRunningState();
    SetTimer(TIMER_SETTLEMENT_WATCH, 1000);
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    if (!manager->StartLogin(WideToGbk(account.GetString()), WideToGbk(password.GetString()))) {
        KillTimer(TIMER_SETTLEMENT_WATCH);
        ShowPrompt(L"连接交易服务器失败");
        manager->ConnectTrade();
        EnterIdleState();
    }
}

// A cancelled login must never reach the settlement page or the trading window: the watch stops and the
// half-made session is logged out.
void CDlgFundLogon::CancelLogon() {
    KillTimer(TIMER_SETTLEMENT_WATCH);
    CCtpTradeDataMgr::GetInstance()->Logout();
    SetProgressText(L"");
    EnterIdleState();
}

void CDlgFundLogon::EnterRunningState() {
    m_bRunning = true;
    SetDlgItemText(IDC_LOGON_SUBMIT, kCancelText);
    SetTimer(TIMER_ANIMATION, 30);
    m_editAccount.EnableWindow(FALSE);
    m_editPassword.EnableWindow(FALSE);
    ::InvalidateRect(GetDlgItem(IDC_LOGON_SUBMIT)->GetSafeHwnd(), nullptr, TRUE);
}

void CDlgFundLogon::EnterIdleState() {
    m_bRunning = false;
    SetDlgItemText(IDC_LOGON_SUBMIT, kLogonText);
    KillTimer(TIMER_ANIMATION);
    m_editAccount.EnableWindow(TRUE);
    m_editPassword.EnableWindow(TRUE);
    ::InvalidateRect(GetDlgItem(IDC_LOGON_SUBMIT)->GetSafeHwnd(), nullptr, TRUE);
}

void CDlgFundLogon::ShowPrompt(const wchar_t* text) {
    DlgMessageBox(m_hWnd, text, L"提示", 0, 2, L"", 0, false);
}

void CDlgFundLogon::SetProgressText(const wchar_t* text) {
    ::SetWindowTextW(m_progress.GetSafeHwnd(), text);
}

void CDlgFundLogon::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == TIMER_SETTLEMENT_WATCH) {
        CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
        if (manager->IsConfirmQueried() && manager->IsSettlementTextReady() && !manager->IsSettlementConfirmed()) {
            KillTimer(TIMER_SETTLEMENT_WATCH);
            PostMessage(WM_LOGON_SETTLEMENT);
        }
        return;
    }
    if (nIDEvent == TIMER_ANIMATION) {
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CDlgFundLogon::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow) {
        if (m_pParent != nullptr) {
            m_pParent->PostMessage(WM_HIDE_MAINFRAME);
        }
    } else {
        KillTimer(TIMER_SETTLEMENT_WATCH);
    }
}

LRESULT CDlgFundLogon::OnDrawItem(WPARAM, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item == nullptr || item->CtlType != ODT_BUTTON) {
        return FALSE;
    }
    wchar_t text[64] = {};
    ::GetWindowTextW(item->hwndItem, text, 64);
    const bool primary = item->CtlID == IDC_LOGON_SUBMIT;
    HBRUSH brush = ::CreateSolidBrush(primary ? RGB(0x2F, 0x6F, 0xD6) : RGB(0xF4, 0xF6, 0xF9));
    ::FillRect(item->hDC, &item->rcItem, brush);
    ::DeleteObject(brush);
    ::SetBkMode(item->hDC, TRANSPARENT);
    ::SetTextColor(item->hDC, primary ? RGB(0xFF, 0xFF, 0xFF) : RGB(0x33, 0x55, 0x99));
    RECT rc = item->rcItem;
    if (item->CtlID == IDC_DIALOG_CLOSE) {
        ::DrawTextW(item->hDC, L"×", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        ::DrawTextW(item->hDC, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    return TRUE;
}

LRESULT CDlgFundLogon::OnLogonProgress(WPARAM wParam, LPARAM lParam) {
    if (wParam != LOGON_PROGRESS_KEY || lParam == 0) {
        return 1;
    }
    const auto* info = reinterpret_cast<const LogonProgressInfo*>(lParam);
    SetProgressText(info->stage == 9 || info->text == nullptr ? L"" : info->text);
    if (info->stage == 6) {
        m_progressRatio = 0.4;
    } else if (info->stage == 7) {
        m_progressRatio = 0.65;
    } else if (info->stage == 8) {
        m_progressRatio = 1.0;
    }
    return 1;
}

LRESULT CDlgFundLogon::OnLogonSettlement(WPARAM, LPARAM) {
    return 0;
}

LRESULT CDlgFundLogon::OnNeedVerify(WPARAM, LPARAM) {
    SetProgressText(L"您输入的账号或密码有误");
    EnterIdleState();
    return 0;
}

LRESULT CDlgFundLogon::OnFirstPassword(WPARAM, LPARAM) {
    EnterIdleState();
    return 0;
}

LRESULT CDlgFundLogon::OnShowError(WPARAM, LPARAM) {
    std::string text;
    CCtpTradeDataMgr::GetInstance()->GetLastErrorText(text);
    if (!text.empty()) {
        DlgMessageBox(m_hWnd, GbkToWide(text), L"提示", 0, 2, L"", 0, false);
    }
    EnterIdleState();
    return 0;
}
