/*
 * Lays out the pane's two title rows at a range of window widths and scales and checks which
 * controls stay, shrink or disappear. Each case sets the scale, shows the window at its width,
 * saves a picture and then reads the rectangles back. A control without width counts as having
 * given way; whatever has width must lie inside the visible pane and cover no neighbour. The case
 * tables carry the expectations that depend on the width, while the loops hold the general rules.
 */
#include "FixedDpi.h"
#include "GuiTesting.h"
#include "TitleRowTesting.h"
#include "WindowCapture.h"

#include "CContainerUI.h"
#include "CLabelUI.h"
#include "COptionTabUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The order matters: the first six entries are the tabs expected to remain reachable in the
// narrower cases.
constexpr const wchar_t* kTabs[] = {
    L"position_btn",
    L"drwt_btn",
    L"drcj_btn",
    L"tjd_btn",
    L"zj_btn",
    L"query_container_log",
    L"query_container_history_order",
    L"option_btn",
};

class QueryTitleLayoutTest : public TitleRowTest {
protected:
    void ShowTab(const wchar_t* name) {
        static_cast<COptionTabUI*>(Control(name)->GetInterface(L"OptionTab"))->Activate();
        GuiTesting::Flush();
    }
    // Sets the button directly, without positions or notices behind it; the flush lets the header
    // make room for it.
    void ShowRiskTip() {
        CControlUI* tip = Control(L"query_container_risktip_btn");
        tip->SetText(L"风险提示(3)");
        tip->SetVisible(true);
        GuiTesting::Flush();
    }
    // The pane: the container's rectangle inside the window's client area.
    RECT Pane() {
        RECT client{};
        GetClientRect(m_window->GetHWND(), &client);
        const RECT container = Control(L"query_container")->GetPos();
        RECT pane{};
        // The container can be wider than the window, so a container reaching 800 in a 541 pixel
        // client area gives a pane ending at 541. Without any overlap the pane becomes an empty
        // rectangle at the container's corner, and a control with width then fails the edge
        // checks.
        if (IntersectRect(&pane, &client, &container) == 0) {
            pane = RECT{container.left, container.top, container.left, container.top};
        }
        return pane;
    }
    // The header's controls a user sees: the row's visible children and the buttons of its function bars, each
    // with a rectangle of its own (a control that gave way has none).
    std::vector<CControlUI*> ShownItems() {
        std::vector<CControlUI*> shown;
        auto* row = static_cast<CContainerUI*>(Control(L"query_container_title_bk"));
        for (int i = 0; i < row->GetCount(); ++i) {
            CControlUI* item = row->GetItemAt(i);
            // Children without a name are left out, as are those hidden or squeezed to no width.
            if (!item->IsVisible() || Width(item->GetPos()) <= 0 || item->GetName().IsEmpty()) {
                continue;
            }
            // A container is taken for a function bar: its visible buttons are listed in its
            // place. Listing the bar as well would report it as covering its own buttons. Only one
            // level is opened.
            auto* bar = dynamic_cast<CContainerUI*>(item);
            if (bar == nullptr) {
                shown.push_back(item);
                continue;
            }
            for (int j = 0; j < bar->GetCount(); ++j) {
                if (bar->GetItemAt(j)->IsVisible() && Width(bar->GetItemAt(j)->GetPos()) > 0) {
                    shown.push_back(bar->GetItemAt(j));
                }
            }
        }
        return shown;
    }
    // The label's own estimate, so it has to be asked while the case's scale is in force.
    int TextWidth(const wchar_t* name) { return static_cast<CLabelUI*>(Control(name))->EstimateTextWidth(); }
};

