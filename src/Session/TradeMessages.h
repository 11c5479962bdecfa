#pragma once

#include <windows.h>

// The window messages the session posts to the trading window and the login dialog (wParam and lParam 0), and the
// data ids of the callback results it queues for the windows.
inline constexpr UINT WM_TRADE_PUSH_CTP_MSG = 1224;
inline constexpr UINT WM_TRADE_RSP_INFO = 1234;
inline constexpr UINT WM_LOGON_NEED_VERIFY = 1619;
inline constexpr UINT WM_TRADE_SHOW_ERROR = 1724;
inline constexpr UINT WM_LOGON_FIRST_PASSWORD = 1725;
// The trader front was lost; wParam 1 when the session was ready (the user was trading), else 0.
inline constexpr UINT WM_LOGON_FRONT_LOST = 1726;
// Posted to the trading window by the positions lists (load the selected position) and the compact orders list
// (wParam: the index of the order to cancel in the current order list).
inline constexpr UINT WM_TRADE_SELECT_POSITION = 2025;
inline constexpr UINT WM_TRADE_CANCEL_ORDER = 2026;

inline constexpr int CTP_RSP_BANK_TO_FUTURE = 10004;
inline constexpr int CTP_RSP_FUTURE_TO_BANK = 10005;
