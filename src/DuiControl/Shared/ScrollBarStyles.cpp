/*
 * Builds attribute strings for flat scroll bars from a thickness, a set of four colours and a
 * scale choice. The public builders differ only in these inputs: most pass a white and a dark set
 * to BuildForSkin, which picks one by the client skin and hands it to Build, where the text is put
 * together. The skin and the scale are read during the call, so a string made earlier keeps its
 * old colours and sizes and must be built again after a change. The two thin templates bypass all
 * this and are completed by their user.
 */
#include "ScrollBarStyles.h"

#include "TerminalDialogs.h"
#include "ColorConfig.h"

#include <string>

namespace {

constexpr int kThickness = 12;
constexpr int kSlimThickness = 10;
constexpr int kThumbPadding = 2;

// The pointers refer to string literals or static arrays, so a set can be copied and kept freely.
struct BarColours {
    const wchar_t* background;
    const wchar_t* border;
    const wchar_t* thumb;
    const wchar_t* thumbHot;
};

constexpr wchar_t kWhiteThumb[] = L"0xFFEBECF5";
constexpr wchar_t kWhiteThumbHot[] = L"0xFFCBCCD4";
constexpr wchar_t kDarkThumb[] = L"0xFF2C313A";
constexpr wchar_t kDarkThumbHot[] = L"0xFF535A65";

constexpr BarColours kWhite{L"0xFFFFFFFF", L"0xFFDCE3EB", kWhiteThumb, kWhiteThumbHot};
constexpr BarColours kWhiteSoft{L"0xFFFAFAFA", L"0xFFDCE3EB", kWhiteThumb, kWhiteThumbHot};
constexpr BarColours kDark{L"0xFF191919", L"0xFF242424", kDarkThumb, kDarkThumbHot};
constexpr BarColours kDarkGraphite{L"0xFF292929", L"0xFF292929", kDarkThumb, kDarkThumbHot};
constexpr BarColours kDarkSoft{L"0xFF1F1F1F", L"0xFF292929", kDarkThumb, kDarkThumbHot};

// The percentage that lengths given at 100 % are scaled by; 100 while the system itself is not scaled.
int ScalePercent(bool scale) {
    return scale ? TerminalScalePercent() : 100;
}

// The quotes are written as entities because the lists carry their values in that form; the value
// itself is inserted without any escaping.
std::wstring Quoted(const wchar_t* name, const std::wstring& value) {
    return std::wstring(name) + L"=&quot;" + value + L"&quot;";
}

CDuiString Build(const wchar_t* thicknessName, int thickness, const BarColours& colours, bool scale) {
    const int percent = ScalePercent(scale);
    // MulDiv rounds to the nearest whole number: at 125 % a thickness of 12 becomes 15, a slim one
    // of 10 becomes 13 (12.5 rounded up) and the padding of 2 becomes 3.
    const std::wstring t = std::to_wstring(MulDiv(thickness, percent, 100));
    const std::wstring p = std::to_wstring(MulDiv(kThumbPadding, percent, 100));
    // The thickness name is the only part that depends on direction: vertical bars pass width,
    // horizontal ones height.
    std::wstring list = Quoted(L"showbutton1", L"false") + L" " + Quoted(L"showbutton2", L"false") + L" " +
                        Quoted(thicknessName, t) + L" " + Quoted(L"bkcolor", colours.background) + L" " +
                        Quoted(L"bordersize", L"0,0,0,0") + L" " + Quoted(L"bordercolor", colours.border) + L" " +
                        Quoted(L"trumbPadding", p + L"," + p + L"," + p + L"," + p) + L" " +
                        Quoted(L"trumbColor", colours.thumb) + L" " + Quoted(L"trumbHotColor", colours.thumbHot);
    // Every image goes, so that a skin's default bar images cannot show through the flat colours.
    for (const wchar_t* image : {L"thumbnormalimage", L"thumbhotimage", L"thumbpushedimage", L"railnormalimage",
                                 L"railhotimage", L"railpushedimage", L"raildisabledimage", L"bknormalimage",
                                 L"bkhotimage", L"bkpushedimage", L"bkdisabledimage"}) {
        // An empty value is written out rather than the attribute left off, since an attribute
        // that is not named would keep what the skin gave it.
        list += L" " + Quoted(image, L"");
    }
    return CDuiString(list);
}

bool IsWhiteSkin() {
    // Only the value 2 selects the white set; every other skin colour gets the dark one.
    return ColorConfig::GetInstance()->GetClientSkinColor() == 2;
}

CDuiString BuildForSkin(const wchar_t* thicknessName, int thickness, const BarColours& white, const BarColours& dark,
                        bool scale) {
    return Build(thicknessName, thickness, IsWhiteSkin() ? white : dark, scale);
}

} // namespace

