#pragma once

#include <windows.h>

class CWinApp;
class CWnd;

// The application object of the program (null before it is constructed and in a DLL).
CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();

// The module whose resources dialog templates, menus and bitmaps come from. It starts as the module this library
// is linked into; a program switches it to a resource DLL and back.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The module this library is linked into (the program, or the DLL that links it).
HINSTANCE AfxGetInstanceHandle();

// Registers (once) a window class with these attributes and returns its generated name, which stays valid for the
// life of the process.
LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);

// A message box owned by the main window (or the active window), captioned with the application's name.
int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// Routes a message through PreTranslateMessage: the application's when there is one, otherwise the chain from the
// message's window up to its top-level owner. Answers TRUE when the message was consumed.
BOOL AfxPreTranslateMessage(MSG* pMsg);
// Gets, pre-translates and dispatches one message; FALSE on WM_QUIT, which is kept for AfxGetQuitCode.
BOOL AfxPumpMessage();
// The exit code of the last WM_QUIT seen by AfxPumpMessage.
int AfxGetQuitCode();

// The program's start: runs InitInstance, then the message loop of the one CWinApp object, and answers the exit
// code. The library's own wWinMain calls it; see CWinApp.h.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);
