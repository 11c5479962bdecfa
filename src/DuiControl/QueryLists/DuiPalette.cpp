/*
 * Looks up fonts and images in the skin palette of the global environment. Each lookup holds a
 * counted reference to the palette only while it asks for the key, and releases it before
 * returning.
 */
#include "DuiPalette.h"

#include "CARPalette.h"
#include "CGlobalEnv.h"

namespace {

// The palette with a reference for the caller, or null.
CARPalette* AcquirePalette() {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return nullptr;
    }
    CARPalette* palette = env->GetMemberAs<CARPalette>(GENV_AR_PALETTE);
    // The palette came with its own reference, so the environment's can go here.
    env->Release();
    return palette;
}

} // namespace

HFONT DuiPalette::Font(const wchar_t* key, bool dpi) {
    CARPalette* palette = AcquirePalette();
    if (palette == nullptr) {
        return nullptr;
    }
    HFONT font = palette->GetFont(key, dpi ? TRUE : FALSE);
    palette->Release();
    return font;
}

Gdiplus::Image* DuiPalette::Image(const wchar_t* key, bool dpi) {
    CARPalette* palette = AcquirePalette();
    if (palette == nullptr) {
        return nullptr;
    }
    Gdiplus::Image* image = palette->GetPngGdiPlus(key, dpi ? TRUE : FALSE);
    palette->Release();
    return image;
}
