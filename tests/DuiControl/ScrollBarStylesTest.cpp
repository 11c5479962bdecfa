/*
 * Checks the attribute lists that style scroll bars, first as text, then as parsed pairs across
 * skins and scales, and finally on a painted bar. The builders read the current skin and scale, so
 * the scoped objects that set these must exist before a builder is called. One style is pinned
 * character by character, and its attribute names then serve as the reference for the other full
 * styles.
 */
#include "ScrollBarStyles.h"

#include "CAttributeParser.h"
#include "CScrollBarUI.h"
#include "CStringT.h"
#include "DuiControlTesting.h"
#include "PaintedControl.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Attributes = std::vector<std::pair<std::wstring, std::wstring>>;

// Keeps order and repeated names, which the comparison with the reference depends on. The
// expectation is not fatal: if parsing fails, the pairs read so far are still returned.
Attributes Parse(const CDuiString& list) {
    Attributes pairs;
    EXPECT_TRUE(CAttributeParser::ForEachPair(
        list, [&pairs](const std::wstring& name, const std::wstring& value) { pairs.emplace_back(name, value); }));
    return pairs;
}

// Gives access by name but loses the order; of two pairs with the same name the first is kept.
std::map<std::wstring, std::wstring> AsMap(const Attributes& pairs) {
    return std::map<std::wstring, std::wstring>(pairs.begin(), pairs.end());
}

TEST(ScrollBarStyles, TheWhiteVerticalListStyleReadsAsTheTerminalWritesIt) {
    const ScopedSkinColour white(2);
    const ScopedDpi plain(100, 100, DPI_MODE_NONE);
    // Quotes are written as entities because the list itself stands inside a quoted XML attribute
    // value. Attribute order and the spaces between pairs are part of the comparison.
    EXPECT_STREQ(
        MakeVScrollBarAttributes(false).GetData(),
        L"showbutton1=&quot;false&quot; showbutton2=&quot;false&quot; width=&quot;12&quot; "
        L"bkcolor=&quot;0xFFFFFFFF&quot; bordersize=&quot;0,0,0,0&quot; bordercolor=&quot;0xFFDCE3EB&quot; "
        L"trumbPadding=&quot;2,2,2,2&quot; trumbColor=&quot;0xFFEBECF5&quot; trumbHotColor=&quot;0xFFCBCCD4&quot; "
        L"thumbnormalimage=&quot;&quot; thumbhotimage=&quot;&quot; thumbpushedimage=&quot;&quot; "
        L"railnormalimage=&quot;&quot; railhotimage=&quot;&quot; railpushedimage=&quot;&quot; "
        L"raildisabledimage=&quot;&quot; bknormalimage=&quot;&quot; bkhotimage=&quot;&quot; "
        L"bkpushedimage=&quot;&quot; bkdisabledimage=&quot;&quot;");
}

struct StyleCase {
    const char* name;
    // The builder under test; its argument is the scale field below.
    CDuiString (*build)(bool);
    int skin;
    bool scale;
    // These three go to ScopedDpi in this order: system percent, user percent and the mode that
    // decides which of them counts.
    int system;
    int user;
    int mode;
    // A vertical bar states its thickness as width, a horizontal one as height.
    const wchar_t* thicknessName;
    const wchar_t* thickness;
    const wchar_t* padding;
    const wchar_t* background;
    const wchar_t* border;
    const wchar_t* thumb;
    const wchar_t* thumbHot;
};

constexpr const wchar_t* kWhiteThumb = L"0xFFEBECF5";
constexpr const wchar_t* kWhiteHot = L"0xFFCBCCD4";
constexpr const wchar_t* kDarkThumb = L"0xFF2C313A";
constexpr const wchar_t* kDarkHot = L"0xFF535A65";

