#pragma once

#include <windows.h>

namespace Gdiplus {
class Image;
}

// The skin palette of the terminal (environment member GENV_AR_PALETTE): colours, fonts and PNG images of the
// current skin by dotted key ("FrameBk", "CommonFont.ChineseCharacters", "Common.Helper"). Keys compare
// case-sensitively. Skin 2 is the white skin; every other skin number shows the dark skin 1.
class CARPalette : public IUnknown {
public:
    // The colour as 0xAARRGGBB, as the DuiLib controls take it; 0xFFFFFFFF (-1) when the key is not defined.
    virtual DWORD STDMETHODCALLTYPE GetIndex(const wchar_t* key) = 0;
    // The image of the name, loaded on first use and cached; null when the name has no file or the file does not
    // decode. The palette owns the image: never delete it. The DPI flag does not change the answer: above 100 %
    // system scale the palette's paths already name the double-resolution files.
    virtual Gdiplus::Image* STDMETHODCALLTYPE GetPngGdiPlus(const wchar_t* name, BOOL dpi) = 0;
    // The font of the key, from the DPI font map when dpi is set and the system scale is above 100 %; null when
    // the key is not defined. The palette owns the font.
    virtual HFONT STDMETHODCALLTYPE GetFont(const wchar_t* key, BOOL dpi) = 0;
    // Loads the tables of another skin; images already loaded stay cached under their own skin.
    virtual BOOL STDMETHODCALLTYPE SelectSkin(int skin) = 0;
    virtual int STDMETHODCALLTYPE GetSkin() = 0;
    // The file behind an image name, empty when the name has none; the text stays valid until the next
    // SelectSkin.
    virtual const wchar_t* STDMETHODCALLTYPE GetImagePath(const wchar_t* name) = 0;

protected:
    // A new image read completely from the file through a memory stream, or null; used by GetPngGdiPlus.
    static Gdiplus::Image* LoadPngFile(const wchar_t* path);
};
