#pragma once

#include "WindowImplBase.h"

// The standby login window (DLogonCTP.xml): account, password, login, close and the server latency test. Nothing
// opens it; the main frame uses the login dialog CDlgFundLogon instead. A login click starts the session's login
// half a second later, without the checks, the verification code and the settlement step of the login dialog.
class DLogonCTP : public WindowImplBase {
public:
    // hParent: the main frame, which is asked to close and is told the server the latency test chose; may be null.
    explicit DLogonCTP(HWND hParent) : m_hParent(hParent) {}

    static constexpr int kWidth = 670;
    static constexpr int kHeight = 502;
    static constexpr UINT_PTR TIMER_LOGIN = 1015;

protected:
    LPCTSTR GetWindowClassName() const override { return L"DLogonCTP"; }
    CDuiString GetSkinFile() override { return CDuiString(L"DLogonCTP.xml"); }
    void OnClick(TNotifyUI& msg) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

private:
    void Login();

    HWND m_hParent;
    // A timer message may reach both message handlers: the login runs once per click.
    bool m_bLoginPending = false;
};
