#include "COptionTabUI.h"
#include "CTabLayoutUI.h"
#include "DuiTestHelpers.h"
#include "TestSkinWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr const wchar_t* kSkin = LR"(<Window size="300,120"><VerticalLayout>
        <HorizontalLayout height="30">
            <OptionTab name="first" group="tabs" selected="true" bindtablayoutname="pages" bindtabindex="0" width="60"/>
            <OptionTab name="second" group="tabs" bindtablayoutname="pages" bindtabindex="1" width="60"/>
            <OptionTab name="third" group="tabs" bindtablayoutname="pages" bindtabindex="2" width="60"/>
            <OptionTab name="unbound" group="tabs" width="60"/>
        </HorizontalLayout>
        <TabLayout name="pages" selectedid="0"><Control name="page0"/><Control name="page1"/><Control name="page2"/></TabLayout>
    </VerticalLayout></Window>)";

class OptionTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareSkinFolder();
        window = std::make_unique<TestSkinWindow>(kSkin, 100);
        ASSERT_NE(window->CreatePopup(), nullptr);
        UpdateWindow(window->GetHWND());
        PumpPending();
    }
    void TearDown() override {
        if (window && IsWindow(window->GetHWND())) {
            DestroyWindow(window->GetHWND());
        }
        PumpPending();
    }
    COptionTabUI* Option(const wchar_t* name) { return window->Find<COptionTabUI>(name); }
    int Page() { return window->Find<CTabLayoutUI>(L"pages")->GetCurSel(); }

    std::unique_ptr<TestSkinWindow> window;
};

TEST_F(OptionTabTest, TheBuilderMakesOptionTabsWithTheirBinding) {
    COptionTabUI* third = Option(L"third");
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(third->GetClass(), L"OptionTabUI");
    EXPECT_EQ(third->GetInterface(L"OptionTab"), third);
    EXPECT_NE(third->GetInterface(L"Option"), nullptr) << "still an option of its group";
    EXPECT_EQ(third->GetBindTabIndex(), 2);
    EXPECT_EQ(third->GetBindTabLayoutName(), L"pages");
}

TEST_F(OptionTabTest, AClickSelectsTheOptionAndShowsItsPage) {
    ClickControl(window->GetHWND(), Option(L"third"));
    PumpPending();
    EXPECT_TRUE(Option(L"third")->IsSelected());
    EXPECT_FALSE(Option(L"first")->IsSelected());
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(window->CountOf(L"click", L"third"), 1);
    EXPECT_TRUE(window->Find<CControlUI>(L"page2")->IsVisible());
    EXPECT_FALSE(window->Find<CControlUI>(L"page0")->IsVisible());
}

TEST_F(OptionTabTest, SelectingInCodeLeavesThePageUntilTheBindingIsTriggered) {
    Option(L"second")->Selected(true, true);
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(window->CountOf(L"selectchanged", L"second"), 1);
    EXPECT_TRUE(Option(L"second")->BindTriggerTabSel());
    EXPECT_EQ(Page(), 1);
    EXPECT_TRUE(Option(L"second")->BindTriggerTabSel(2)) << "an explicit index overrides the option's own page";
    EXPECT_EQ(Page(), 2);
}

TEST_F(OptionTabTest, WithoutALayoutOrPageNothingSwitches) {
    EXPECT_FALSE(Option(L"unbound")->BindTriggerTabSel(1));
    EXPECT_FALSE(Option(L"first")->BindTriggerTabSel(7));
    ClickControl(window->GetHWND(), Option(L"unbound"));
    PumpPending();
    EXPECT_TRUE(Option(L"unbound")->IsSelected());
    EXPECT_EQ(Page(), 0);
}

} // namespace
