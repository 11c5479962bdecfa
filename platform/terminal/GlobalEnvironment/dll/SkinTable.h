#pragma once

#include <windows.h>

#include <span>

// The colours and fonts of the two skins. One row per key holds the value of the dark skin 1 and of the white
// skin 2, so no key can be defined for one skin only.
struct SkinColourRow {
    const wchar_t* key;
    DWORD dark;
    DWORD white;
};

struct SkinFontRow {
    const wchar_t* key;
    const wchar_t* face; // null: the client font setting picks the face (1 "微软雅黑", else "宋体")
    int pixels;          // character height at 100 %
    int weight;
};

class SkinTable {
public:
    // CARPalette colours, 0xAARRGGBB.
    static std::span<const SkinColourRow> ArColours();
    static std::span<const SkinFontRow> ArFonts();
    // CNrPalette colours, COLORREF.
    static std::span<const SkinColourRow> NrColours();
    static std::span<const SkinFontRow> NrFonts();

    static DWORD Pick(const SkinColourRow& row, int skin) { return skin == 2 ? row.white : row.dark; }
};
