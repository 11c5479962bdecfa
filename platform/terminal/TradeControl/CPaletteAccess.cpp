#include "CPaletteAccess.h"

#include "CARPalette.h"
#include "CGlobalEnv.h"
#include "CSysDPI.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// The palette with a reference for the caller, or null.
CARPalette* AcquirePalette() {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return nullptr;
    }
    CARPalette* palette = env->GetMemberAs<CARPalette>(GENV_AR_PALETTE);
    env->Release();
    return palette;
}

// Scaled copies of palette fonts, by the palette's font and the percentage. A skin change gives the palette new
// fonts; copies of the old ones stay, which bounds the cache by skins × fonts × percentages.
class ScaledFonts {
public:
    ~ScaledFonts() {
        for (auto& [key, font] : m_fonts) {
            DeleteObject(font);
        }
    }

    HFONT Get(HFONT plain, int percent) {
        std::lock_guard<std::mutex> lock(m_mutex);
        HFONT& font = m_fonts[{plain, percent}];
        if (font == nullptr) {
            LOGFONTW logFont{};
            if (GetObjectW(plain, sizeof(logFont), &logFont) == 0) {
                return plain;
            }
            logFont.lfHeight = MulDiv(logFont.lfHeight, percent, 100);
            logFont.lfWidth = MulDiv(logFont.lfWidth, percent, 100);
            font = CreateFontIndirectW(&logFont);
        }
        return font != nullptr ? font : plain;
    }

private:
    std::mutex m_mutex;
    std::map<std::pair<HFONT, int>, HFONT> m_fonts;
};

} // namespace

DWORD CPaletteAccess::Argb(const wchar_t* key) {
    CARPalette* palette = AcquirePalette();
    if (palette == nullptr) {
        return 0xFFFFFFFF;
    }
    const DWORD value = palette->GetIndex(key);
    palette->Release();
    return value;
}

COLORREF CPaletteAccess::Colour(const wchar_t* key, COLORREF fallback) {
    const DWORD argb = Argb(key);
    if (argb == 0xFFFFFFFF) {
        return fallback;
    }
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

Gdiplus::Image* CPaletteAccess::Image(const wchar_t* name) {
    CARPalette* palette = AcquirePalette();
    if (palette == nullptr) {
        return nullptr;
    }
    Gdiplus::Image* image = palette->GetPngGdiPlus(name, ScalePercent() > 100);
    palette->Release();
    return image;
}

HFONT CPaletteAccess::Font(const wchar_t* key) {
    CARPalette* palette = AcquirePalette();
    if (palette == nullptr) {
        return nullptr;
    }
    HFONT font = palette->GetFont(key, FALSE);
    palette->Release();
    const int percent = ScalePercent();
    if (font == nullptr || percent == 100) {
        return font;
    }
    static ScaledFonts scaled;
    return scaled.Get(font, percent);
}

bool CPaletteAccess::IsWhiteSkin() {
    CARPalette* palette = AcquirePalette();
    if (palette == nullptr) {
        return false;
    }
    const bool white = palette->GetSkin() == 2;
    palette->Release();
    return white;
}

int CPaletteAccess::ScalePercent() {
    // The DuiLib windows scale only on a scaled system; every other window, font and image follows them, so that
    // text never outgrows the layout it is drawn in.
    return g_pDPI->GetSystemPercent() > 100 ? g_pDPI->GetEffectivePercent() : 100;
}
