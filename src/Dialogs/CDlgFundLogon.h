#pragma once

#include "AccountHistoryFile.h"
#include "CDialogBase.h"
#include "CDpiButton.h"
#include "CEditCtrl.h"
#include "CExButton.h"
#include "CFundLogonDlg.h"
#include "CSelectButton.h"
#include "EditCtrlMsgInterface.h"
#include "LogonRoad.h"
#include "PaletteImageOnUse.h"
#include "ScopedGdiObject.h"

#include <vector>

class CDlgSettlementConfirm;
class CLightCanvas;
class CNrvDialog;
namespace FundLogonLook {
struct SkinColours;
}
namespace Gdiplus {
class Image;
}

// The login dialog (template 30036): a borderless, owner-painted window with the account box and its remembered
// accounts, the password, the server line, the options, the risk agreement and the login click with its cancel, the
// progress of the login chain and the session's login errors. It lives as long as the main frame; the login road
// decides what it shows and does as the chain goes on.
class CDlgFundLogon : public CDialogBase, public EditCtrlMsgInterface, private LogonRoadHost {
public:
    explicit CDlgFundLogon(CWnd* pParent);
    ~CDlgFundLogon() override;

    static constexpr UINT_PTR TIMER_LOGON_PROGRESS = 6000;
    static constexpr UINT_PTR TIMER_SETTLEMENT_WATCH = 1016;
    static constexpr UINT_PTR TIMER_LOGON_TIMEOUT = 6001;
    static constexpr int kWidth = 670;
    static constexpr int kHeight = 502;

    // The soft keyboard's callback: 0 a character, 1 backspace, 2 the login click; on the one login dialog.
    static void OnSoftKeyInput(int kind, CString text);

    // A CPackager<bool>: centre the dialog on the desktop. Any other parameter is refused (0).
    BOOL SetParam(IUnknown* pParam) override;
    // Runs the dialog modally unless another one already does in this session (then 0); the end result.
    INT_PTR DoModal() override;

    // idle true: ready for a login; false: logging in, inputs disabled, progress running.
    void SetLogonState(bool idle);
    // The remembered accounts after a login start (remember on: add and make it the last; off: forget it).
    void SaveAccountHistory();
    // The server name of the trade server list's entry index; another index keeps the name.
    void ShowServerName(int index);

    const CString& GetAccount() const { return m_account; }
    const std::vector<CString>& GetHistory() const { return m_history; }
    const CString& GetServerName() const { return m_serverName; }
    const CString& GetVerifyCode() const { return m_verifyCode; }
    // 0 normal, 1 hover, 2 pressed; the three parts of the server line always share it.
    int GetServerLineState() const { return m_serverStates[0]; }
    bool IsVerifyRowShown() const { return m_road.IsCodeRowShown(); }
    // What the error line says; empty when it shows the status text.
    const wchar_t* GetErrorText() const { return m_road.ErrorText().c_str(); }
    bool IsLoggingIn() const { return m_road.IsLoggingIn(); }
    CFundLogonDlg& GetAccountBox() { return m_accountBox; }

