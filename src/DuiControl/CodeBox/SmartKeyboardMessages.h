#pragma once

#include <windows.h>

// Sent by a code box through its paint manager when its contract was resolved, changed or chosen.
inline constexpr wchar_t kKeyboardSelectNotify[] = L"keyboardselect";

// Posted by the standby keyboard's list to its dialog with the cookie of the chosen contract in lParam.
constexpr UINT WM_SUGGEST_SELECTED = 2026;
// The standby keyboard's dialog asks its control to redeem a cookie (2026) or to search the edit's text (2027).
constexpr int kKeyboardStockChosen = 2026;
constexpr int kKeyboardTextChanged = 2027;

// What the standby code edit reports to its parent by WM_NOTIFY (wParam its control id); the codes reuse the
// numbers of the window messages behind them.
enum InputEditCode : UINT {
    INPUT_EDIT_SETFOCUS = 7,
    INPUT_EDIT_KILLFOCUS = 8,
    INPUT_EDIT_KEY = 256,   // data: InputEditKey
    INPUT_EDIT_WHEEL = 522, // data: InputEditWheel
    INPUT_EDIT_TEXT = 1280, // data: pointer to the pointer to the edit's text
};

struct InputEditNotify {
    NMHDR hdr;
    const void* pData;
};

struct InputEditKey {
    UINT nChar;
    UINT nRepCnt;
    UINT nFlags;
};

struct InputEditWheel {
    short zDelta;
    UINT nFlags;
    POINT pt;
};
