#pragma once

#include "SkinTable.h"

#include "CStringT.h"

#include <map>
#include <span>

// The fonts of a palette: one GDI font per key at 100 %, and a second one scaled to the system percentage when
// that is above 100 % (the DPI font map).
class SkinFontSet {
public:
    SkinFontSet() = default;
    SkinFontSet(const SkinFontSet&) = delete;
    SkinFontSet& operator=(const SkinFontSet&) = delete;
    ~SkinFontSet();

    // clientFont is the terminal's client font setting: 1 selects "微软雅黑" for the faces the skin leaves open.
    void Build(std::span<const SkinFontRow> rows, int clientFont, int systemPercent);
    HFONT Get(const wchar_t* key, bool dpi) const;

private:
    struct Fonts {
        HFONT plain = nullptr;
        HFONT dpi = nullptr;
    };

    void Clear();

    std::map<CString, Fonts> m_fonts;
};
