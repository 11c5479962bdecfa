#pragma once

#include "CBrush.h"
#include "CCefBrowserInterface.h"
#include "CCefBrowserWnd.h"
#include "CDialog.h"
#include "CDpiButton.h"
#include "CExButton.h"

#include <memory>
#include <string>

inline constexpr UINT WM_SETTLEMENT_CLOSE = 1295;
inline constexpr UINT WM_SETTLEMENT_QUERY_RESULT = 30007;
inline constexpr UINT WM_SETTLEMENT_CONFIRM_RESULT = 30015;
// Posted by the login dialog when the trader front is lost while the page is open.
inline constexpr UINT WM_SETTLEMENT_FRONT_LOST = 1296;

// The settlement statement of the previous trading day in the browser page, with "确认" and "暂不确认" (template
// 32727). Ends with 1 when the session became ready, 2 when the user refused or closed it, or when the front was
// lost (IsFrontLost).
class CDlgSettlementConfirm : public CDialog, public CCefBrowserInterface {
public:
    explicit CDlgSettlementConfirm(CWnd* pParent = nullptr);
    ~CDlgSettlementConfirm() override;

    static constexpr UINT_PTR TIMER_RETRY = 100;
    static constexpr UINT_PTR TIMER_TEXT = 101;
    static constexpr UINT_PTR TIMER_READY = 102;
    static constexpr UINT_PTR TIMER_CONFIRM_ANSWER = 103;
    // A confirmation that has not made the session ready by then is taken as lost, and "确认" works again.
    static constexpr UINT kConfirmAnswerMs = 5000;

    INT_PTR DoModal() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void SetStatementText(const std::wstring& text);

    // The text as the body of a single-quoted script string: every character that could end the string or the
    // line is written as an escape, so any statement reaches the page as text.
    static std::wstring EscapeScriptString(const std::wstring& text);

    CCefBrowserWnd* GetBrowser() const { return m_pBrowser.get(); }
    bool IsConfirmPending() const { return m_bConfirmPending; }
    // The page ended because the connection to the trading server was lost.
    bool IsFrontLost() const { return m_bFrontLost; }

    void OnPageLoaded() override;
    bool OnBrowserKey(UINT nKey) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnCloseButton();
    afx_msg void OnConfirm();
    afx_msg void OnLater();
    afx_msg LRESULT OnSettlementClose(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQueryResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConfirmResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFrontLost(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LayoutControls();
    void RetryLater();
    void EndWith(int result);
    void SendConfirm();
    int HitEdge(CPoint point) const;

    bool m_bClosing = false;
    bool m_bConfirmPending = false;
    bool m_bFrontLost = false;
    bool m_bWhiteSkin = false;
    int m_nTitleHeight;
    int m_nBottomHeight;
    int m_nRetry = 1;
    std::wstring m_statementText;
    bool m_bHasStatement = false;
    COLORREF m_background = RGB(0x26, 0x26, 0x26);
    COLORREF m_titleBackground = RGB(0x33, 0x33, 0x33);
    COLORREF m_titleText = RGB(0xE0, 0xE0, 0xE0);
    COLORREF m_splitLine = RGB(0x44, 0x44, 0x44);
    COLORREF m_contextText = RGB(0xC8, 0xC8, 0xC8);
    COLORREF m_browserFrame = RGB(0x1F, 0x1F, 0x1F);
    HFONT m_titleFont = nullptr;
    HFONT m_textFont = nullptr;
    CBrush m_backgroundBrush;
    CDpiButton m_btnClose;
    CExButton m_btnConfirm;
    CExButton m_btnLater;
    RECT m_browserRect{};
    std::unique_ptr<CCefBrowserWnd> m_pBrowser;
};
