#include "CWinApp.h"

#include "AfxTempMap.h"
#include "CWnd.h"

namespace {

CWinApp* g_pApp = nullptr;

} // namespace

CWinApp* AfxGetApp() {
    return g_pApp;
}

CWnd* AfxGetMainWnd() {
    return g_pApp != nullptr ? g_pApp->m_pMainWnd : nullptr;
}

CWinApp::CWinApp(LPCWSTR lpszAppName) : m_hInstance(::GetModuleHandleW(nullptr)), m_pszAppName(lpszAppName) {
    g_pApp = this;
}

CWinApp::~CWinApp() {
    if (g_pApp == this) {
        g_pApp = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run() {
    bool idle = true;
    LONG idleCount = 0;
    MSG peek;
    // After the first round each round starts from a queue just found empty, and the idle work needs no look of its
    // own: under Wine every look is a round trip to the wineserver, and every timer tick comes through here.
    bool empty = !::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE);
    for (;;) {
        while (idle && empty) {
            if (!OnIdle(idleCount++)) {
                idle = false;
            } else {
                empty = !::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE);
            }
        }
        do {
            if (!PumpMessage()) {
                return ExitInstance();
            }
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
        empty = true;
    }
}

BOOL CWinApp::PumpMessage() {
    const BOOL got = ::GetMessageW(&m_msgCur, nullptr, 0, 0);
    if (got == 0) {
        return FALSE;
    }
    if (got > 0 && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    HWND hWndMain = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
    if (CWnd::WalkPreTranslateTree(hWndMain, pMsg)) {
        return TRUE;
    }
    if (m_pMainWnd != nullptr && pMsg->hwnd != nullptr) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd->GetTopLevelParent() != m_pMainWnd) {
            return m_pMainWnd->PreTranslateMessage(pMsg);
        }
    }
    return FALSE;
}

BOOL CWinApp::OnIdle(LONG lCount) {
    // Only the outermost loop frees the temporary wrappers: a handler further up the stack may still hold one.
    if (lCount == 0) {
        AfxDeleteTempMaps();
    }
    return FALSE;
}

BOOL CWinApp::IsIdleMessage(const MSG* pMsg) {
    // Paint and caret-blink messages come by themselves and must not keep the idle work running.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCWSTR lpszIconName) const {
    return ::LoadIconW(nullptr, lpszIconName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCWSTR lpszCursorName) const {
    return ::LoadCursorW(nullptr, lpszCursorName);
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) {
        return -1;
    }
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd != nullptr) {
            pApp->m_pMainWnd->DestroyWindow();
        }
        return pApp->ExitInstance();
    }
    return pApp->Run();
}

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
