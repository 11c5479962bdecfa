#pragma once

#include <windows.h>

// The terminal's older skin palette (CNrPalette of the global environment) for the GDI-painted standby keyboard.
// Every answer has a fallback, so the keyboard still draws without the environment.
class NrPaletteAccess {
public:
    static COLORREF Colour(const wchar_t* name, COLORREF fallback);
    // The palette owns the font; null when it or the name is missing.
    static HFONT Font(const wchar_t* name);
};
