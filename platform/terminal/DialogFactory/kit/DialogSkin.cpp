/*
 * Gathers colours and fonts into one DialogSkin by value, so a dialog keeps the look it opened
 * with even if the skin changes. Current asks the palette for each themed key and passes a
 * fallback for the same skin; some colours are fixed or mixed from others. The order matters:
 * background, titleBk, text and accent must be set before the colours derived from them.
 */
#include "DialogSkin.h"

#include "CPaletteAccess.h"

#include <string>

namespace {

// A popup key of the palette in the variant of the skin: "Popup.TitleBk" -> "Popup.TitleBk.White".
COLORREF PopupColour(const wchar_t* key, bool white, COLORREF fallback) {
    const std::wstring name = std::wstring(key) + (white ? L".White" : L".Gray");
    return CPaletteAccess::Colour(name.c_str(), fallback);
}

} // namespace

// The input is 0xAARRGGBB while COLORREF keeps red in the low byte, hence the shifts. 0x33FD6B3A
// has alpha 51, a fifth; over RGB(43, 43, 43) red is (253 * 51 + 43 * 204) / 255 = 85, and the
// result is RGB(85, 55, 46).
COLORREF DialogSkin::Blend(DWORD argb, COLORREF base) {
    const DWORD alpha = argb >> 24;
    auto channel = [alpha](DWORD colour, DWORD under) { return (colour * alpha + under * (255 - alpha)) / 255; };
    return RGB(channel((argb >> 16) & 0xFF, GetRValue(base)), channel((argb >> 8) & 0xFF, GetGValue(base)),
               channel(argb & 0xFF, GetBValue(base)));
}

// percentOfB runs from 0 (all a) to 100 (all b), and fractions are cut off: 51 and 254 at 40 give
// 132.
COLORREF DialogSkin::Mix(COLORREF a, COLORREF b, int percentOfB) {
    auto channel = [percentOfB](int x, int y) { return (x * (100 - percentOfB) + y * percentOfB) / 100; };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

DialogSkin DialogSkin::Current() {
    DialogSkin skin;
    const bool white = CPaletteAccess::IsWhiteSkin();
    skin.white = white;
    skin.background = PopupColour(L"Popup.Background", white, white ? RGB(254, 254, 254) : RGB(31, 31, 31));
    skin.titleBk = PopupColour(L"Popup.TitleBk", white, white ? RGB(246, 246, 246) : RGB(43, 43, 43));
    skin.titleText = PopupColour(L"Popup.TitleText", white, white ? RGB(51, 51, 51) : RGB(221, 221, 221));
    skin.splitLine = PopupColour(L"Popup.SplitLine", white, white ? RGB(229, 229, 229) : RGB(58, 58, 58));
    skin.text = PopupColour(L"Popup.ContextText", white, white ? RGB(51, 51, 51) : RGB(171, 174, 182));
    skin.mutedText = Mix(skin.text, skin.background, 40);
    skin.accent = RGB(253, 107, 58);
    skin.frame = skin.accent;
    const wchar_t* okKeys[3] = {L"BtnStyle3.BkNormal", L"BtnStyle3.BkHot", L"BtnStyle3.BkPushed"};
    const DWORD okFallback[3] = {0x33FD6B3A, 0x59FD6B3A, 0x80FD6B3A};
    const wchar_t* okFrameKeys[3] = {L"BtnStyle3.BorderNormal", L"BtnStyle3.BorderHot", L"BtnStyle3.BorderPushed"};
    const COLORREF okFrameFallback[3] = {RGB(253, 107, 58), RGB(255, 141, 95), RGB(224, 85, 42)};
    const wchar_t* cancelKeys[3] = {L"Popup.Cancel.Bk.Normal", L"Popup.Cancel.Bk.Hover", L"Popup.Cancel.Bk.Press"};
    // Each row holds the dark colour first and the white one second, as the index in the loop
    // expects.
    const COLORREF cancelFallback[3][2] = {{RGB(51, 51, 51), RGB(240, 240, 240)},
                                           {RGB(61, 61, 61), RGB(230, 230, 230)},
                                           {RGB(71, 71, 71), RGB(217, 217, 217)}};
    for (int i = 0; i < 3; ++i) {
        const DWORD argb = CPaletteAccess::Argb(okKeys[i]);
        // 0xFFFFFFFF counts as no palette value. The blend is over titleBk because the button bar
        // is filled with that colour.
        skin.okBk[i] = Blend(argb != 0xFFFFFFFF ? argb : okFallback[i], skin.titleBk);
        skin.okFrame[i] = CPaletteAccess::Colour(okFrameKeys[i], okFrameFallback[i]);
        skin.cancelBk[i] = PopupColour(cancelKeys[i], white, cancelFallback[i][white ? 1 : 0]);
    }
    skin.editBk = white ? RGB(255, 255, 255) : RGB(41, 41, 41);
    skin.hotBk = CPaletteAccess::Colour(L"Keyboard.SuggestList.BkHover", white ? RGB(242, 244, 247) : RGB(42, 48, 58));
    skin.rise = RGB(240, 57, 61);
    skin.fall = RGB(27, 169, 95);
    skin.closing = RGB(58, 141, 253);
    // A light tint of the accent: with the dark fallbacks green becomes (31 * 84 + 107 * 16) / 100
    // = 43.
    skin.warningBk = Mix(skin.background, skin.accent, white ? 10 : 16);
    skin.warningText = white ? RGB(204, 80, 30) : RGB(255, 150, 110);
    skin.titleFont = CPaletteAccess::Font(L"CommonFont.CaptionMenu");
    skin.textFont = CPaletteAccess::Font(L"CommonFont.ChineseCharacters");
    skin.valueFont = skin.titleFont;
    return skin;
}