// At 150 % a thickness of 12 becomes 18, the slim 10 becomes 15 and a padding of 2 becomes 3. At
// 125 % 12 becomes 15 and the padding of 2.5 is rounded up to 3. User mode has no effect while the
// system is at 100 %, and mode none ignores both percentages. The undefined skin 7 gets the dark
// colours, and the light style keeps its light colours even in skin 1.
const StyleCase kStyleCases[] = {
    {"system 150 % followed", MakeVScrollBarAttributes, 1, true, 150, 100, DPI_MODE_SYSTEM, L"width", L"18", L"3,3,3,3",
     L"0xFF191919", L"0xFF242424", kDarkThumb, kDarkHot},
    {"system 150 % in mode 0", MakeVScrollBarAttributes, 1, true, 150, 125, DPI_MODE_NONE, L"width", L"12", L"2,2,2,2",
     L"0xFF191919", L"0xFF242424", kDarkThumb, kDarkHot},
    {"user 125 % over a scaled system", MakeVScrollBarAttributes, 1, true, 150, 125, DPI_MODE_USER, L"width", L"15",
     L"3,3,3,3", L"0xFF191919", L"0xFF242424", kDarkThumb, kDarkHot},
    {"user 150 % over an unscaled system", MakeVScrollBarAttributes, 1, true, 100, 150, DPI_MODE_USER, L"width", L"12",
     L"2,2,2,2", L"0xFF191919", L"0xFF242424", kDarkThumb, kDarkHot},
    {"not asked to scale", MakeVScrollBarAttributes, 2, false, 150, 150, DPI_MODE_SYSTEM, L"width", L"12", L"2,2,2,2",
     L"0xFFFFFFFF", L"0xFFDCE3EB", kWhiteThumb, kWhiteHot},
    {"a skin colour that is not defined", MakeVScrollBarAttributes, 7, false, 100, 100, DPI_MODE_NONE, L"width", L"12",
     L"2,2,2,2", L"0xFF191919", L"0xFF242424", kDarkThumb, kDarkHot},
    {"horizontal list style", MakeHScrollBarAttributes, 1, true, 150, 100, DPI_MODE_SYSTEM, L"height", L"18",
     L"3,3,3,3", L"0xFF191919", L"0xFF242424", kDarkThumb, kDarkHot},
    {"horizontal list style, white", MakeHScrollBarAttributes, 2, true, 100, 100, DPI_MODE_NONE, L"height", L"12",
     L"2,2,2,2", L"0xFFFFFFFF", L"0xFFDCE3EB", kWhiteThumb, kWhiteHot},
    {"slim chooser style", MakeSlimVScrollBarAttributes, 1, true, 150, 100, DPI_MODE_SYSTEM, L"width", L"15",
     L"3,3,3,3", L"0xFF292929", L"0xFF292929", kDarkThumb, kDarkHot},
    {"slim chooser style, white", MakeSlimVScrollBarAttributes, 2, true, 100, 100, DPI_MODE_NONE, L"width", L"10",
     L"2,2,2,2", L"0xFFFFFFFF", L"0xFFDCE3EB", kWhiteThumb, kWhiteHot},
    {"graphite horizontal", MakeGraphiteHScrollBarAttributes, 1, false, 100, 100, DPI_MODE_NONE, L"height", L"12",
     L"2,2,2,2", L"0xFF292929", L"0xFF292929", kDarkThumb, kDarkHot},
    {"soft horizontal, white", MakeSoftHScrollBarAttributes, 2, false, 100, 100, DPI_MODE_NONE, L"height", L"12",
     L"2,2,2,2", L"0xFFFAFAFA", L"0xFFDCE3EB", kWhiteThumb, kWhiteHot},
    {"soft vertical, dark", MakeSoftVScrollBarAttributes, 1, false, 100, 100, DPI_MODE_NONE, L"width", L"12",
     L"2,2,2,2", L"0xFF1F1F1F", L"0xFF292929", kDarkThumb, kDarkHot},
    {"light vertical in the dark skin", MakeLightVScrollBarAttributes, 1, true, 150, 100, DPI_MODE_SYSTEM, L"width",
     L"18", L"3,3,3,3", L"0xFFFAFAFA", L"0xFFDCE3EB", kWhiteThumb, kWhiteHot},
};

TEST(ScrollBarStyles, EveryStyleCarriesItsSkinsColoursAndTheScaledLengths) {
    // Built in a lambda so that the white skin is undone before the loop sets its own. Only the
    // attribute names are used from it.
    const Attributes reference = [] {
        const ScopedSkinColour white(2);
        return Parse(MakeVScrollBarAttributes(false));
    }();
    for (const StyleCase& c : kStyleCases) {
        SCOPED_TRACE(c.name);
        const ScopedSkinColour skin(c.skin);
        const ScopedDpi dpi(c.system, c.user, c.mode);
        const Attributes pairs = Parse(c.build(c.scale));
        // The same attributes in the same order; only the thickness name may differ.
        ASSERT_EQ(pairs.size(), reference.size());
        for (size_t i = 0; i < pairs.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "i " << i);
            // Index 2 is the thickness, after the two showbutton entries.
            EXPECT_EQ(pairs[i].first, i == 2 ? std::wstring(c.thicknessName) : reference[i].first);
        }
        const auto values = AsMap(pairs);
        // A missing name makes at() throw, which fails the test instead of comparing an empty
        // value.
        EXPECT_EQ(values.at(c.thicknessName), c.thickness);
        EXPECT_EQ(values.at(L"trumbPadding"), c.padding);
        EXPECT_EQ(values.at(L"bkcolor"), c.background);
        EXPECT_EQ(values.at(L"bordercolor"), c.border);
        EXPECT_EQ(values.at(L"trumbColor"), c.thumb);
        EXPECT_EQ(values.at(L"trumbHotColor"), c.thumbHot);
        EXPECT_EQ(values.at(L"showbutton1"), L"false");
        EXPECT_EQ(values.at(L"bordersize"), L"0,0,0,0");
    }
}

