#include "ColorStyle.h"

#include "CARPalette.h"
#include "CFont.h"
#include "CGlobalEnv.h"
#include "CNrPalette.h"
#include "CPaletteAccess.h"
#include "ColorConfig.h"
#include "GlobalConfig.h"

namespace GlobalConfig {

COLORREF g_ClrQuoteTextRed = RGB(255, 50, 50);
COLORREF g_ClrQuoteTextGreen = RGB(0, 230, 0);
COLORREF g_ClrQuoteTextBlue = RGB(58, 165, 253);
COLORREF g_ClrQuoteBluePress = RGB(42, 139, 219);
COLORREF g_ClrPankouDataValueText = RGB(171, 174, 182);
COLORREF g_ClrGridHeaderTextNormal = RGB(128, 133, 143);
COLORREF g_ClrGridItemBkNormal = RGB(25, 25, 25);
COLORREF g_ClrGridTitleBkNormal = RGB(31, 35, 41);
COLORREF g_ClrGridTitleBkHot = RGB(42, 46, 54);
COLORREF g_ClrGridTitleBkPushed = RGB(50, 56, 66);
COLORREF g_ClrGridTitleTextPusehd = RGB(255, 255, 255);
COLORREF g_ClrGridTradeText = RGB(171, 174, 182);
COLORREF g_ClrListLine = RGB(36, 36, 36);
COLORREF g_ClrTradeGridCancelOrderText = RGB(58, 165, 253);
COLORREF g_ClrGridHeaderBkPress = RGB(50, 56, 66);
COLORREF g_ClrFrameLine = RGB(36, 36, 36);
COLORREF g_ClrGridHeaderBorderNormal = RGB(38, 42, 50);
COLORREF g_ClrGridSelectedLineBk_Trade = RGB(38, 46, 60);
COLORREF g_ClrGridHeaderSortArrow = RGB(253, 107, 58);
COLORREF g_ClrGridHoverLineBk_Trade = RGB(32, 35, 40);
COLORREF g_ClrQuoteRedPress = RGB(255, 96, 96);
COLORREF g_ClrQuoteGreenPress = RGB(64, 240, 64);
COLORREF g_ClrQuoteHighlightTextRed = RGB(255, 50, 50);
COLORREF g_ClrQuoteHighlightTextGreen = RGB(0, 230, 0);
CFont* g_pFontText = nullptr;
Gdiplus::Image* g_pImageFuturesMain = nullptr;
Gdiplus::Image* g_pImageFuturesSubprime = nullptr;

} // namespace GlobalConfig

namespace {

struct StyleColours {
    COLORREF red, green, blue, bluePress, pankouValue, gridHeaderText, gridItemBk, gridTitleBk, gridTitleBkHot,
        gridTitleBkPushed, gridTitleTextPushed, gridTradeText, listLine, cancelOrderText;
};

constexpr StyleColours kDark = {RGB(255, 50, 50),   RGB(0, 230, 0),     RGB(58, 165, 253),  RGB(42, 139, 219),
                                RGB(171, 174, 182), RGB(128, 133, 143), RGB(25, 25, 25),    RGB(31, 35, 41),
                                RGB(42, 46, 54),    RGB(50, 56, 66),    RGB(255, 255, 255), RGB(171, 174, 182),
                                RGB(36, 36, 36),    RGB(58, 165, 253)};
constexpr StyleColours kWhite = {RGB(230, 30, 30),   RGB(0, 160, 60),    RGB(30, 136, 229),  RGB(21, 101, 192),
                                 RGB(51, 51, 51),    RGB(102, 102, 102), RGB(255, 255, 255), RGB(246, 247, 249),
                                 RGB(238, 240, 244), RGB(228, 231, 236), RGB(17, 17, 17),    RGB(51, 51, 51),
                                 RGB(229, 229, 229), RGB(30, 136, 229)};

// The list base's grid colours and the sign colours of its cells.
struct ListColours {
    COLORREF headerBkPress, frameLine, headerBorder, selectedLineBk, sortArrow, hoverLineBk, redPress, greenPress,
        highlightRed, highlightGreen;
};

constexpr ListColours kDarkList = {RGB(50, 56, 66),   RGB(36, 36, 36), RGB(38, 42, 50),  RGB(38, 46, 60),
                                   RGB(253, 107, 58), RGB(32, 35, 40), RGB(255, 96, 96), RGB(64, 240, 64),
                                   RGB(255, 50, 50),  RGB(0, 230, 0)};
constexpr ListColours kWhiteList = {RGB(228, 231, 236), RGB(229, 229, 229), RGB(235, 237, 241), RGB(222, 236, 252),
                                    RGB(253, 107, 58),  RGB(242, 245, 249), RGB(200, 20, 20),   RGB(0, 130, 50),
                                    RGB(230, 30, 30),   RGB(0, 160, 60)};

void ApplyListColours(const ListColours& c) {
    using namespace GlobalConfig;
    g_ClrGridHeaderBkPress = c.headerBkPress;
    g_ClrFrameLine = c.frameLine;
    g_ClrGridHeaderBorderNormal = c.headerBorder;
    g_ClrGridSelectedLineBk_Trade = c.selectedLineBk;
    g_ClrGridHeaderSortArrow = c.sortArrow;
    g_ClrGridHoverLineBk_Trade = c.hoverLineBk;
    g_ClrQuoteRedPress = c.redPress;
    g_ClrQuoteGreenPress = c.greenPress;
    g_ClrQuoteHighlightTextRed = c.highlightRed;
    g_ClrQuoteHighlightTextGreen = c.highlightGreen;
}

} // namespace

