#pragma once

#include "KeyboardItemInfo.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <vector>

// The keyboard wizard's market class of a market number: 263 for the markets the terminal files as exchange-traded
// futures, -1 for every other.
int32_t KeyboardMarketClass(int market);

// A text into one of an entry's text fields, cut to fit.
template <size_t N> void SetKeyboardText(wchar_t (&field)[N], const wchar_t* text) {
    wcsncpy(field, text, N - 1);
    field[N - 1] = L'\0';
}

// Hands the entries to the terminal's keyboard wizard in place of what it held, and logs their number. The wizard
// keeps copies with references of their own, so the entries' attached objects are released and the list emptied
// in every case. False when nothing was registered: no wizard, or no entry.
bool RegisterKeyboardItems(std::vector<KeyboardItemInfo>& items);
