/*
 * Builds the frame, starts the session behind the login dialog and then drives both from WM_TIMER
 * on the UI thread. OnCreate prepares style, resource path and COM before CreateSession shows the
 * dialog, connects the fronts and sets the timers. From then on one timer sends queued queries and
 * another compares the manager's state with what is visible, swapping login dialog and trading
 * window. The trading window comes later, from a timer that fires once, so handlers test
 * m_pTradeWnd before they use it.
 */
#include "CMainWindow.h"

#include "CCtpTradeDataMgr.h"
#include "CDlgFundLogon.h"
#include "CFuturesSessionLink.h"
#include "CPaintManagerUI.h"
#include "CSimTradeDataMgr.h"
#include "CTradeCoperation.h"
#include "ColorStyle.h"
#include "CommonConfigInterface.h"
#include "ConfigCopyHelper.h"
#include "CtpLoginIdentity.h"
#include "DTradeCTP.h"
#include "LogonMessages.h"
#include "ScopedHandle.h"
#include "SimTradeInterface.h"
#include "StockCodeLoadThread.h"
#include "TextHelpers.h"
#include "ThreadStack.h"
#include "TradeModule.h"
#include "TransferSourceRegistration.h"
#include "resource.h"

#include <objbase.h>

#include <string>

namespace {

// Used for both x and y, far outside the desktop. The frame is moved there instead of hidden, so
// it remains a visible window that lies on no monitor.
constexpr int kParkedPosition = 100000;

bool g_firstSizeSeen = false;

} // namespace

BEGIN_MESSAGE_MAP(CMainWindow, CFrameWnd)
ON_WM_CREATE()
ON_WM_GETMINMAXINFO()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_MESSAGE(WM_SWITCH_FRONT, &CMainWindow::OnSwitchFront)
ON_MESSAGE(WM_RECONNECT_MD, &CMainWindow::OnReconnectMd)
ON_MESSAGE(WM_HIDE_MAINFRAME, &CMainWindow::OnHideMainFrame)
END_MESSAGE_MAP()

BOOL CMainWindow::PreCreateWindow(CREATESTRUCTW& cs) {
    CFrameWnd::PreCreateWindow(cs);
    cs.style &= ~WS_BORDER;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

int CMainWindow::OnCreate(LPCREATESTRUCT) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HICON icon = ::LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    // Without the tool window style and with WS_EX_APPWINDOW the frame gets a taskbar button.
    ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
    ::SetMenu(m_hWnd, nullptr);
    ModifyStyle(WS_SYSMENU, 0);
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    ModifyStyle(WS_THICKFRAME, 0);
    SetWindowText(L"CTP交易");

    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring resources(path);
    // Keeps the path up to and including the last backslash: C:\app\x.exe gives C:\app\resource\.
    resources = resources.substr(0, resources.find_last_of(L'\\') + 1) + L"resource\\";
    CPaintManagerUI::SetResourcePath(resources.c_str());
    CPaintManagerUI::SetInstance(instance);

    // The UI thread keeps COM for the whole run; the process ends without unwinding.
    CoInitialize(nullptr);
    CTradeCoperation::SetInitDLLNeeded(false);
    RegisterTransferSource();
    ModifyStyle(WS_CAPTION, WS_MAXIMIZE, SWP_FRAMECHANGED);
    MakeTopmostDefaultSize();
    CenterWindow();
    CreateSession();
    return 0;
}

void CMainWindow::CreateSession() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    manager->GetServerIndex();
    if (m_pFuturesLink == nullptr) {
        m_pFuturesLink = new CFuturesSessionLink(*manager);
    }
    // A timer comes after the dialog's first paint: the user waits for the dialog, not for the lists behind it.
    SetTimer(TIMER_TRADE_WINDOW, USER_TIMER_MINIMUM);
    if (m_pLogonDlg == nullptr) {
        m_pLogonDlg = new CDlgFundLogon(this);
        m_pLogonDlg->Create(IDD_FUND_LOGON, this);
        m_pLogonDlg->CenterWindow();
        // Set before the connects below, so that the manager knows the dialog by the time the
        // session has something to post to it.
        manager->SetLogonWindow(m_pLogonDlg->GetSafeHwnd());
    }
    m_pLogonDlg->ShowWindow(SW_SHOWNORMAL);
    // Painted now, before the fronts are dialled and the contract loader starts: the trader sees the dialog drawn
    // rather than an empty frame for the time that takes.
    m_pLogonDlg->UpdateWindow();

    // An empty price tick map means the instruments have not been loaded yet; a filled one saves
    // the query.
    if (CSimTradeDataMgr::GetInstance()->GetMarket2PriceTickMap().empty()) {
        SimTradeInterface::GetInstance()->QueryInstrumentAll(m_hWnd);
    }
    CommonConfigInterface::GetInstance()->RequestCommonConfig();
    const CString flow = ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\flow\\";
    if (GetFileAttributesW(flow) == INVALID_FILE_ATTRIBUTES) {
        // CreateDirectoryW makes only the last level of a path, so the module directory has to
        // exist already.
        CreateDirectoryW(flow, nullptr);
    }
    // Each connect starts the thread that waits in the API's Join.
    manager->ConnectMd();
    manager->ConnectTrade();
    // Nothing waits for the loader: its handle goes at once.
    const ScopedHandle loader(CreateThread(nullptr, 0, StockCodeLoadThread, nullptr, 0, nullptr));
    SetTimer(TIMER_QUOTE_PANEL, 500);
    SetTimer(TIMER_WINDOW_SWAP, 500);
    // PumpQuery sends at most one request per tick, which spaces the queries about 1.2 seconds
    // apart: five waiting requests take about six seconds.
    SetTimer(TIMER_QUERY_PUMP, 1200);
    SetTimer(TIMER_PARK_FRAME, 500);
}

