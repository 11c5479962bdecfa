#pragma once

#include <windows.h>

class CFont;
namespace Gdiplus {
class Image;
}

// The terminal's shared colours (GDI COLORREF), fonts and images of the current skin, set by ColorStyle.
namespace GlobalConfig {

extern COLORREF g_ClrQuoteTextRed;   // rise
extern COLORREF g_ClrQuoteTextGreen; // fall
extern COLORREF g_ClrQuoteTextBlue;  // closing orders, links
extern COLORREF g_ClrQuoteBluePress;
extern COLORREF g_ClrPankouDataValueText; // neutral quote values
extern COLORREF g_ClrGridHeaderTextNormal;
extern COLORREF g_ClrGridItemBkNormal;
extern COLORREF g_ClrGridTitleBkNormal;
extern COLORREF g_ClrGridTitleBkHot;
extern COLORREF g_ClrGridTitleBkPushed;
extern COLORREF g_ClrGridTitleTextPusehd;
extern COLORREF g_ClrGridTradeText;
extern COLORREF g_ClrListLine;
extern COLORREF g_ClrTradeGridCancelOrderText;
// The list base's grids: header pressed, lines, header border, the selected and the hovered row, the sort arrow.
extern COLORREF g_ClrGridHeaderBkPress;
extern COLORREF g_ClrFrameLine;
extern COLORREF g_ClrGridHeaderBorderNormal;
extern COLORREF g_ClrGridSelectedLineBk_Trade;
extern COLORREF g_ClrGridHeaderSortArrow;
extern COLORREF g_ClrGridHoverLineBk_Trade;
// Signed values in the lists: on a selected row (press) and on the others (highlight).
extern COLORREF g_ClrQuoteRedPress;
extern COLORREF g_ClrQuoteGreenPress;
extern COLORREF g_ClrQuoteHighlightTextRed;
extern COLORREF g_ClrQuoteHighlightTextGreen;

// The terminal's text font; null until ColorStyle exists.
extern CFont* g_pFontText;
// The main and second-main contract marks of the palette; null without a palette image.
extern Gdiplus::Image* g_pImageFuturesMain;
extern Gdiplus::Image* g_pImageFuturesSubprime;

// A GDI colour as 0xAARRGGBB with the given alpha, as the DuiLib controls take it.
inline DWORD RGB2ARGB(COLORREF colour, BYTE alpha) {
    return (static_cast<DWORD>(alpha) << 24) | (static_cast<DWORD>(GetRValue(colour)) << 16) |
           (static_cast<DWORD>(GetGValue(colour)) << 8) | GetBValue(colour);
}

} // namespace GlobalConfig
