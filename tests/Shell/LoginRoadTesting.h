#pragma once

#include "ProgramTest.h"

#include <windows.h>

#include <string>

// The login road of the real program with the front's faults and the dialog's keys: what the tests of it share.
class LoginRoadTesting : public ProgramTest {
protected:
    // Longer than a tick of the frame's window swap (500 ms) plus its parking (100 ms) after the login dialog shows.
    static constexpr DWORD kSwapPeriod = 1500;

    // The login dialog's error line (the red text under the login button, at 100 %) is painted.
    static bool ShowsErrorLine(HWND logon);
    // The window that has the keyboard focus in the thread of this window.
    static HWND FocusOf(HWND window);
    // The login dialog's edits.
    static HWND AccountEdit(HWND logon);
    static HWND PasswordEdit(HWND logon);
    // A key typed into the window that has the focus: key down, its character, key up.
    static void Type(HWND logon, UINT virtualKey, wchar_t character);

    // The remembered accounts as the login dialog finds them at start (config\tradeusersetprofile.ini).
    bool WriteAccountHistory(const std::wstring& last, const std::wstring& accounts, bool hide, bool remember) const;
    std::wstring ReadAccountHistory(const wchar_t* key) const;

    // The front answers every request this late from now on.
    void DelayFront(int ms);
    // The front quits, and a new one starts on its ports with its state; the program connects to it again.
    void RestartFront();
    // The front has the program's trader connection again, and the program's session has connected more often than
    // the count taken before the loss. The front counts a connection when it takes it, the program's library only
    // after the handshake that follows: a login clicked in between finds no front.
    bool WaitForTradeConnection(const ProgramProcess& program, size_t connectsBefore);
};
