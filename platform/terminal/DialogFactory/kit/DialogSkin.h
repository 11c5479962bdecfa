#pragma once

#include <windows.h>

// The look of the terminal's dialogs in the current skin (the palette's skin 2 white, else dark), read from the
// palette's popup keys with fallbacks of the same skin. Fonts belong to the palette.
struct DialogSkin {
    bool white = false;
    COLORREF background = 0;
    COLORREF titleBk = 0;
    COLORREF titleText = 0;
    COLORREF splitLine = 0;
    COLORREF text = 0;
    COLORREF mutedText = 0; // labels and hints
    COLORREF frame = 0;     // the 1-pixel frame around a dialog
    COLORREF accent = 0;
    COLORREF okBk[3] = {}; // normal, hover, pressed
    COLORREF okFrame[3] = {};
    COLORREF cancelBk[3] = {};
    COLORREF editBk = 0;
    COLORREF hotBk = 0; // menu rows under the mouse
    COLORREF rise = 0;  // buy
    COLORREF fall = 0;  // sell
    COLORREF closing = 0;
    COLORREF warningBk = 0;
    COLORREF warningText = 0;
    HFONT titleFont = nullptr;
    HFONT textFont = nullptr;  // "CommonFont.ChineseCharacters"
    HFONT valueFont = nullptr; // "CommonFont.CaptionMenu"

    static DialogSkin Current();
    // colour with alpha over base, as the palette's translucent button colours are used.
    static COLORREF Blend(DWORD argb, COLORREF base);
    static COLORREF Mix(COLORREF a, COLORREF b, int percentOfB);
};
