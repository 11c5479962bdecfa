/*
 * Drives a real window built from the AllControls.xml skin and checks how its controls scale,
 * invalidate, measure, lay out and edit dates. Each test runs at 100 and at 150 percent, and
 * expected positions go through S so that one test body serves both. The fixture paints the window
 * and empties the message queue before a test starts, and the invalidation tests depend on that
 * clean state. From there a test changes controls directly or with simulated clicks, then reads
 * back control state, the window's update region or the recorded notifications.
 */
#include "CDateTimeUI.h"
#include "CHorizontalLayoutUI.h"
#include "CLabelUI.h"
#include "CScrollBarUI.h"
#include "CInvalidateBatch.h"
#include "DuiTestHelpers.h"
#include "TestCustomControl.h"
#include "TestSkinWindow.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ControlsTest : public ::testing::TestWithParam<int> {
protected:
    // The skin folder has to be ready before the window loads its XML. A failed assertion here
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        PrepareSkinFolder();
        window = std::make_unique<TestSkinWindow>(L"AllControls.xml", GetParam());
        ASSERT_NE(window->CreatePopup(), nullptr);
        // Paints at once; the pump then handles what creation has posted. Without both, a test
        // could find the window still invalid from its first showing.
        UpdateWindow(window->GetHWND());
        PumpPending();
    }
    void TearDown() override {
        // The window may be missing if SetUp failed, or already be closed by the test. The pump
        // below runs while the window object still exists, since the fixture releases it only
        // after TearDown.
        if (window && IsWindow(window->GetHWND())) {
            DestroyWindow(window->GetHWND());
        }
        PumpPending();
    }
    // Design units to device pixels. MulDiv rounds to the nearest number: S(15) is 15 at 100
    // percent and 23 at 150, from 22.5.
    int S(int v) const { return MulDiv(v, GetParam(), 100); }
    CPaintManagerUI& pm() { return *window->GetPaintManager(); }

    std::unique_ptr<TestSkinWindow> window;
};

INSTANTIATE_TEST_SUITE_P(Dpi, ControlsTest, ::testing::Values(100, 150),
                         [](const ::testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param); });

TEST_P(ControlsTest, DpiSettersAndDpiAttributesScaleOnceTheControlHasItsWindow) {
    auto* row = window->Find<CHorizontalLayoutUI>(L"title_bar");
    auto* label = new CLabelUI;
    // Set before the label belongs to a window: kept until it has a paint manager to scale with.
    label->SetAttribute(L"dpi_textpadding", L"15, 0, 0, 0");
    label->SetAttribute(L"dpi_font", L"11");
    label->SetAttribute(L"textpadding_is_not_an_attribute", L"1");
    EXPECT_EQ(label->GetTextPadding().left, 0);
    // Joining the row gives the label its paint manager, and the kept attributes take effect: the
    // left padding goes from 0 to 15 or 23.
    row->Add(label);
    EXPECT_EQ(label->GetTextPadding().left, S(15));
    // A font number is not multiplied like a length: at 150 percent 11 becomes 2011, where scaling
    // would have given 17.
    EXPECT_EQ(label->GetFont(), GetParam() == 100 ? 11 : 2011);
    label->SetFixedWidth_DPI(40);
    EXPECT_EQ(label->GetFixedWidth(), S(40));
    label->SetFixedWidth(40);
    EXPECT_EQ(label->GetFixedWidth(), 40) << "the plain setter takes device pixels";
    label->SetFixedHeight_DPI(24);
    EXPECT_EQ(label->GetFixedHeight(), S(24));
}

// A control that invalidates its window whenever it is laid out, as a list does that fills its rows.
class InvalidatedByLayout : public CControlUI {
public:
    void SetPos(RECT rc, bool bNeedInvalidate = true) override {
        CControlUI::SetPos(rc, bNeedInvalidate);
        // There is no manager before the control belongs to a window. With one, this invalidates
        // the whole window in the middle of a layout, the case the next test needs.
        if (m_pManager != nullptr) {
            m_pManager->Invalidate();
        }
    }
};

// Invalidating a window already invalid as a whole is skipped until it paints: every change after a paint, also one
// made while the paint lays the window out, must still reach the window.
TEST_P(ControlsTest, ChangesAfterAPaintInvalidateTheWindowAgain) {
    const HWND hwnd = window->GetHWND();
    auto* title = window->Find<CLabelUI>(L"title");
    // Only asks whether an update region exists; FALSE keeps the call from erasing the background.
    const auto invalid = [hwnd] { return GetUpdateRect(hwnd, nullptr, FALSE) != FALSE; };
    ASSERT_FALSE(invalid());
    title->SetText(L"一");
    EXPECT_TRUE(invalid());
    // From here the window counts as invalid as a whole, so the next text change may be skipped.
    // The paint has to end that state, or the third change would be lost.
    pm().Invalidate();
    title->SetText(L"二");
    UpdateWindow(hwnd);
    EXPECT_FALSE(invalid());
    title->SetText(L"三");
    EXPECT_TRUE(invalid()) << "a change after the paint";
    UpdateWindow(hwnd);
    RECT part = title->GetPos();
    pm().Invalidate(part);
    EXPECT_TRUE(invalid()) << "a part after the paint";
    UpdateWindow(hwnd);

    window->Find<CHorizontalLayoutUI>(L"title_bar")->Add(new InvalidatedByLayout);
    // Leaves the layout to the next paint, so the added control calls Invalidate while that paint
    // is running. A mark left over from it would swallow the change that follows.
    pm().NeedUpdate();
    UpdateWindow(hwnd);
    EXPECT_FALSE(invalid());
    title->SetText(L"四");
    EXPECT_TRUE(invalid()) << "a change after a paint that laid the window out";
}

