/*
 * Checks the two placeholders shown in place of an empty list: one with an icon and a text, the
 * other with a clickable link under the text. Open() applies a colour skin, builds a window and
 * puts both into it, set up alike. Most mouse behaviour is tested by handing events straight to
 * the linked control, with one click sent through the window to cover the whole path. Looks are
 * judged from pixels painted into a bitmap, and TearDown restores the skin for later tests.
 */
#include "DSimTradeEmpty.h"
#include "DTradeOrderEmpty.h"

#include "CPaintManagerUI.h"
#include "CPaletteAccess.h"
#include "ColorStyle.h"
#include "ControlHostWindow.h"
#include "DuiControlTesting.h"
#include "GlobalEnvTesting.h"
#include "GuiTesting.h"
#include "PaintedControl.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The same size as in the skin text, so a bitmap of kWidth by kHeight holds the unscaled window
// and can be read in window coordinates.
constexpr int kWidth = 360;
constexpr int kHeight = 240;
constexpr wchar_t kSkin[] = L"<Window size=\"360,240\"><VerticalLayout name=\"host\"/></Window>";

class EmptyPlaceholderTest : public ::testing::Test {
protected:
    void Open(int dpi, int skin) {
        // Has to come before the palette is read below, or the controls would be given the colours
        // of the skin before.
        ColorStyle::GetInstance()->ApplySkin(skin);
        m_window = std::make_unique<ControlHostWindow>(kSkin, dpi);
        ASSERT_NE(m_window->CreatePopup(), nullptr);
        m_host = m_window->Find<CVerticalLayoutUI>(L"host");
        m_plain = new DSimTradeEmpty;
        // The 80 is meant for 100 percent and is brought to the window's scale. The linked
        // placeholder has no fixed height and takes what is left.
        m_plain->SetFixedHeight(m_window->GetPaintManager()->ScaleValue(80));
        m_linked = new DTradeOrderEmpty;
        m_host->Add(m_plain);
        m_host->Add(m_linked);
        // As the lists set them up, in the skin's colours.
        for (DSimTradeEmpty* empty : {static_cast<DSimTradeEmpty*>(m_plain), static_cast<DSimTradeEmpty*>(m_linked)}) {
            empty->SetFont(11);
            empty->SetImage(L"Common.Remind");
            empty->SetBkColor(CPaletteAccess::Argb(L"FrameBk"));
            empty->SetTextColor(CPaletteAccess::Argb(L"CommonText"));
        }
        m_plain->SetText(L"您当前暂无持仓");
        m_linked->SetText(L"您暂无当日委托");
        m_linked->SetLinkColors(CPaletteAccess::Argb(L"BtnStyle6.Text"), CPaletteAccess::Argb(L"BtnStyle6.TextHot"),
                                CPaletteAccess::Argb(L"BtnStyle6.TextPushed"));
        // Counts the runs of the handler, which is how the tests tell a click on the link from one
        // beside it.
        m_linked->SetClickHandler([this] { ++m_clicks; });
        GuiTesting::Flush();
        ::UpdateWindow(Window());
    }
    void TearDown() override {
        // A test that fails before Open() has made a window still gets its skin restored.
        if (m_window && m_window->GetHWND() != nullptr) {
            ::DestroyWindow(m_window->GetHWND());
        }
        ColorStyle::GetInstance()->ApplySkin(m_skinBefore);
    }
    HWND Window() const { return m_window->GetHWND(); }
    // The link's centre in the window.
    POINT LinkCentre() const {
        // The link's rectangle is relative to the control, so the control's own position is added
        // to get window coordinates.
        const RECT& link = m_linked->GetLinkRect();
        const RECT& pos = m_linked->GetPos();
        return POINT{pos.left + (link.left + link.right) / 2, pos.top + (link.top + link.bottom) / 2};
    }
    void Event(int type, POINT pt) {
        TEventUI event;
        event.Type = type;
        event.pSender = m_linked;
        event.ptMouse = pt;
        m_linked->DoEvent(event);
    }
    // The point passed in does not decide the cursor: after a mouse-leave even a point on the link
    // gives the arrow. What counts is the last move or leave event, so send that first. Comparing
    // handles works because LoadCursor returns the same shared handle for a system cursor each
    // time.
    bool HandCursor(POINT pt) {
        Event(UIEVENT_SETCURSOR, pt);
        return ::GetCursor() == ::LoadCursor(nullptr, IDC_HAND);
    }

