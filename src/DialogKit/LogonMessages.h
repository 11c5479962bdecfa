#pragma once

#include <windows.h>

#include <cstdint>

// Messages between the main frame and the login dialog.
inline constexpr UINT WM_LOGON_PROGRESS = 1124;
// Sent by no module of this program: end the login dialog, respectively bring it back to idle.
inline constexpr UINT WM_LOGON_END = 1617;
inline constexpr UINT WM_LOGON_RESET = 1618;
inline constexpr UINT WM_LOGON_SETTLEMENT = 2045;
inline constexpr UINT WM_SWITCH_FRONT = 2255;
// The latency test's window tells its host the confirmed server (lParam the server index).
inline constexpr UINT WM_NETTEST_SERVER_CHOSEN = WM_USER + 0x59;
inline constexpr UINT WM_RECONNECT_MD = 3256;
inline constexpr UINT WM_HIDE_MAINFRAME = 3356;

// WM_LOGON_PROGRESS acts only on this wParam.
inline constexpr WPARAM LOGON_PROGRESS_KEY = 15;

// lParam of WM_LOGON_PROGRESS; text is valid only during the synchronous send.
struct LogonProgressInfo {
    int32_t stage;
    const wchar_t* text;
};