// A refresh changes controls all over a window: they reach it in one call once the outermost batch ends, and a paint
// of changes far apart paints those parts, not the box around them with everything in between.
TEST_P(ControlsTest, ABatchInvalidatesItsChangesWhenItEndsAndOnlyThosePartsPaint) {
    const HWND hwnd = window->GetHWND();
    auto* title = window->Find<CLabelUI>(L"title");
    auto* html = window->Find<CLabelUI>(L"lbl_html");
    auto* between = window->Find<TestCustomControl>(L"custom_main");
    const auto invalid = [hwnd] { return GetUpdateRect(hwnd, nullptr, FALSE) != FALSE; };
    const auto centre = [](CControlUI* control) {
        const RECT& rc = control->GetPos();
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    };
    ASSERT_FALSE(invalid());
    {
        const CInvalidateBatch outer(pm());
        {
            const CInvalidateBatch inner(pm());
            title->SetText(L"一");
        }
        EXPECT_FALSE(invalid()) << "the inner batch hands nothing over";
        html->SetText(L"二");
        EXPECT_FALSE(invalid());
    }
    // GetUpdateRgn fills an existing region, so an empty one is made first; the test owns it and
    // deletes it. It has to be read before UpdateWindow, which empties the update region.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(hwnd, update, FALSE);
    for (CControlUI* changed : {static_cast<CControlUI*>(title), static_cast<CControlUI*>(html)}) {
        const POINT at = centre(changed);
        EXPECT_TRUE(PtInRegion(update, at.x, at.y)) << testing::PrintToString(std::wstring(changed->GetName()));
    }
    const POINT middle = centre(between);
    // The control lies between the two changed labels, so one box around both would contain its
    // centre. This tells separate parts from a joined rectangle.
    EXPECT_FALSE(PtInRegion(update, middle.x, middle.y));
    DeleteObject(update);
    const int paintsBefore = between->paintCount;
    UpdateWindow(hwnd);
    EXPECT_FALSE(invalid());
    EXPECT_EQ(between->paintCount, paintsBefore) << "a control between the changes is not painted";
}

TEST_P(ControlsTest, LabelsMeasureTheirTextAndTakeStyles) {
    auto* title = window->Find<CLabelUI>(L"title");
    const int width = title->EstimateTextWidth();
    EXPECT_GT(width, 0);
    title->SetText(L"期货交易测试窗口期货交易测试窗口");
    EXPECT_GT(title->EstimateTextWidth(), width);
    title->SetTextStyle(DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // DT_SINGLELINE 0x20, DT_VCENTER 0x4 and DT_END_ELLIPSIS 0x8000 add up to 0x8024: the style is
    // replaced by exactly what was passed.
    EXPECT_EQ(title->GetTextStyle(), 0x8024u);
    title->SetTextColor(0xFFFF0000, true);
    EXPECT_EQ(title->GetTextColor(), 0xFFFF0000u);
    title->SetTextColor(0xFF00FF00, false);
    EXPECT_EQ(title->GetTextColor(), 0xFF00FF00u);
    // One list with both quote forms, plain quotes and the &quot; entity; both have to be
    // understood.
    title->ApplyAttributeList(L"align=\"center\" valign=\"bottom\" textcolor=&quot;#FF112233&quot;");
    EXPECT_EQ(title->GetTextStyle() & (DT_CENTER | DT_BOTTOM), static_cast<UINT>(DT_CENTER | DT_BOTTOM));
    EXPECT_EQ(title->GetTextColor(), 0xFF112233u);
}

TEST_P(ControlsTest, HiddenControlsGiveTheirSpaceAway) {
    CControlUI* close = pm().FindControl(L"btn_close");
    CControlUI* title = pm().FindControl(L"title");
    // The title ends where the close button begins: 600 - 30 = 570 at 100 percent, 900 - 45 = 855
    // at 150. Once the button is hidden, the title reaches the full 600 or 900.
    EXPECT_EQ(title->GetPos().right, S(600) - S(30));
    close->SetVisible(false);
    pm().UpdateLayout();
    EXPECT_EQ(title->GetPos().right, S(600));
    EXPECT_EQ(pm().FindControl(CenterOf(title)), title);
    close->SetVisible(true);
    pm().UpdateLayout();
    EXPECT_EQ(title->GetPos().right, S(600) - S(30));
}

TEST_P(ControlsTest, DateTimeShowsItsDateAndOpensANativePicker) {
    auto* date = window->Find<CDateTimeUI>(L"dt_from");
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 5;
    st.wDay = 6;
    date->SetTime(&st);
    EXPECT_STREQ(date->GetText(), L"2024-05-06");
    EXPECT_EQ(date->GetTime().wDay, 6);
    ClickControl(window->GetHWND(), date);
    HWND picker = date->GetNativeHWND();
    ASSERT_NE(picker, nullptr);
    wchar_t cls[64] = {};
    GetClassNameW(picker, cls, 64);
    EXPECT_STREQ(cls, DATETIMEPICK_CLASSW);
    SYSTEMTIME shown{};
    SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(shown.wYear, 2024);
    // The picker reports a change the way it does for a user's edit.
    shown.wDay = 9;
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
    NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = picker;
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = GDT_VALID;
    change.st = shown;
    // The control identifier is zero in both wParam and the header, so the picker can be
    // recognised only by hwndFrom.
    SendMessageW(window->GetHWND(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
    EXPECT_STREQ(date->GetText(), L"2024-05-09");
    EXPECT_EQ(window->CountOf(L"datetimechange", L"dt_from"), 1);
    // Clicking another control ends the editing, and the date control must give up its native
    // window.
    ClickControl(window->GetHWND(), pm().FindControl(L"btn_float"));
    EXPECT_EQ(date->GetNativeHWND(), nullptr);
}

} // namespace
