#pragma once

#include <windows.h>

namespace Gdiplus {
class Image;
}

// The terminal's skin palette (CARPalette of the global environment) as the DuiLib lists read it: the DPI variant
// of a font or image is asked for when the control's paint manager scales. Null when the palette or the key is
// missing; the palette owns what it hands out.
class DuiPalette {
public:
    static HFONT Font(const wchar_t* key, bool dpi);
    static Gdiplus::Image* Image(const wchar_t* key, bool dpi);
};
