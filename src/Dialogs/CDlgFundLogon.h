#pragma once

#include "CDialogBase.h"
#include "CDpiButton.h"
#include "CEdit.h"
#include "CExButton.h"
#include "CSelectButton.h"

// The login dialog (template 30036): a borderless, owner-painted window with the account and the password, the
// server line, the options, the risk agreement and the login click with its cancel, the progress of the login
// chain and the session's login errors. It lives as long as the main frame.
class CDlgFundLogon : public CDialogBase {
public:
    explicit CDlgFundLogon(CWnd* pParent);
    ~CDlgFundLogon() override;

    static constexpr UINT_PTR TIMER_LOGON_PROGRESS = 6000;
    static constexpr UINT_PTR TIMER_SETTLEMENT_WATCH = 1016;
    static constexpr int kWidth = 670;
    static constexpr int kHeight = 502;

    // The soft keyboard's callback: 0 a character, 1 backspace, 2 the login click; on the one login dialog.
    static void OnSoftKeyInput(int kind, CString text);

    const CString& GetVerifyCode() const { return m_verifyCode; }
    bool IsVerifyRowShown() const { return m_bCodeRow; }
    bool IsLoggingIn() const { return m_bRunning; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnLogon();
    afx_msg void OnClose();
    afx_msg void OnRefreshCode();
    afx_msg void OnSoftKeyboard();
    afx_msg void OnRiskDisclosure();
    afx_msg void OnForgotAccount();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnLogonSubmit(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonSettlement(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNeedVerify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFirstPassword(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowError(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetLogonState(bool idle);
    void ApplyLogonButtonLook();
    bool CheckLogonInput();
    void RefreshVerifyCode();
    void ShowVerifyRow();
    void MoveMiddleRow(int y);
    void ShowPrompt(const wchar_t* text);
    void InvalidateStatus();
    int Scale(int value) const { return MulDiv(value, m_scale, 100); }
    CRect ScaledRect(int x, int y, int cx, int cy) const;
    bool IsWhiteSkin() const;
    COLORREF BackColour() const;

    CWnd* m_pParent;
    CEdit m_editAccount;
    CEdit m_editPassword;
    CEdit m_editCode;
    CExButton m_btnLogon;
    CExButton m_btnOpenAccount;
    CExButton m_btnRefreshCode;
    CExButton m_btnForgotAccount;
    CExButton m_btnForgotPassword;
    CExButton m_btnRisk;
    CDpiButton m_btnClose;
    CDpiButton m_btnKeyboard;
    CSelectButton m_chkRemember;
    CSelectButton m_chkHide;
    CSelectButton m_chkAgree;
    HBRUSH m_hBackBrush = nullptr;
    CString m_statusText;
    CString m_serverName;
    CString m_verifyCode;
    bool m_bRunning = false;
    bool m_bCodeRow = false;
    bool m_bErrorShown = false;
    int m_scale = 100;
    int m_progressWidth = 0;
    double m_progressRatio = 0.25;
};
