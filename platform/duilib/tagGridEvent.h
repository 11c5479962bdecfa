#pragma once

#include <windows.h>

// What a grid notification reports: it points its lParam at one of these while the notifiers run (a receiver that
// keeps it copies it). Six 32-bit fields: the grid's control id, the mouse key state (MK_*) of the event, the code
// below, the row (0 = header), the column and a value of the code's own (0 for the grid's codes).
struct tagGridEvent {
    int ctrlId = 0;
    int keyState = 0;
    int code = 0;
    int row = -1;
    int col = -1;
    int param = 0;
};
static_assert(sizeof(tagGridEvent) == 24);

// Codes and the notification each one travels in.
constexpr int GRID_CODE_CLICK = -2;          // "griditemclick": a left click on a cell
constexpr int GRID_CODE_DBLCLICK = -3;       // "griditemdbclick"
constexpr int GRID_CODE_RCLICK = -5;         // "griditemrclick"
constexpr int GRID_CODE_ICON = 1136;         // "gridiconclick": a click on a cell's image
constexpr int GRID_CODE_KEY_FOCUS = 1142;    // "griditemclick": the arrow keys moved the focus row
constexpr int GRID_CODE_HOVERTEXT = 1528;    // "gridhovertextclick": a click on a link cell
constexpr int GRID_SPECIAL_BUTTON_ID = 1526; // wParam of "gridspecialclick"

inline constexpr const wchar_t* DUI_MSGTYPE_GRIDITEMCLICK = L"griditemclick";
inline constexpr const wchar_t* DUI_MSGTYPE_GRIDITEMDBCLICK = L"griditemdbclick";
inline constexpr const wchar_t* DUI_MSGTYPE_GRIDITEMRCLICK = L"griditemrclick";
inline constexpr const wchar_t* DUI_MSGTYPE_GRIDICONCLICK = L"gridiconclick";
inline constexpr const wchar_t* DUI_MSGTYPE_GRIDHOVERTEXTCLICK = L"gridhovertextclick";
// wParam: GRID_SPECIAL_BUTTON_ID.
inline constexpr const wchar_t* DUI_MSGTYPE_GRIDSPECIALCLICK = L"gridspecialclick";
// The user dropped a header column elsewhere: wParam the column's old index, lParam its new one. The grid has
// moved the column's width, its header texts and the sort column already.
inline constexpr const wchar_t* DUI_MSGTYPE_GRIDHEADERSORT = L"gridheaderSort";