ColorStyle* ColorStyle::GetInstance() {
    static ColorStyle instance;
    return &instance;
}

ColorStyle::ColorStyle() {
    ApplySkin(ColorConfig::GetInstance()->GetClientSkinColor());
}

void ColorStyle::ApplySkin(int skin) {
    using namespace GlobalConfig;
    m_skin = skin == 2 ? 2 : 1;
    const StyleColours& c = m_skin == 2 ? kWhite : kDark;
    g_ClrQuoteTextRed = c.red;
    g_ClrQuoteTextGreen = c.green;
    g_ClrQuoteTextBlue = c.blue;
    g_ClrQuoteBluePress = c.bluePress;
    g_ClrPankouDataValueText = c.pankouValue;
    g_ClrGridHeaderTextNormal = c.gridHeaderText;
    g_ClrGridItemBkNormal = c.gridItemBk;
    g_ClrGridTitleBkNormal = c.gridTitleBk;
    g_ClrGridTitleBkHot = c.gridTitleBkHot;
    g_ClrGridTitleBkPushed = c.gridTitleBkPushed;
    g_ClrGridTitleTextPusehd = c.gridTitleTextPushed;
    g_ClrGridTradeText = c.gridTradeText;
    g_ClrListLine = c.listLine;
    g_ClrTradeGridCancelOrderText = c.cancelOrderText;
    ApplyListColours(m_skin == 2 ? kWhiteList : kDarkList);

    static CFont textFont;
    textFont.DeleteObject();
    const wchar_t* face = ColorConfig::GetInstance()->GetClientSkinFont() == 1 ? L"微软雅黑" : L"宋体";
    // At the windows' percentage, like the palette's fonts next to it.
    textFont.CreateFont(-MulDiv(12, CPaletteAccess::ScalePercent(), 100), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, face);
    g_pFontText = &textFont;

    if (CGlobalEnv* env = CGlobalEnv::GetGlobalEnv()) {
        if (CARPalette* palette = env->GetMemberAs<CARPalette>(GENV_AR_PALETTE)) {
            palette->SelectSkin(m_skin);
            palette->Release();
        }
        if (CNrPalette* palette = env->GetMemberAs<CNrPalette>(GENV_SKIN_PALETTE)) {
            palette->SelectSkin(m_skin);
            palette->Release();
        }
        env->Release();
    }
    if (m_flagsLoaded) {
        DecodeContractFlags();
    }
}

void ColorStyle::LoadContractFlags() {
    if (!m_flagsLoaded) {
        DecodeContractFlags();
    }
}

void ColorStyle::DecodeContractFlags() {
    using namespace GlobalConfig;
    m_flagsLoaded = true;
    g_pImageFuturesMain = nullptr;
    g_pImageFuturesSubprime = nullptr;
    if (CGlobalEnv* env = CGlobalEnv::GetGlobalEnv()) {
        if (CARPalette* palette = env->GetMemberAs<CARPalette>(GENV_AR_PALETTE)) {
            g_pImageFuturesMain = palette->GetPngGdiPlus(L"Contract.Flag.Main", FALSE);
            g_pImageFuturesSubprime = palette->GetPngGdiPlus(L"Contract.Flag.Sub", FALSE);
            palette->Release();
        }
        env->Release();
    }
}