CDuiString MakeVScrollBarAttributes(bool scale) {
    return BuildForSkin(L"width", kThickness, kWhite, kDark, scale);
}

CDuiString MakeHScrollBarAttributes(bool scale) {
    return BuildForSkin(L"height", kThickness, kWhite, kDark, scale);
}

CDuiString MakeSlimVScrollBarAttributes(bool scale) {
    return BuildForSkin(L"width", kSlimThickness, kWhite, kDarkGraphite, scale);
}

CDuiString MakeGraphiteHScrollBarAttributes(bool scale) {
    return BuildForSkin(L"height", kThickness, kWhite, kDarkGraphite, scale);
}

CDuiString MakeSoftHScrollBarAttributes(bool scale) {
    return BuildForSkin(L"height", kThickness, kWhiteSoft, kDarkSoft, scale);
}

CDuiString MakeSoftVScrollBarAttributes(bool scale) {
    return BuildForSkin(L"width", kThickness, kWhiteSoft, kDarkSoft, scale);
}

CDuiString MakeLightVScrollBarAttributes(bool scale) {
    // Goes straight to Build, so the skin is not asked and the soft white set is used throughout.
    return Build(L"width", kThickness, kWhiteSoft, scale);
}

// A wide printf-style format with exactly two string arguments, the thumb colour before the
// background colour. The thickness of 5 is fixed text, so no DPI scale reaches it, and there is no
// hover colour.
const wchar_t g_ThinVScrollBarTemplate[] =
    L"width=&quot;5&quot; showbutton1=&quot;false&quot; showbutton2=&quot;false&quot; trumbColor=&quot;%s&quot; "
    L"bordersize=&quot;0,0,0,0&quot; bordercolor=&quot;0xFFDCE3EB&quot; trumbPadding=&quot;0,0,0,0&quot; "
    L"bkcolor=&quot;%s&quot; thumbnormalimage=&quot;&quot; thumbhotimage=&quot;&quot; thumbpushedimage=&quot;&quot; "
    L"railnormalimage=&quot;&quot; railhotimage=&quot;&quot; railpushedimage=&quot;&quot; "
    L"raildisabledimage=&quot;&quot; bknormalimage=&quot;&quot; bkhotimage=&quot;&quot; bkpushedimage=&quot;&quot; "
    L"bkdisabledimage=&quot;&quot; ";

// Takes the same two arguments in the same order as the vertical template; only height replaces
// width.
const wchar_t g_ThinHScrollBarTemplate[] =
    L"height=&quot;5&quot; showbutton1=&quot;false&quot; showbutton2=&quot;false&quot; trumbColor=&quot;%s&quot; "
    L"bordersize=&quot;0,0,0,0&quot; bordercolor=&quot;0xFFDCE3EB&quot; trumbPadding=&quot;0,0,0,0&quot; "
    L"bkcolor=&quot;%s&quot; thumbnormalimage=&quot;&quot; thumbhotimage=&quot;&quot; thumbpushedimage=&quot;&quot; "
    L"railnormalimage=&quot;&quot; railhotimage=&quot;&quot; railpushedimage=&quot;&quot; "
    L"raildisabledimage=&quot;&quot; bknormalimage=&quot;&quot; bkhotimage=&quot;&quot; bkpushedimage=&quot;&quot; "
    L"bkdisabledimage=&quot;&quot; ";
