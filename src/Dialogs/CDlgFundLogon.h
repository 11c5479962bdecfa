#pragma once

#include "CDialog.h"
#include "CEdit.h"

// The login dialog (template 30036): account and password, the login click and its cancel, the progress of the
// login chain and the session's login errors. It lives as long as the main frame.
class CDlgFundLogon : public CDialog {
public:
    explicit CDlgFundLogon(CWnd* pParent);

    static constexpr UINT_PTR TIMER_ANIMATION = 6000;
    static constexpr UINT_PTR TIMER_SETTLEMENT_WATCH = 1016;
    static constexpr int kMaxAccount = 15;
    static constexpr int kMaxPassword = 40;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnLogon();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonSettlement(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNeedVerify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFirstPassword(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowError(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void EnterRunningState();
    void EnterIdleState();
    void CancelLogon();
    void ShowPrompt(const wchar_t* text);
    void SetProgressText(const wchar_t* text);

    CWnd* m_pParent;
    CEdit m_editAccount;
    CEdit m_editPassword;
    CWnd m_progress;
    bool m_bRunning = false;
    double m_progressRatio = 0.0;
};