void CMainWindow::CreateTradeWindow() {
    // WM_TIMER repeats until the timer is killed. Killing it first makes this run once, even if
    // creating the window pumps messages.
    KillTimer(TIMER_TRADE_WINDOW);
    ColorStyle::GetInstance()->LoadContractFlags();
    if (m_pTradeWnd == nullptr) {
        m_pTradeWnd = new DTradeCTP(nullptr, m_hWnd);
    }
    // The 500 by 500 rectangle is only a start; the window is fitted to the client area below.
    m_pTradeWnd->Create(m_hWnd, L"DUIWnd", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                        RECT{0, 0, 500, 500});
    // Stays hidden until SwapWindows finds the session ready and the contracts loaded.
    m_pTradeWnd->ShowWindow(false, true);
    CCtpTradeDataMgr::GetInstance()->SetTradeWindow(m_pTradeWnd->GetHWND());
    CRect client;
    GetClientRect(&client);
    // A minimised frame has an empty client area; OnSize then fits the window once the frame has a
    // size again.
    if (client.Width() > 0 && client.Height() > 0) {
        ::MoveWindow(m_pTradeWnd->GetHWND(), 0, 0, client.Width(), client.Height(), TRUE);
    }
}

void CMainWindow::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    // The smallest height is the default height, so only the width can go below the default size.
    const SIZE minimum = DTradeCTP::ScaledSize(DTradeCTP::kMinimumWidth, DTradeCTP::kDefaultHeight);
    lpMMI->ptMinTrackSize.x = minimum.cx;
    lpMMI->ptMinTrackSize.y = minimum.cy;
    Default();
}

void CMainWindow::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    if (cx > 0 && cy > 0 && !g_firstSizeSeen) {
        // Set before the call, because resizing the frame sends WM_SIZE again and would otherwise
        // lead back here.
        g_firstSizeSeen = true;
        MakeTopmostDefaultSize();
    }
    // Minimising reports a height of 0; the trading window then keeps its last size.
    if (m_pTradeWnd != nullptr && cy > 0 && m_pTradeWnd->GetHWND() != nullptr) {
        ::MoveWindow(m_pTradeWnd->GetHWND(), 0, 0, cx, cy, TRUE);
        const RECT area{0, 0, cx, cy};
        ::InvalidateRect(m_pTradeWnd->GetHWND(), &area, TRUE);
    }
}

BOOL CMainWindow::OnEraseBkgnd(CDC*) {
    // Reports the background as erased, so that Windows does not fill it before the content is
    // drawn and cause flicker.
    return TRUE;
}

void CMainWindow::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case TIMER_QUOTE_PANEL:
        if (m_pTradeWnd != nullptr) {
            m_pTradeWnd->RefreshQuotePanel();
        }
        break;
    case TIMER_QUERY_PUMP:
        if (m_pTradeWnd != nullptr) {
            PumpQuery();
        }
        break;
    case TIMER_WINDOW_SWAP:
        SwapWindows();
        break;
    case TIMER_PARK_FRAME:
        ParkFrame();
        break;
    case TIMER_TRADE_WINDOW:
        CreateTradeWindow();
        break;
    default:
        CFrameWnd::OnTimer(nIDEvent);
        break;
    }
}

void CMainWindow::PumpQuery() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    manager->WipeDroppedBankQuery();
    CtpQueryRequest request;
    // Takes one request at most; the others wait for the next tick.
    if (!manager->PopPendingQuery(request)) {
        return;
    }
    if (request.kind == CTP_QUERY_CONTRACTS) {
        SendLogonProgress(L"请求交易码表信息");
    } else if (request.kind == CTP_QUERY_SETTLEMENT_CONFIRM) {
        SendLogonProgress(L"请求结算单确认");
    }
    manager->SendQuery(request);
    manager->PurgeDoneQueries();
}

