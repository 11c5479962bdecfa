#pragma once

#include <windows.h>

namespace Gdiplus {
class Image;
}

// The terminal's skin palette (CARPalette of the global environment) as the controls and dialogs use it. Every
// answer has a fallback, so a control still draws when the environment is not there.
class CPaletteAccess {
public:
    // The colour of the key as a GDI colour, or fallback when the palette or the key is missing.
    static COLORREF Colour(const wchar_t* key, COLORREF fallback);
    // The palette's 0xAARRGGBB value, 0xFFFFFFFF when missing.
    static DWORD Argb(const wchar_t* key);
    // The palette owns images; they stay valid while the environment lives. Null when missing.
    static Gdiplus::Image* Image(const wchar_t* name);
    // The palette's font of the key at ScalePercent: the palette's own font at 100 %,
    // else a scaled copy kept for the rest of the process. Null when missing.
    static HFONT Font(const wchar_t* key);
    // Skin 2 of the palette.
    static bool IsWhiteSkin();
    // The percentage every window draws at: the terminal's effective DPI percentage (100 in its no-scaling mode)
    // while the system itself is scaled, else 100.
    static int ScalePercent();
};
