/*
 * Creates the GDI fonts of a table and finds them by key. The set owns the handles: Build and the
 * destructor delete them, so a caller must neither delete a font from Get nor keep it beyond that.
 */
#include "SkinFontSet.h"

namespace {

HFONT MakeFont(const wchar_t* face, int pixels, int weight) {
    // A negative height asks for the character height in pixels; a positive one would mean the
    // cell height, with smaller letters.
    return CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

} // namespace

SkinFontSet::~SkinFontSet() {
    Clear();
}

void SkinFontSet::Clear() {
    for (auto& [key, fonts] : m_fonts) {
        if (fonts.plain != nullptr) {
            DeleteObject(fonts.plain);
        }
        if (fonts.dpi != nullptr) {
            DeleteObject(fonts.dpi);
        }
    }
    m_fonts.clear();
}

void SkinFontSet::Build(std::span<const SkinFontRow> rows, int clientFont, int systemPercent) {
    Clear();
    const wchar_t* clientFace = clientFont == 1 ? L"微软雅黑" : L"宋体";
    for (const SkinFontRow& row : rows) {
        const wchar_t* face = row.face != nullptr ? row.face : clientFace;
        Fonts fonts;
        fonts.plain = MakeFont(face, row.pixels, row.weight);
        // At 150 % a row of 12 pixels gets a second font of 18; at 100 % Get answers with the
        // plain one.
        if (systemPercent > 100) {
            fonts.dpi = MakeFont(face, MulDiv(row.pixels, systemPercent, 100), row.weight);
        }
        m_fonts[CString(row.key)] = fonts;
    }
}

HFONT SkinFontSet::Get(const wchar_t* key, bool dpi) const {
    if (key == nullptr) {
        return nullptr;
    }
    const auto it = m_fonts.find(CString(key));
    if (it == m_fonts.end()) {
        return nullptr;
    }
    return dpi && it->second.dpi != nullptr ? it->second.dpi : it->second.plain;
}