    EnvironmentFixture m_env;
    // Read while the fixture is constructed, ahead of the skin change in Open(), so that TearDown
    // has the earlier value to return to.
    const int m_skinBefore = ColorStyle::GetInstance()->GetSkin();
    std::unique_ptr<ControlHostWindow> m_window;
    CVerticalLayoutUI* m_host = nullptr;
    DSimTradeEmpty* m_plain = nullptr;
    DTradeOrderEmpty* m_linked = nullptr;
    int m_clicks = 0;
};

TEST_F(EmptyPlaceholderTest, SkinAttributesAndTheDpiFontSet) {
    Open(150, 1);
    EXPECT_EQ(m_plain->GetFont(), 2011) << "the DPI set on a scaling paint manager";
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
    };
    // The name is matched without regard to case and the hash is optional.
    for (const Case& c : {Case{L"textcolor", L"#FF333B47"}, Case{L"TextColor", L"FF333B47"}}) {
        SCOPED_TRACE(c.name);
        // Reset each round, so the second spelling cannot pass on the colour the first one left
        // behind.
        m_linked->SetTextColor(0);
        m_linked->SetAttribute(c.name, c.value);
        EXPECT_EQ(m_linked->GetTextColor(), 0xFF333B47u) << c.value;
    }
    m_plain->SetAttribute(L"FONT", L"12");
    EXPECT_EQ(m_plain->GetFont(), 2012);
    // The control has no paint manager yet when it gets its font, so it cannot know the scale.
    // Once it has been added, the 11 must read back as 2011.
    auto* setBeforeAdded = new DSimTradeEmpty;
    setBeforeAdded->SetFont(11);
    m_host->Add(setBeforeAdded);
    EXPECT_EQ(setBeforeAdded->GetFont(), 2011) << "a font set before the control had its window";
    m_plain->SetAttribute(L"bkimage", L"Common.Remind.Position");
    EXPECT_EQ(m_plain->GetImage(), L"Common.Remind.Position");
    m_plain->SetAttribute(L"Text", L"无");
    EXPECT_EQ(m_plain->GetText(), L"无");
    m_plain->SetAttribute(L"name", L"placeholder");
    EXPECT_EQ(m_plain->GetName(), L"placeholder") << "other attributes are the layout's";

    // The counterpart at 100 percent, in a second window beside the fixture's: the font number
    // stays 11.
    ControlHostWindow plainWindow(kSkin, 100);
    ASSERT_NE(plainWindow.CreatePopup(), nullptr);
    auto* unscaled = new DSimTradeEmpty;
    plainWindow.Find<CVerticalLayoutUI>(L"host")->Add(unscaled);
    unscaled->SetFont(11);
    EXPECT_EQ(unscaled->GetFont(), 11);
    ::DestroyWindow(plainWindow.GetHWND());
}

TEST_F(EmptyPlaceholderTest, IconAndTextSitCentredAndANarrowControlDrawsThemFromTheLeftEdge) {
    Open(100, 1);
    const DWORD background = CPaletteAccess::Argb(L"FrameBk") & 0xFFFFFF;
    const RECT& pos = m_plain->GetPos();
    {
        const PaintedControl painted(*m_plain, kWidth, kHeight);
        const int middle = (pos.top + pos.bottom) / 2;
        EXPECT_EQ(painted.At(pos.left + 2, middle), background) << "centred: nothing at the left edge";
        int firstDrawn = -1;
        // Goes column by column over 16 rows around the middle and stops at the first pixel that
        // is not background, which is the left end of the icon and text. The break leaves just the
        // inner loop; the test of firstDrawn in the outer one ends the search.
        for (int x = pos.left; x < pos.right && firstDrawn < 0; ++x) {
            for (int y = middle - 8; y < middle + 8; ++y) {
                if (painted.At(x, y) != background) {
                    firstDrawn = x;
                    break;
                }
            }
        }
        EXPECT_GT(firstDrawn, pos.left + 100);
        EXPECT_LT(firstDrawn, pos.left + 160);
    }
    // Too narrow for icon and text together. Centring a row 100 wide in 60 would start it at -20
    // and cut the icon off, so it has to start at 0 instead.
    m_plain->SetFixedWidth(60);
    GuiTesting::Flush();
    // The new width shows in the control's position only after a layout pass, so this comes before
    // the rectangle is used.
    m_window->GetPaintManager()->UpdateLayout();
    const RECT& narrow = m_plain->GetPos();
    const PaintedControl painted(*m_plain, kWidth, kHeight);
    bool drawnAtEdge = false;
    const int middle = (narrow.top + narrow.bottom) / 2;
    for (int x = narrow.left; x < narrow.left + 16; ++x) {
        for (int y = middle - 8; y < middle + 8; ++y) {
            drawnAtEdge = drawnAtEdge || painted.At(x, y) != background;
        }
    }
    EXPECT_TRUE(drawnAtEdge) << "the icon starts at x = 0";
}

