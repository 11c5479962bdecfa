/*
 * Turns clicks in the login window into a close request, a delayed login or the latency test
 * dialog. A click on the login button only sets the pending flag and starts a timer; WM_TIMER then
 * passes through HandleCustomMessage and MessageHandler to Login, which reads both fields and
 * starts the session.
 */
#include "DLogonCTP.h"

#include "CCtpTradeDataMgr.h"
#include "CEditCtrlUI.h"
#include "DlgTestNet.h"
#include "TextHelpers.h"
#include "WipeSecret.h"

void DLogonCTP::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const CDuiString name = msg.pSender->GetName();
    if (_wcsicmp(name, L"trade_close") == 0) {
        if (m_hParent != nullptr) {
            ::PostMessageW(m_hParent, WM_CLOSE, 0, 0);
        }
    } else if (_wcsicmp(name, L"user_pass_btn") == 0) {
        m_bLoginPending = true;
        ::SetTimer(m_hWnd, TIMER_LOGIN, 500, nullptr);
    } else if (_wcsicmp(name, L"trade_setting") == 0) {
        // The choice goes to the main frame, which switches the front.
        DlgTestNet dialog(CWnd::FromHandle(m_hParent));
        dialog.DoModal();
    }
}

LRESULT DLogonCTP::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (uMsg != WM_TIMER) {
        // bHandled stays untouched here, so only the timer branch can mark a message as handled.
        return 0;
    }
    bool handled = false;
    const LRESULT result = MessageHandler(uMsg, wParam, lParam, handled);
    bHandled = handled ? TRUE : FALSE;
    return result;
}

LRESULT DLogonCTP::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    if (uMsg == WM_TIMER && wParam == TIMER_LOGIN) {
        bHandled = true;
        Login();
    }
    return 0;
}

// SetTimer repeats until killed, so the timer is stopped first. A second click within the 500 ms
// restarts the same timer id, and one login follows. The flag is cleared before the fields are
// looked up, so a missing field ends the attempt quietly.
void DLogonCTP::Login() {
    ::KillTimer(m_hWnd, TIMER_LOGIN);
    if (!m_bLoginPending) {
        return;
    }
    m_bLoginPending = false;
    CControlUI* account = m_PaintManager.FindControl(L"user_name_edit");
    CControlUI* password = m_PaintManager.FindControl(L"user_pass_edit");
    if (account == nullptr || password == nullptr || account->GetInterface(L"EditCtrl") == nullptr ||
        password->GetInterface(L"EditCtrl") == nullptr) {
        return;
    }
    std::string typed = WideToGbk(password->GetText().GetData());
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const bool started = manager->StartLogin(WideToGbk(account->GetText().GetData()), typed);
    // The local copy is wiped only after StartLogin has returned, because that call still reads
    // it, and before the message box can hold the function open.
    WipeSecret(typed);
    if (!started) {
        ::MessageBoxW(m_hWnd, L"连接交易服务器失败", L"提示", MB_OK);
        manager->ConnectTrade();
    }
}
