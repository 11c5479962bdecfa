#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"
#include "DuiTestHelpers.h"
#include "TestSkinWindow.h"
#include "TestVirtualList.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class VirtualListTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareSkinFolder();
        window = std::make_unique<TestSkinWindow>(L"VirtualList.xml", 100);
        ASSERT_NE(window->CreatePopup(), nullptr);
        UpdateWindow(window->GetHWND());
        PumpPending();
        list = window->Find<TestVirtualList>(L"list");
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        if (window && IsWindow(window->GetHWND())) {
            DestroyWindow(window->GetHWND());
        }
        PumpPending();
    }
    void Wheel(bool down) {
        POINT pt{50, 50};
        ClientToScreen(window->GetHWND(), &pt);
        SendMessageW(window->GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, down ? -WHEEL_DELTA : WHEEL_DELTA),
                     MAKELPARAM(pt.x, pt.y));
        PumpPending();
    }
    std::vector<int> UpdatedIndexes() const {
        std::vector<int> indexes;
        for (const auto& update : list->updates) {
            indexes.push_back(update.second);
        }
        return indexes;
    }

    std::unique_ptr<TestSkinWindow> window;
    TestVirtualList* list = nullptr;
};

TEST_F(VirtualListTest, HoldsControlsForTheVisibleRowsOnlyAndFillsEachOnce) {
    // 100 pixels of 20-pixel rows: five rows on screen, a sixth control for a row cut at the top and the bottom.
    EXPECT_EQ(list->created, 6);
    EXPECT_EQ(list->afterCreate.size(), 6u);
    EXPECT_EQ(list->GetCount(), 6);
    EXPECT_EQ(UpdatedIndexes(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->GetRowHeight(), 20);
    ASSERT_NE(list->GetVerticalScrollBar(), nullptr);
    EXPECT_TRUE(list->GetVerticalScrollBar()->IsVisible());
    EXPECT_EQ(list->GetVerticalScrollBar()->GetScrollRange(), 1000 * 20 - 100);
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(::testing::Message() << "index " << index);
        CControlUI* label = list->RowShowing(index);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), std::to_wstring(index).c_str());
        EXPECT_EQ(label->GetPos().top, 10 + 20 * index);
    }
    // Laying out again (a paint, a resize) fills nothing again.
    list->updates.clear();
    window->GetPaintManager()->UpdateLayout();
    InvalidateRect(window->GetHWND(), nullptr, TRUE);
    UpdateWindow(window->GetHWND());
    EXPECT_TRUE(list->updates.empty());
    EXPECT_FALSE(SaveWindowPng(window->GetHWND(), L"duilib_virtual_list_top").empty());
}

TEST_F(VirtualListTest, ScrollingByARowRefillsOneControl) {
    list->updates.clear();
    Wheel(true);
    EXPECT_EQ(UpdatedIndexes(), (std::vector<int>{5}));
    EXPECT_EQ(list->GetVerticalScrollBar()->GetScrollPos(), 20);
    EXPECT_EQ(list->RowShowing(0), nullptr);
    ASSERT_NE(list->RowShowing(5), nullptr);
    EXPECT_EQ(list->RowShowing(5)->GetPos().top, 10 + 80);
    EXPECT_EQ(list->RowShowing(1)->GetPos().top, 10);
    list->updates.clear();
    Wheel(false);
    EXPECT_EQ(UpdatedIndexes(), (std::vector<int>{0}));
    // Half a row down: the sixth control shows the row cut at the bottom.
    list->updates.clear();
    list->SetScrollPos(SIZE{0, 10});
    EXPECT_EQ(UpdatedIndexes(), (std::vector<int>{5}));
    EXPECT_EQ(list->RowShowing(0)->GetPos().top, 0);
    EXPECT_EQ(list->GetCount(), 6);
    // A jump far down fills every control for its new index.
    list->updates.clear();
    list->SetScrollPos(SIZE{0, 500 * 20});
    EXPECT_EQ(UpdatedIndexes(), (std::vector<int>{500, 501, 502, 503, 504}));
    EXPECT_EQ(list->GetCount(), 6);
}

TEST_F(VirtualListTest, ClicksOnARowReachTheHooksWithItsIndex) {
    Wheel(true);
    Wheel(true);
    ClickControl(window->GetHWND(), list->RowShowing(4));
    EXPECT_EQ(list->clicks, (std::vector<int>{4}));
    EXPECT_EQ(window->Of(L"itemclick").size(), 1u);
    EXPECT_EQ(window->Of(L"itemclick")[0].wParam, 4u);
    ClickControl(window->GetHWND(), list->RowShowing(6), true);
    EXPECT_EQ(list->doubleClicks, (std::vector<int>{6}));
    const POINT pt = CenterOf(list->RowShowing(3));
    SendMessageW(window->GetHWND(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
    SendMessageW(window->GetHWND(), WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    PumpPending();
    EXPECT_EQ(list->rightClicks, (std::vector<int>{3}));
    // Outside the rows nothing is clicked.
    SendMessageW(window->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 5));
    SendMessageW(window->GetHWND(), WM_LBUTTONUP, 0, MAKELPARAM(50, 5));
    PumpPending();
    EXPECT_EQ(list->clicks.size(), 2u);
}

TEST_F(VirtualListTest, InvalidateListFollowsTheCountAndRefillsTheRowsOnScreen) {
    Wheel(true);
    list->count = 2;
    list->updates.clear();
    list->InvalidateList();
    EXPECT_EQ(UpdatedIndexes(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(list->GetVerticalScrollBar()->IsVisible());
    EXPECT_NE(list->RowShowing(1), nullptr);
    EXPECT_EQ(list->RowShowing(2), nullptr);
    int visible = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        visible += list->GetItemAt(i)->IsVisible() ? 1 : 0;
    }
    EXPECT_EQ(visible, 2);
    list->updates.clear();
    list->InvalidateList();
    EXPECT_EQ(UpdatedIndexes(), (std::vector<int>{0, 1}));
    list->count = 0;
    list->InvalidateList();
    EXPECT_EQ(list->RowShowing(0), nullptr);
    list->count = 7;
    list->updates.clear();
    list->InvalidateList();
    EXPECT_EQ(UpdatedIndexes(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->created, 6);
}

} // namespace