void CMainWindow::SendLogonProgress(const wchar_t* text) {
    LogonProgressInfo info{7, text};
    // The info lives on this stack frame. SendMessageW returns only after the dialog has handled
    // it, whereas a posted message would carry a dangling pointer.
    if (m_pLogonDlg != nullptr && m_pLogonDlg->GetSafeHwnd() != nullptr) {
        ::SendMessageW(m_pLogonDlg->GetSafeHwnd(), WM_LOGON_PROGRESS, LOGON_PROGRESS_KEY,
                       reinterpret_cast<LPARAM>(&info));
    }
}

void CMainWindow::AnnounceTradeUser() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    TradeUser user;
    // The identity holds GBK text, as CTP delivers it, while TradeUser takes wide strings.
    user.strUserId = GbkToWide(identity.UserID);
    user.strAccount = GbkToWide(identity.InvestorID);
    user.strName = CCtpTradeDataMgr::GetInstance()->GetInvestorName();
    TradeModule::SetUser(user);
}

void CMainWindow::SwapWindows() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const bool hasTradeWnd = m_pTradeWnd != nullptr && ::IsWindow(m_pTradeWnd->GetHWND());
    if (manager->IsSessionReady() && manager->IsContractsLoaded()) {
        // Runs on the change to ready, not on each tick: once the window is visible the test
        // fails. A minimised frame puts the change off to a later tick.
        if (hasTradeWnd && !::IsWindowVisible(m_pTradeWnd->GetHWND()) && !::IsIconic(m_hWnd)) {
            AnnounceTradeUser();
            // Brings the frame back from its parked position before the trading window shows in
            // it.
            CenterWindow();
            m_pTradeWnd->ShowWindow(true, true);
            // The login's deep calls are over; the window's own need far less of the stack.
            ReleaseUnusedThreadStack();
        }
        // Reached on every ready tick, also while the trading window is missing or the frame is
        // minimised.
        if (m_pLogonDlg != nullptr) {
            m_pLogonDlg->ShowWindow(SW_HIDE);
        }
        return;
    }
    // The session is no longer ready, or not yet. Only a trading window that is still showing
    // needs hiding and its frame parking; later ticks just keep the login dialog up.
    if (hasTradeWnd && ::IsWindowVisible(m_pTradeWnd->GetHWND())) {
        m_pTradeWnd->ShowWindow(false, true);
        MoveDefaultSize(kParkedPosition, kParkedPosition);
    }
    if (m_pLogonDlg != nullptr) {
        m_pLogonDlg->ShowWindow(SW_SHOWNORMAL);
    }
}

void CMainWindow::ParkFrame() {
    // Parks once per request: CreateSession and OnHideMainFrame each set this timer anew.
    KillTimer(TIMER_PARK_FRAME);
    MakeTopmostDefaultSize();
    MoveDefaultSize(kParkedPosition, kParkedPosition);
}

// The frame holds the trading window at the percentage its content is drawn at, so that none of it is cut off.
SIZE CMainWindow::DefaultSize() {
    return DTradeCTP::ScaledSize(DTradeCTP::kDefaultWidth, DTradeCTP::kDefaultHeight);
}

void CMainWindow::MakeTopmostDefaultSize() {
    const SIZE size = DefaultSize();
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 100, 200, size.cx, size.cy, SWP_NOMOVE);
}

void CMainWindow::MoveDefaultSize(int x, int y) {
    const SIZE size = DefaultSize();
    ::MoveWindow(m_hWnd, x, y, size.cx, size.cy, TRUE);
}

LRESULT CMainWindow::OnSwitchFront(WPARAM, LPARAM lParam) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    // The old trader API goes before another server is chosen. If SelectServer refuses the index
    // in lParam, nothing is connected and the market data API is left as it was.
    if (manager->GetTraderApi() != nullptr) {
        manager->ReleaseTraderApi();
    }
    if (!manager->SelectServer(static_cast<unsigned>(lParam))) {
        return 0;
    }
    manager->ConnectTrade();
    if (manager->GetMdApi() != nullptr) {
        manager->ReleaseMdApi();
    }
    manager->ConnectMd();
    return 0;
}

LRESULT CMainWindow::OnReconnectMd(WPARAM, LPARAM) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    // Renews the market data connection alone; the trader API and its login are not touched.
    if (manager->GetMdApi() != nullptr) {
        manager->ReleaseMdApi();
    }
    manager->ConnectMd();
    return 0;
}

LRESULT CMainWindow::OnHideMainFrame(WPARAM, LPARAM) {
    // Shares its id with the timer from CreateSession, so a pending one is replaced by this 100 ms
    // wait rather than joined by a second.
    SetTimer(TIMER_PARK_FRAME, 100);
    return 0;
}
