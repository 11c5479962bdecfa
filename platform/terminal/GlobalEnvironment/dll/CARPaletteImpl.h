#pragma once

#include "CARPalette.h"
#include "SkinFontSet.h"
#include "TerminalObject.h"

#include "CStringT.h"

#include <map>
#include <string>
#include <utility>

// The palette of GlobalEnvironment.dll. Colours come from SkinTable; the images of a skin are the PNG files in
// <resource>\skin<N>, named after the file without ".png" ("Common.Helper.png"), and above 100 % system scale the
// "@2x" file of a name is used when there is one.
class CARPaletteImpl final : public TerminalObject<CARPalette> {
public:
    CARPaletteImpl(std::wstring resourceDir, int clientFont, int systemPercent);
    ~CARPaletteImpl() override;

    DWORD STDMETHODCALLTYPE GetIndex(const wchar_t* key) override;
    Gdiplus::Image* STDMETHODCALLTYPE GetPngGdiPlus(const wchar_t* name, BOOL dpi) override;
    HFONT STDMETHODCALLTYPE GetFont(const wchar_t* key, BOOL dpi) override;
    BOOL STDMETHODCALLTYPE SelectSkin(int skin) override;
    int STDMETHODCALLTYPE GetSkin() override { return m_skin; }
    const wchar_t* STDMETHODCALLTYPE GetImagePath(const wchar_t* name) override;

    // The program ends: images go before the program shuts GDI+ down.
    void ReleaseImages();

private:
    void LoadImagePaths();

    std::wstring m_resourceDir;
    int m_systemPercent;
    int m_skin = 1;
    std::map<CString, DWORD> m_colours;
    std::map<CString, CString> m_imagePaths;
    // Per skin, so that a skin change never hands out an image of the other skin under the same name.
    std::map<std::pair<int, CString>, Gdiplus::Image*> m_images;
    SkinFontSet m_fonts;
};
