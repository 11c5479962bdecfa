#pragma once

#include <windows.h>

// The messages of the query container and its lists: those the terminal's other modules send the trading window,
// those the lists post to themselves, and those they send the terminal's windows.

// To the trading window, from the terminal's modules.
inline constexpr UINT WM_LIST_REFRESH_IF_VISIBLE = 1226;
inline constexpr UINT WM_TRADE_RELOAD = 1227;
inline constexpr UINT WM_LIST_RESET = 1228;
inline constexpr UINT WM_NEAR_DELIVERY_WARNING = 1246;
// wParam the tab index (0 positions .. 6 history), lParam the conditional orders' sub-tab. Also sent to the
// terminal's firm-trade and quick-trade windows by the today's lists.
inline constexpr UINT WM_SELECT_QUERY_TAB = 1253;
inline constexpr UINT WM_POSITION_LIST_SETTINGS = 1288;
// Clears the working-orders pane's user toggle; also sent to the terminal's host windows.
inline constexpr UINT WM_RESET_PANE_TOGGLE = 1292;
inline constexpr UINT WM_ASSET_RESET = 1319;

// Posted by the container and the lists to their own window.
inline constexpr UINT WM_QUERY_RISK_REFRESH = 1233;
// wParam the list, lParam 0: confirm and cancel the list's selected order.
inline constexpr UINT WM_CANCEL_SELECTED_ORDER = 1243;
// wParam the list, lParam a heap copy of the grid's event record, freed by the handler.
inline constexpr UINT WM_GRID_EVENT = 1280;
// wParam the list, lParam the action of the positions page's function bar.
inline constexpr UINT WM_POSITION_ACTION = 1307;

// To the terminal's main frame: show the quote page.
inline constexpr UINT WM_MAINFRAME_SHOW_QUOTE = 1293;