// From the narrowest frame to a wide one, at 100 % and 150 %: the header's tabs and buttons never cover each other
// nor leave the pane, a tab is never narrower than its text, and a control either shows whole and answers a click
// or gives way altogether. At the default size and above every control keeps the skin's width.
TEST_F(QueryTitleLayoutTest, TheHeaderFitsThePaneAtEveryWidth) {
    struct Case {
        int width;
        int percent;
        const wchar_t* tab;
        bool riskTip;
        // Set where every tab must have exactly its fixed width; otherwise tabs may shrink as far
        // as their text.
        bool skinWidths;
        // Controls that must answer a click. An empty list leaves only the general rules to be
        // checked.
        std::vector<const wchar_t*> reachable;
    };
    const std::vector<const wchar_t*> positionButtons{L"query_container_backhand", L"query_container_lossprofit",
                                                      L"query_container_close"};
    const std::vector<const wchar_t*> orderButtons{L"query_container_cancel_drwt", L"query_container_cancel_drwt_all",
                                                   L"query_container_close"};
    const std::vector<const wchar_t*> allTabs(std::begin(kTabs), std::end(kTabs));
    const std::vector<const wchar_t*> firstSix(allTabs.begin(), allTabs.begin() + 6);
    // The first list is taken by value, so the shared lists stay unchanged and calls can be
    // nested.
    const auto with = [](std::vector<const wchar_t*> names, const std::vector<const wchar_t*>& more) {
        names.insert(names.end(), more.begin(), more.end());
        return names;
    };
    // Widths at 150 % mirror those at 100 %: 541 becomes 811, 800 becomes 1200, 1100 becomes 1650
    // and 1180 becomes 1770. At 1100 the position tab keeps the skin's widths without the risk tip
    // but not with it, since the tip takes room from the tabs; at 1180 both fit.
    const Case cases[] = {
        {541, 100, L"position_btn", false, false, {}},
        {800, 100, L"position_btn", false, false, firstSix},
        // The buttons next to the tabs give way first; the close button at the pane's edge stays.
        {950, 100, L"position_btn", false, false, with(allTabs, {L"query_container_close"})},
        // Tabs narrowed to their text leave room for every button.
        {1020, 100, L"position_btn", false, false, with(allTabs, positionButtons)},
        {1100, 100, L"position_btn", false, true, with(allTabs, positionButtons)},
        {1100, 100, L"position_btn", true, false,
         with(allTabs, with(positionButtons, {L"query_container_risktip_btn"}))},
        {1100, 100, L"drwt_btn", false, true, with(allTabs, orderButtons)},
        {1180, 100, L"position_btn", true, true,
         with(allTabs, with(positionButtons, {L"query_container_risktip_btn"}))},
        {1500, 100, L"drwt_btn", false, true, with(allTabs, orderButtons)},
        {811, 150, L"position_btn", false, false, {}},
        {1200, 150, L"position_btn", false, false, firstSix},
        {1650, 150, L"position_btn", false, true, with(allTabs, positionButtons)},
        {1770, 150, L"drwt_btn", true, true, with(allTabs, orderButtons)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px at " << c.percent << "% on " << c.tab
                                        << (c.riskTip ? " with the risk tip" : ""));
        // Lives for one round of the loop, so each case starts from the scale that was set before.
        const ScopedDpi scaled(c.percent, 100, DPI_MODE_SYSTEM);
        ShowAt(c.width, c.percent);
        ShowTab(c.tab);
        // The tip comes after the tab, because choosing a tab can hide it again.
        if (c.riskTip) {
            ShowRiskTip();
        }
        const std::wstring shot = L"QueryTitle_" + std::to_wstring(c.width) + L"_" + std::to_wstring(c.percent) + L"_" +
                                  c.tab + (c.riskTip ? L"_risktip" : L"");
        EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), shot.c_str()).empty());
        const RECT pane = Pane();
        const std::vector<CControlUI*> shown = ShownItems();
        for (size_t i = 0; i < shown.size(); ++i) {
            const RECT rc = shown[i]->GetPos();
            SCOPED_TRACE(shown[i]->GetName().GetData());
            EXPECT_GE(rc.left, pane.left);
            EXPECT_LE(rc.right, pane.right);
            EXPECT_TRUE(Reachable(shown[i]));
            // Starting at i + 1 compares each pair once and no control with itself.
            for (size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(Overlap(rc, shown[j]->GetPos())) << "covers " << shown[j]->GetName().GetData();
            }
        }
        for (const wchar_t* tab : kTabs) {
            const int width = Width(Control(tab)->GetPos());
            // A tab may vanish completely, but one that is still there must have room for its
            // whole text.
            if (width > 0) {
                EXPECT_GE(width, TextWidth(tab)) << tab;
            }
            // Placed outside the width check, so a tab that vanished fails here instead of being
            // passed over.
            if (c.skinWidths) {
                EXPECT_EQ(width, Control(tab)->GetFixedWidth()) << tab;
            }
        }
        for (const wchar_t* name : c.reachable) {
            EXPECT_TRUE(Reachable(name)) << name;
        }
    }
}

