#pragma once

#include <windows.h>

// Sent by a code box through its paint manager when its contract was resolved, changed or chosen.
inline constexpr wchar_t kKeyboardSelectNotify[] = L"keyboardselect";

// Posted by the standby keyboard's list to its dialog with the cookie of the chosen contract in lParam.
constexpr UINT WM_SUGGEST_SELECTED = 2026;
