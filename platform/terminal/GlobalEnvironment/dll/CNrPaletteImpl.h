/*
 * Looks up colours in a table that SelectSkin refills and fonts in a set built once by the
 * constructor. Until SelectSkin is called no colour is found, though GetSkin already answers 1.
 */
#pragma once

#include "CNrPalette.h"
#include "SkinFontSet.h"
#include "TerminalObject.h"

#include "CStringT.h"

#include <map>

class CNrPaletteImpl final : public TerminalObject<CNrPalette> {
public:
    explicit CNrPaletteImpl(int clientFont);

    COLORREF STDMETHODCALLTYPE GetColor(const wchar_t* name) override;
    HFONT STDMETHODCALLTYPE GetFont(const wchar_t* name) override;
    BOOL STDMETHODCALLTYPE SelectSkin(int skin) override;
    int STDMETHODCALLTYPE GetSkin() override { return m_skin; }

private:
    int m_skin = 1;
    std::map<CString, COLORREF> m_colours;
    SkinFontSet m_fonts;
};
