/*
 * Looks up a colour or font by name in the palette held by the global environment, taking a
 * reference for each call and releasing it before returning.
 */
#include "NrPaletteAccess.h"

#include "CGlobalEnv.h"
#include "CNrPalette.h"

namespace {

// The palette with a reference for the caller, or null.
CNrPalette* AcquirePalette() {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return nullptr;
    }
    CNrPalette* palette = env->GetMemberAs<CNrPalette>(GENV_SKIN_PALETTE);
    // The palette carries its own reference, so the environment can go first; each caller releases
    // the palette.
    env->Release();
    return palette;
}

} // namespace

COLORREF NrPaletteAccess::Colour(const wchar_t* name, COLORREF fallback) {
    CNrPalette* palette = AcquirePalette();
    if (palette == nullptr) {
        return fallback;
    }
    const COLORREF colour = palette->GetColor(name);
    palette->Release();
    return colour != CLR_INVALID ? colour : fallback;
}

HFONT NrPaletteAccess::Font(const wchar_t* name) {
    CNrPalette* palette = AcquirePalette();
    if (palette == nullptr) {
        return nullptr;
    }
    HFONT font = palette->GetFont(name);
    palette->Release();
    return font;
}
