#pragma once

#include <windows.h>

// The terminal's older skin palette (environment member GENV_SKIN_PALETTE), used by GDI-painted windows: colours
// as GDI COLORREF values and fonts by name. It follows the same skin as CARPalette.
class CNrPalette : public IUnknown {
public:
    // CLR_INVALID when the name is not defined.
    virtual COLORREF STDMETHODCALLTYPE GetColor(const wchar_t* name) = 0;
    // Null when the name is not defined; the palette owns the font.
    virtual HFONT STDMETHODCALLTYPE GetFont(const wchar_t* name) = 0;
    virtual BOOL STDMETHODCALLTYPE SelectSkin(int skin) = 0;
    virtual int STDMETHODCALLTYPE GetSkin() = 0;
};