TEST(ScrollBarStyles, TheThinTemplatesTakeThumbAndBackgroundColours) {
    for (const wchar_t* thin : {g_ThinVScrollBarTemplate, g_ThinHScrollBarTemplate}) {
        SCOPED_TRACE(thin);
        CString filled;
        // The first placeholder takes the thumb colour and the second the background; distinct
        // values reveal a swap.
        filled.Format(thin, L"0xFF112233", L"0xFF445566");
        const std::wstring text(filled.GetString());
        // The closing space lets further attributes be appended directly.
        EXPECT_EQ(text.back(), L' ');
        const auto values = AsMap(Parse(CDuiString(text)));
        // The pointers are compared, not the texts, to tell which template this round uses.
        EXPECT_EQ(values.at(thin == g_ThinVScrollBarTemplate ? L"width" : L"height"), L"5");
        EXPECT_EQ(values.at(L"trumbColor"), L"0xFF112233");
        EXPECT_EQ(values.at(L"bkcolor"), L"0xFF445566");
        EXPECT_EQ(values.at(L"trumbPadding"), L"0,0,0,0");
        // Counts distinct names, one fewer than the twenty in the full list style.
        EXPECT_EQ(values.size(), 19u);
    }
}

TEST(ScrollBarStyles, TheBarDrawsFlatWithoutButtonsInItsThumbColours) {
    const ScopedSkinColour dark(1);
    const ScopedDpi scaled(150, 100, DPI_MODE_SYSTEM);
    CScrollBarUI bar;
    // A button image is set first, so the list has to turn the buttons off on a bar that already
    // had one.
    bar.SetAttribute(L"button1normalimage", L"file='missing.png'");
    bar.ApplyAttributeList(MakeVScrollBarAttributes(true));
    EXPECT_EQ(bar.GetFixedWidth(), 18);
    EXPECT_FALSE(bar.GetShowButton1());
    EXPECT_FALSE(bar.GetShowButton2());
    EXPECT_EQ(bar.GetThumbColor(), 0xFF2C313Au);
    EXPECT_EQ(bar.GetThumbHotColor(), 0xFF535A65u);
    EXPECT_EQ(bar.GetBkColor(), 0xFF191919u);
    const RECT padding = bar.GetThumbPadding();
    // Four sides of 3 pixels each, the padding of 2 at 150 %.
    EXPECT_EQ(padding.left + padding.top + padding.right + padding.bottom, 12);
    const RECT borders = bar.GetBorderRectSize();
    EXPECT_EQ(borders.left + borders.top + borders.right + borders.bottom, 0);

    constexpr int kHeight = 300;
    bar.SetPos(RECT{0, 0, 18, kHeight});
    bar.SetScrollRange(300);
    const RECT thumb = bar.GetThumbRect();
    // No room is kept for arrow buttons: the thumb starts at the very top.
    EXPECT_EQ(thumb.top, 0);
    // Derived from the thumb's real rectangle, so the probe stays inside it whatever length the
    // range gives.
    const int middle = (thumb.top + thumb.bottom) / 2;
    {
        // Painted pixels have no alpha part, so 0xFF2C313A is expected as 0x2C313A. Column 9 is
        // the middle of the 18 pixel bar, column 1 lies within the 3 pixel padding, and the row
        // near the bottom lies below the thumb.
        const PaintedControl painted(bar, 18, kHeight);
        EXPECT_EQ(painted.At(9, middle), 0x2C313Au) << "thumb";
        EXPECT_EQ(painted.At(1, middle), 0x191919u) << "the thumb is inset by its padding";
        EXPECT_EQ(painted.At(9, kHeight - 2), 0x191919u) << "rail";
    }
    TEventUI hover;
    hover.Type = UIEVENT_MOUSEMOVE;
    // The point must lie on the thumb, since only then does the move make it hot.
    hover.ptMouse = POINT{9, middle};
    bar.DoEvent(hover);
    // A new painting is needed, as the first one shows the bar before the hover.
    const PaintedControl painted(bar, 18, kHeight);
    EXPECT_EQ(painted.At(9, middle), 0x535A65u) << "hot thumb";
}

} // namespace
