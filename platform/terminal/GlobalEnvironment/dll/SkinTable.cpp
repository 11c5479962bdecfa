#include "SkinTable.h"

namespace {

// The dark skin is a near-black frame with grey text and an orange accent; the white skin keeps the accent on a
// white frame with dark text. Links are blue in both. Opaque white is written 0xFFFEFEFE: 0xFFFFFFFF is what a
// missing key answers, and callers skip drawing in that colour.
constexpr SkinColourRow kArColours[] = {
    {L"FrameBk", 0xFF191919, 0xFFFEFEFE},
    {L"CommonText", 0xFFABAEB6, 0xFF333333},
    // BtnStyle3 backgrounds are translucent: the settlement dialog blends them over its title background.
    {L"BtnStyle3.BkNormal", 0x33FD6B3A, 0x1AFD6B3A},
    {L"BtnStyle3.BkHot", 0x59FD6B3A, 0x33FD6B3A},
    {L"BtnStyle3.BkPushed", 0x80FD6B3A, 0x4DFD6B3A},
    {L"BtnStyle3.BorderNormal", 0xFFFD6B3A, 0xFFFD6B3A},
    {L"BtnStyle3.BorderHot", 0xFFFF8D5F, 0xFFFF8D5F},
    {L"BtnStyle3.BorderPushed", 0xFFE0552A, 0xFFE0552A},
    {L"BtnStyle4.BkNormal", 0xFF3AA5FD, 0xFF1E88E5},
    {L"BtnStyle4.BkHot", 0xFF6BBCFF, 0xFF42A5F5},
    {L"BtnStyle4.BkPushed", 0xFF2A8BDB, 0xFF1565C0},
    {L"BtnStyle6.Text", 0xFF3AA5FD, 0xFF1E88E5},
    {L"BtnStyle6.TextHot", 0xFF6BBCFF, 0xFF42A5F5},
    {L"BtnStyle6.TextPushed", 0xFF2A8BDB, 0xFF1565C0},
    {L"Grid.Sort.InsertLine", 0xFFFD6B3A, 0xFFFD6B3A},
    {L"Keyboard.SuggestList.Background", 0xFF1F2329, 0xFFFEFEFE},
    {L"Keyboard.SuggestList.TextNormal", 0xFFABAEB6, 0xFF333333},
    {L"Keyboard.SuggestList.TextHover", 0xFFFEFEFE, 0xFF111111},
    {L"Keyboard.SuggestList.TextPress", 0xFFFEFEFE, 0xFFFEFEFE},
    {L"Keyboard.SuggestList.BkHover", 0xFF2A303A, 0xFFF2F4F7},
    {L"Keyboard.SuggestList.BkPress", 0xFF3A4250, 0xFF3AA5FD},
    {L"ScrollBar.Thumb.Bk.Normal", 0xFF3A3F47, 0xFFD3D7DF},
    {L"ScrollBar.Thumb.Bk.Hover", 0xFF4F5561, 0xFFB8BDC7},
    // The popup keys name their look; the caller picks .White or .Gray by skin, so both skins agree on them.
    {L"Popup.Background.White", 0xFFFEFEFE, 0xFFFEFEFE},
    {L"Popup.Background.Gray", 0xFF1F1F1F, 0xFF1F1F1F},
    {L"Popup.TitleBk.White", 0xFFF6F6F6, 0xFFF6F6F6},
    {L"Popup.TitleBk.Gray", 0xFF2B2B2B, 0xFF2B2B2B},
    {L"Popup.TitleText.White", 0xFF333333, 0xFF333333},
    {L"Popup.TitleText.Gray", 0xFFDDDDDD, 0xFFDDDDDD},
    {L"Popup.SplitLine.White", 0xFFE5E5E5, 0xFFE5E5E5},
    {L"Popup.SplitLine.Gray", 0xFF3A3A3A, 0xFF3A3A3A},
    {L"Popup.ContextText.White", 0xFF333333, 0xFF333333},
    {L"Popup.ContextText.Gray", 0xFFABAEB6, 0xFFABAEB6},
    {L"Popup.Cancel.Bk.Normal.White", 0xFFF0F0F0, 0xFFF0F0F0},
    {L"Popup.Cancel.Bk.Hover.White", 0xFFE6E6E6, 0xFFE6E6E6},
    {L"Popup.Cancel.Bk.Press.White", 0xFFD9D9D9, 0xFFD9D9D9},
    {L"Popup.Cancel.Bk.Normal.Gray", 0xFF333333, 0xFF333333},
    {L"Popup.Cancel.Bk.Hover.Gray", 0xFF3D3D3D, 0xFF3D3D3D},
    {L"Popup.Cancel.Bk.Press.Gray", 0xFF474747, 0xFF474747},
};

constexpr SkinFontRow kArFonts[] = {
    {L"CommonFont.TradeTitle", nullptr, 18, FW_BOLD},         {L"CommonFont.ChineseCharacters", nullptr, 12, FW_NORMAL},
    {L"CommonFont.CaptionMenu", nullptr, 14, FW_NORMAL},      {L"CommonFont.Numbers", L"Arial", 12, FW_NORMAL},
    {L"CommonFont.Grid.Arrow.Normal", L"宋体", 9, FW_NORMAL},
};

constexpr SkinColourRow kNrColours[] = {
    {L"Frame.LeftBar.background", RGB(31, 35, 41), RGB(255, 255, 255)},
    {L"Frame.CommonText.Normal", RGB(171, 174, 182), RGB(51, 51, 51)},
    {L"Frame.CommonText.Hover", RGB(255, 255, 255), RGB(17, 17, 17)},
    {L"Frame.CommonText.Press", RGB(255, 255, 255), RGB(255, 255, 255)},
    {L"SmartKeyboard.Border", RGB(253, 107, 58), RGB(58, 165, 253)},
    {L"SmartKeyboard.Main.Bk", RGB(255, 50, 50), RGB(230, 30, 30)},
    {L"SmartKeyboard.SubMain.Bk", RGB(253, 160, 58), RGB(245, 140, 30)},
    {L"DirozOvere.SmartKeyboard.Sugguest.Row.Select.Bk", RGB(58, 66, 80), RGB(58, 165, 253)},
    {L"DirozOvere.SmartKeyboard.Sugguest.Row.Hover.Bk", RGB(42, 48, 58), RGB(242, 244, 247)},
    {L"DirozOvere.SmartKeyboard.RemindText", RGB(110, 115, 125), RGB(153, 153, 153)},
    {L"DirozOvere.SmartKeyboard.ScrollBar", RGB(58, 63, 71), RGB(211, 215, 223)},
    {L"SimTrade.Grid.SelectedLine.BtnColor.Text", RGB(253, 107, 58), RGB(253, 107, 58)},
};

constexpr SkinFontRow kNrFonts[] = {
    {L"DirozOvere.SmartKeyboard.Name", nullptr, 12, FW_NORMAL},
};

} // namespace

std::span<const SkinColourRow> SkinTable::ArColours() {
    return kArColours;
}
std::span<const SkinFontRow> SkinTable::ArFonts() {
    return kArFonts;
}
std::span<const SkinColourRow> SkinTable::NrColours() {
    return kNrColours;
}
std::span<const SkinFontRow> SkinTable::NrFonts() {
    return kNrFonts;
}
