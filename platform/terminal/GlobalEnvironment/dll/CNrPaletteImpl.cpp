#include "CNrPaletteImpl.h"

// This palette's windows draw at their own fixed sizes, so its fonts have no DPI variant.
CNrPaletteImpl::CNrPaletteImpl(int clientFont) {
    m_fonts.Build(SkinTable::NrFonts(), clientFont, 100);
}

COLORREF STDMETHODCALLTYPE CNrPaletteImpl::GetColor(const wchar_t* name) {
    if (name == nullptr) {
        return CLR_INVALID;
    }
    const auto it = m_colours.find(CString(name));
    return it != m_colours.end() ? it->second : CLR_INVALID;
}

HFONT STDMETHODCALLTYPE CNrPaletteImpl::GetFont(const wchar_t* name) {
    return m_fonts.Get(name, false);
}

BOOL STDMETHODCALLTYPE CNrPaletteImpl::SelectSkin(int skin) {
    m_skin = skin == 2 ? 2 : 1;
    m_colours.clear();
    for (const SkinColourRow& row : SkinTable::NrColours()) {
        m_colours[CString(row.key)] = SkinTable::Pick(row, m_skin);
    }
    return TRUE;
}
