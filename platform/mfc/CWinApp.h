#pragma once

#include "AfxGlobals.h"

#include <windows.h>

class CWnd;

// The application object. Exactly one is constructed, as a static object of the program; the library's own
// wWinMain (defined with the constructor, so it comes with every program that has a CWinApp) calls AfxWinMain,
// which runs InitInstance and then Run. A program with a CWinApp therefore defines no wWinMain of its own and is
// linked with -municode (ctp_add_windows_program).
class CWinApp {
public:
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // FALSE ends the program: its main window, if any, is destroyed and ExitInstance runs.
    virtual BOOL InitInstance();
    // Answers the program's exit code; the default is that of the WM_QUIT that ended Run.
    virtual int ExitInstance();
    // The message loop: idle processing, PreTranslateMessage, dispatch; ExitInstance on WM_QUIT.
    virtual int Run();
    // Gives the message to its window and that window's parents (owners for popups) up to the main window, then,
    // for windows outside the main window's family, to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Called when the queue is empty; answers TRUE to be called again before the next message.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PumpMessage();

    CWnd* GetMainWnd() const { return m_pMainWnd; }
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCWSTR lpszIconName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCWSTR lpszCursorName) const;

    // The application ends when this window is destroyed.
    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPCWSTR m_pszAppName = nullptr;
    LPWSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

protected:
    static BOOL IsIdleMessage(const MSG* pMsg);

    MSG m_msgCur{};
};