    bool OnEditCtrlReturn(CEditCtrl* pEdit) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnLogon();
    afx_msg void OnCloseButton();
    afx_msg void OnRefreshCode();
    afx_msg void OnSoftKeyboard();
    afx_msg void OnRiskDisclosure();
    afx_msg void OnForgotAccount();
    afx_msg void OnOpenAccount();
    afx_msg void OnForgotPassword();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnMove(int x, int y);
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnButtonClick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonSubmit(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonEnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonReset(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLogonSettlement(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSwitchFront(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNeedVerify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFirstPassword(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowError(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFrontLost(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAccountTab(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAccountSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeleteAccount(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAccountSpace(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LoadPalette();
    void CreateEdits();
    // The remembered accounts from the file, into the box and its list.
    void LoadAccountHistory();
    void FillAccountList();
    void RefillAccountList();
    void OnHideToggle();
    void ApplyLogonButtonLook();
    void EnableInputs(bool enable);
    void RunLogonClick();
    // Tab and Shift+Tab: the next or previous input of the form that can take the focus.
    void MoveTabFocus(bool forward);
    void CloseSoftKeyboard();
    // Hands the keyboard its place (clear of the form, inside the work area) and the password callback.
    void HangSoftKeyboard(CNrvDialog& keyboard) const;
    POINT SoftKeyboardCorner(const CNrvDialog& keyboard) const;
    // The password edit's text in GBK; the caller wipes it once handed over.
    std::string TypedPasswordGbk() const;
    bool CheckLogonInput();
    void MoveMiddleRow(int y);
    void CloseAndQuit();
    void LoadWindowIcon();

    void Paint(CDC& dc, const CRect& client);
    void PaintServerLine(CDC& dc, CLightCanvas& canvas, const FundLogonLook::SkinColours& colours);
    void PaintStatusLine(CDC& dc, CLightCanvas& canvas, const FundLogonLook::SkinColours& colours);
    void UpdateServerAreas();
    bool InServerLine(CPoint point) const;
    void SetServerStates(int state);
    bool AnyServerState(int state) const;
    void ServerLineMove(CPoint point);
    void ServerLineDown(CPoint point);
    void ServerLineUp(CPoint point);
    void ServerLineLeave();
    // The server latency test, modal over this dialog, is opened from here.
    void OpenLatencyTest();
    void InvalidateServerStrip();
    void InvalidateEditStrip(int lineY);

    // The login road's jobs.
    void StartTimer(LogonTimer timer, unsigned ms) override;
    void StopTimer(LogonTimer timer) override;
    void ShowLogonState() override;
    void InvalidateStatus() override;
    void InvalidateProgress() override;
    void RefreshVerifyCode() override;
    void ShowVerifyRow() override;
    void ShowPrompt(const wchar_t* text) override;
    bool StartSession() override;
    void ReconnectSession() override;
    void CancelSession() override;
    void EndSession() override;
    void RequestSettlementPage() override;
    SettlementEnd RunSettlementPage() override;
    void TellSettlementPage(PageNotice notice) override;
    void ChangeFirstPassword() override;
    void ShowSessionErrors() override;

    int Scale(int value) const { return MulDiv(value, m_scale, 100); }
    CRect ScaledRect(int x, int y, int cx, int cy) const;
    CRect ScaledBounds(int left, int top, int right, int bottom) const;
    CRect ProgressBarRect() const;
    void Place(CWnd& wnd, int x, int y, int cx, int cy);
    bool IsWhiteSkin() const;
    COLORREF BackColour() const;
    FundLogonLook::SkinColours Colours() const;

    CWnd* m_pParent;
    AccountHistoryFile m_historyFile;
    CString m_account;
    CString m_verifyCode;
    CString m_serverName;
    LogonRoad m_road{*this};
    bool m_bInLogonClick = false;
    bool m_bCentre = false;
    bool m_bTrackingLeave = false;
    int m_endResult = 0;
    int m_serverStates[3] = {0, 0, 0};
    CRect m_rcServerIcon;
    CRect m_rcServerName;
    CRect m_rcServerArrow;
    std::vector<CString> m_history;
    std::vector<CWnd*> m_tabOrder;
    // The settlement page while it runs modally over the dialog.
    CDlgSettlementConfirm* m_pSettlement = nullptr;
    int m_scale = 100;

    // Anchors at 100 %: the form's left and right edge, the lines under the password and the code, the separator
    // between the two links of the middle row.
    int m_x0 = 0;
    int m_x1 = 0;
    int m_passwordLineY = 0;
    int m_codeLineY = 0;
    int m_separatorX = 0;
    int m_separatorY = 0;

    HFONT m_fontTitle = nullptr;
    HFONT m_fontText = nullptr;
    HFONT m_fontCaption = nullptr;
    Gdiplus::Image* m_imgBackground = nullptr;
    Gdiplus::Image* m_imgLock = nullptr;
    PaletteImageOnUse m_imgLockHover{L"Fund.LockHover"};
    PaletteImageOnUse m_imgShield{L"Fund.Sheild"};
    PaletteImageOnUse m_imgShieldHover{L"Fund.SheildHover"};
    PaletteImageOnUse m_imgWarning{L"Fund.MsgWarning"};
    Gdiplus::Image* m_imgServer = nullptr;
    PaletteImageOnUse m_imgServerHover{L"Fund.ServerHover"};
    Gdiplus::Image* m_imgArrowRight = nullptr;

    CFundLogonDlg m_accountBox;
    CEditCtrl m_editPassword;
    CEditCtrl m_editCode;
    CFont m_passwordFont;
    CFont m_editFont;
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
    ScopedGdiObject<HBRUSH> m_backBrush;
    HICON m_hIconSmall = nullptr;
    HICON m_hIconLarge = nullptr;
};