TEST_F(EmptyPlaceholderTest, TheLinkLightsUpTakesTheHandAndRunsItsHandlerOnAClickOnIt) {
    Open(100, 1);
    // No link text: no link, whatever is clicked.
    EXPECT_EQ(m_linked->GetLinkRect().right - m_linked->GetLinkRect().left, 0);
    // Without a link text the link's rectangle has no width, so even the control's centre must
    // neither show the hand nor run the handler.
    const POINT middle = CentreOf(m_linked);
    Event(UIEVENT_MOUSEMOVE, middle);
    EXPECT_FALSE(HandCursor(middle));
    Event(UIEVENT_BUTTONDOWN, middle);
    Event(UIEVENT_BUTTONUP, middle);
    EXPECT_EQ(m_clicks, 0);

    m_linked->SetLinkText(L"查看历史委托");
    ::UpdateWindow(Window());
    const RECT& link = m_linked->GetLinkRect();
    ASSERT_GT(link.right - link.left, 0);
    EXPECT_GE(link.bottom - link.top, 12) << "a whole line, so that the link sits under the message";
    const RECT& pos = m_linked->GetPos();
    // The link starts half a line under the middle, where a message line centred on the middle
    // ends. In a control 160 high with a line of 16, that is (160 + 16) / 2 = 88, or 8 below the
    // middle at 80.
    EXPECT_EQ(link.top, (pos.bottom - pos.top + link.bottom - link.top) / 2) << "just under the middle line";
    const POINT on = LinkCentre();
    const POINT off{pos.left + 5, pos.top + 5};
    Event(UIEVENT_MOUSEMOVE, on);
    EXPECT_TRUE(HandCursor(on));
    Event(UIEVENT_MOUSEMOVE, off);
    EXPECT_FALSE(HandCursor(off));
    // Pressed on the link and let go elsewhere: nothing; the other way round: nothing.
    Event(UIEVENT_BUTTONDOWN, on);
    Event(UIEVENT_BUTTONUP, off);
    Event(UIEVENT_BUTTONDOWN, off);
    EXPECT_EQ(m_clicks, 0);

    // A real click through the window.
    ::SendMessageW(Window(), WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    ::SendMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    ::SendMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(on.x, on.y));
    // SendMessage returns after the window has handled the message, so the count can be checked
    // without pumping the queue.
    EXPECT_EQ(m_clicks, 1);
    Event(UIEVENT_MOUSELEAVE, off);
    EXPECT_FALSE(HandCursor(on)) << "the mouse left: the arrow again";
}

// Adds the skin parameter in a derived class, so the plain tests of the base fixture still run
// once each.
class EmptyPlaceholderLookTest : public EmptyPlaceholderTest, public ::testing::WithParamInterface<int> {};

TEST_P(EmptyPlaceholderLookTest, BothPlaceholdersInTheSkin) {
    const int skin = GetParam();
    Open(100, skin);
    m_linked->SetLinkText(L"查看历史委托");
    ::InvalidateRect(Window(), nullptr, FALSE);
    ::UpdateWindow(Window());
    const DWORD background = CPaletteAccess::Argb(L"FrameBk") & 0xFFFFFF;
    const PaintedControl painted(*m_linked, kWidth, kHeight);
    const RECT& pos = m_linked->GetPos();
    // Two pixels in from the corner, away from the centred content, so the skin's background must
    // show.
    EXPECT_EQ(painted.At(pos.left + 2, pos.top + 2), background);
    // The picture is named after the skin so that the two runs do not overwrite each other, and an
    // empty result fails the test.
    EXPECT_FALSE(SaveWindowPng(Window(), (L"placeholders_skin" + std::to_wstring(skin)).c_str()).empty());
}

// No name generator is given, so the tests are numbered by index: the run ending in /0 is skin 1
// and /1 is skin 2.
INSTANTIATE_TEST_SUITE_P(Skins, EmptyPlaceholderLookTest, ::testing::Values(1, 2));

} // namespace