// The working-orders pane's title row: in a narrow pane its title gives way first and the cancel buttons stay longest,
// nothing covering another nor leaving the row; at the default size every button keeps the skin's width.
TEST_F(QueryTitleLayoutTest, TheWorkingOrdersTitleKeepsItsCancelButtonsLongest) {
    struct Case {
        int width;
        int percent;
        std::vector<const wchar_t*> reachable;
        // Controls that must have given way at this width.
        std::vector<const wchar_t*> gone;
    };
    // The rows trace the order of giving way: at 680 the title is gone while both cancel buttons
    // remain, and at 541 the cancel button is gone too. The 1020 pixel case at 150 % is the 680
    // pixel one scaled.
    const Case cases[] = {
        {541, 100, {}, {L"query_container_cancel"}},
        {680, 100, {L"query_container_cancel", L"query_container_cancel_all"}, {L"query_container_order_trust"}},
        {1180,
         100,
         {L"query_container_order_trust", L"query_container_cancel", L"query_container_cancel_all",
          L"query_container_shrink"},
         {}},
        {1020, 150, {L"query_container_cancel", L"query_container_cancel_all"}, {L"query_container_order_trust"}},
    };
    const wchar_t* const items[] = {L"query_container_order_trust", L"query_container_cancel",
                                    L"query_container_cancel_all", L"query_container_shrink"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px at " << c.percent << "%");
        const ScopedDpi scaled(c.percent, 100, DPI_MODE_SYSTEM);
        ShowAt(c.width, c.percent);
        const std::wstring shot = L"OrderTitle_" + std::to_wstring(c.width) + L"_" + std::to_wstring(c.percent);
        EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), shot.c_str()).empty());
        RECT client{};
        GetClientRect(m_window->GetHWND(), &client);
        RECT row{};
        const RECT rowPos = Control(L"query_container_order_title")->GetPos();
        // The row is cut to the client area, so a button beyond the window's edge fails even if it
        // lies inside the row.
        IntersectRect(&row, &client, &rowPos);
        for (size_t i = 0; i < std::size(items); ++i) {
            const RECT rc = Control(items[i])->GetPos();
            if (Width(rc) <= 0) {
                continue;
            }
            SCOPED_TRACE(items[i]);
            EXPECT_GE(rc.left, row.left);
            EXPECT_LE(rc.right, row.right);
            for (size_t j = i + 1; j < std::size(items); ++j) {
                if (Width(Control(items[j])->GetPos()) > 0) {
                    EXPECT_FALSE(Overlap(rc, Control(items[j])->GetPos())) << "covers " << items[j];
                }
            }
        }
        for (const wchar_t* name : c.reachable) {
            EXPECT_TRUE(Reachable(name)) << name;
        }
        for (const wchar_t* name : c.gone) {
            // Negative widths count as gone too, in line with the test for shown controls above.
            EXPECT_LE(Width(Control(name)->GetPos()), 0) << name;
        }
        // Only the default width has room for the fixed width of every item.
        if (c.width == 1180) {
            for (const wchar_t* name : items) {
                EXPECT_EQ(Width(Control(name)->GetPos()), Control(name)->GetFixedWidth()) << name;
            }
        }
    }
}

} // namespace
