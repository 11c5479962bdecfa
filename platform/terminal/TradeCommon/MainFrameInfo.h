#pragma once

#include <windows.h>

// What the terminal's main frame leaves in the global environment's context "CONTEXT_MAINFRAME_INFO", boxed in a
// CPackager: the window that shows the quote page and the host whose pane toggle the lists reset.
struct MainFrameInfo {
    int nValue = 0;
    HWND hMainFrame = nullptr; // takes WM_MAINFRAME_SHOW_QUOTE
    HWND hHost = nullptr;      // takes WM_RESET_PANE_TOGGLE
};
