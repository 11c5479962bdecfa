#pragma once

#include "CFrameWnd.h"

class CDlgFundLogon;
class CFuturesSessionLink;
class DTradeCTP;

// The process's main frame: hosts the trading window, owns the login dialog, starts the CTP session and drives it
// with timers. It stays parked off-screen until the session is ready.
class CMainWindow : public CFrameWnd {
public:
    CMainWindow() = default;

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

    static constexpr UINT_PTR TIMER_QUOTE_PANEL = 1010;
    static constexpr UINT_PTR TIMER_QUERY_PUMP = 1012;
    static constexpr UINT_PTR TIMER_WINDOW_SWAP = 1016;
    static constexpr UINT_PTR TIMER_PARK_FRAME = 1018;
    static constexpr UINT_PTR TIMER_TRADE_WINDOW = 1020;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnSwitchFront(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReconnectMd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHideMainFrame(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreateSession();
    void CreateTradeWindow();
    void PumpQuery();
    void SendLogonProgress(const wchar_t* text);
    void SwapWindows();
    // The terminal's services learn who trades, on the UI thread, once the trading window shows.
    void AnnounceTradeUser();
    void ParkFrame();
    void MakeTopmostDefaultSize();
    void MoveDefaultSize(int x, int y);
    static SIZE DefaultSize();

    DTradeCTP* m_pTradeWnd = nullptr;
    CDlgFundLogon* m_pLogonDlg = nullptr;
    // The terminal's trade library asks the session through it for the whole run.
    CFuturesSessionLink* m_pFuturesLink = nullptr;
};
