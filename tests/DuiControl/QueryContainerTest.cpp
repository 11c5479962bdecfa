/*
 * Drives the query pane of a trade window through clicks, window messages and notifications, then
 * checks the page, texts, visibility and geometry that result. The data behind the pane lives in
 * process-wide singletons for conditional orders, risk notices and trade servers, which the tests
 * fill and TearDown puts back. Storing data does not by itself update the pane: a tab click or a
 * message such as WM_QUERY_RISK_REFRESH has to follow. The closing parameterised suite repeats the
 * main look in two skins at two scales and saves pictures.
 */
#include "DialogProbe.h"
#include "DuiControlTesting.h"
#include "FixedDpi.h"
#include "GuiTesting.h"
#include "TradeWindowTesting.h"
#include "WindowCapture.h"

#include "CNrvDialog.h"
#include "COptionTabUI.h"
#include "CTabLayoutUI.h"
#include "ColorConfig.h"
#include "ConditionInterface.h"
#include "CTradeServerManager.h"
#include "DQueryContainer.h"
#include "DTradeCloseBtn.h"
#include "IDialogFactory.h"
#include "QueryMessages.h"
#include "ResLoadColor.h"
#include "RiskWarning.h"
#include "TerminalDialogMsg.h"
#include "TerminalDialogs.h"
#include "TerminalPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Binary mode keeps line feeds and UTF-8 bytes exactly as given, and trunc drops what an earlier
// run left. A failed open also yields false, because the write then leaves the stream in its
// failed state. The file is closed on return, so callers can load it at once.
bool WriteFile(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

class QueryContainerTest : public TradeWindowTest {
protected:
    void TearDown() override {
        // The three singletons outlive the test window, so whatever a test loaded would reach the
        // next test. Orders are emptied and the two lists are read again from the terminal's own
        // files.
        FUTURES::ConditionInterface::GetInstance()->SetConditionOrders({});
        RiskWarning::RiskWarningData::GetInstance()->Load(TerminalPath::InExeDirectory(L"config\\RiskWarning.ini"));
        CTradeServerManager::GetInstance()->Load(TerminalPath::InExeDirectory(L"config\\TradeServers.ini"));
        // Removing a file that does not exist is no error, so this also works after tests that
        // wrote neither file.
        std::filesystem::remove(m_riskFile);
        std::filesystem::remove(m_serversFile);
        TradeWindowTest::TearDown();
    }

    // The cast is unchecked: it relies on the skin giving this name to a DQueryContainer.
    DQueryContainer* Container() { return static_cast<DQueryContainer*>(Control(L"query_container")); }
    // A click as the user makes it: the notification, then the option's own selection and page.
    void ClickTab(const wchar_t* name) {
        auto* tab = static_cast<COptionTabUI*>(Control(name)->GetInterface(L"OptionTab"));
        // A fatal assertion ends only this helper, not the calling test, which then continues with
        // the old page still selected.
        ASSERT_NE(tab, nullptr) << "not a tab option";
        tab->Activate();
        GuiTesting::Flush();
    }
    int Page(const wchar_t* layout) { return static_cast<CTabLayoutUI*>(Control(layout))->GetCurSel(); }
    bool Visible(const wchar_t* name) { return Control(name)->IsVisible(); }
    bool Selected(const wchar_t* name) { return static_cast<COptionUI*>(Control(name))->IsSelected(); }
    // SendMessageW returns once the window has handled the message; the flush then runs what the
    // handler posted, such as the risk refresh that updates the tab counts.
    void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        SendMessageW(m_window->GetHWND(), message, wParam, lParam);
        GuiTesting::Flush();
    }
    // Measures the rectangle from the last layout, which can differ from the fixed height the
    // control asks for.
    int Height(const wchar_t* name) {
        const RECT rc = Control(name)->GetPos();
        return rc.bottom - rc.top;
    }
    // The text is an ini section [Tips] with one instrument=notice line each. It replaces the
    // loaded notices, but the tip button changes only when a tab is next chosen.
    void UseRiskTips(const char* utf8) {
        ASSERT_TRUE(WriteFile(m_riskFile, utf8));
        ASSERT_TRUE(RiskWarning::RiskWarningData::GetInstance()->Load(m_riskFile));
    }
    // Every trade front of the test's server list carries the broker's notice.
    void UseNoticeServers() {
        // Count has to match the loop's eight entries, numbered from 0. For i = 3 the lines are
        // Host3 with the loopback address, Port3=41203 and Type3=0.
        std::string ini = "[Trade]\nCount=8\n";
        for (int i = 0; i < 8; ++i) {
            const std::string n = std::to_string(i);
            ini += "Host" + n + "=127.0.0.1\nPort" + n + "=4120" + n + "\nType" + n + "=0\n";
        }
        ASSERT_TRUE(WriteFile(m_serversFile, ini));
        ASSERT_TRUE(CTradeServerManager::GetInstance()->Load(m_serversFile));
    }

    // Both files sit beside the terminal's own configuration under different names, so writing and
    // removing them leaves the real files alone.
    std::wstring m_riskFile = TerminalPath::InExeDirectory(L"config\\RiskWarningContainerTest.ini");
    std::wstring m_serversFile = TerminalPath::InExeDirectory(L"config\\TradeServersContainerTest.ini");
};

// Page numbers follow the tabs: position 0, drwt 1, zj 4, option 7. The first checks run before
// any click, so they also fix the starting page. Pages 0 and 1 each bring their own function bar,
// while zj must hide both, which is why both are checked there.
TEST_F(QueryContainerTest, TabsShowTheirPagesAndFunctionBars) {
    ASSERT_NE(Container(), nullptr);
    EXPECT_EQ(Page(L"tab_trade"), 0);
    EXPECT_TRUE(Visible(L"position_func"));
    ClickTab(L"drwt_btn");
    EXPECT_EQ(Page(L"tab_trade"), 1);
    EXPECT_TRUE(Visible(L"DQueryDRWT"));
    EXPECT_TRUE(Visible(L"drwt_func"));
    EXPECT_FALSE(Visible(L"position_func"));
    ClickTab(L"zj_btn");
    EXPECT_EQ(Page(L"tab_trade"), 4);
    EXPECT_FALSE(Visible(L"drwt_func"));
    EXPECT_FALSE(Visible(L"position_func"));
    ClickTab(L"option_btn");
    EXPECT_EQ(Page(L"tab_trade"), 7);
    ClickTab(L"position_btn");
    EXPECT_EQ(Page(L"tab_trade"), 0);
    EXPECT_TRUE(Visible(L"position_func"));
    EXPECT_FALSE(Visible(L"query_container_risktip_btn")) << "no position, no risk tip";
    EXPECT_TRUE(Selected(L"position_btn"));
    EXPECT_FALSE(Selected(L"option_btn"));
}

TEST_F(QueryContainerTest, ATabRequestSelectsTheTabAndTheConditionalOrdersSubTab) {
    // Default records are enough, as the caption needs only how many there are.
    FUTURES::ConditionInterface::GetInstance()->SetConditionOrders(std::vector<FUTURES::ConditionOrderRecord>(3));
    // wParam picks the tab and lParam the sub-tab of the conditional orders, so 3 and 2 mean
    // tjd_btn with its finished page.
    Send(WM_SELECT_QUERY_TAB, 3, 2);
    EXPECT_TRUE(Selected(L"tjd_btn"));
    EXPECT_EQ(Page(L"tab_trade"), 3);
    EXPECT_TRUE(Selected(L"cloudOrderFinishedBtn"));
    EXPECT_EQ(Page(L"query_container_condition_tab"), 2);
    // The posted risk refresh has run: the tab shows the number of conditional orders.
    EXPECT_EQ(Text(L"tjd_btn"), L"条件单(3)");

    Send(WM_SELECT_QUERY_TAB, 3, 0);
    EXPECT_TRUE(Selected(L"cloudOrderRunningBtn"));
    EXPECT_EQ(Page(L"query_container_condition_tab"), 0);
    Send(WM_SELECT_QUERY_TAB, 1, 0);
    EXPECT_EQ(Page(L"tab_trade"), 1);
    // Page 7 exists and opens by a click on option_btn, yet a request for 7 must be ignored. The
    // cast turns -1 into the largest unsigned value, which the handler must reject as well. Both
    // leave page 1 selected.
    Send(WM_SELECT_QUERY_TAB, 7, 0);
    Send(WM_SELECT_QUERY_TAB, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Page(L"tab_trade"), 1) << "no tab of that index";
    EXPECT_TRUE(Selected(L"drwt_btn"));

    // Emptying the list does not touch the caption; the refresh does, and for zero orders it drops
    // the brackets altogether.
    FUTURES::ConditionInterface::GetInstance()->SetConditionOrders({});
    Send(WM_QUERY_RISK_REFRESH);
    EXPECT_EQ(Text(L"tjd_btn"), L"条件单");
}

// The cases sit on both sides of each limit: 0 and below give no text, 1 is the first number
// shown, 99 the last exact one and 100 the first that is capped.
TEST(QueryContainerCountTest, TheTabCountStopsAt99) {
    const struct {
        int n;
        const wchar_t* text;
    } cases[] = {{-1, L""}, {0, L""}, {1, L"(1)"}, {99, L"(99)"}, {100, L"(99+)"}, {12345, L"(99+)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n " << c.n);
        EXPECT_EQ(DQueryContainer::CountText(c.n), c.text) << c.n;
    }
}

TEST_F(QueryContainerTest, ThePaneCollapsesToItsTitleAndExpandsAtTheSplit) {
    DQueryContainer* container = Container();
    const int titleHeight = Control(L"query_container_order_title")->GetFixedHeight();
    // Taken before collapsing, so that the end of the test can demand exactly this height back.
    const int expandedPane = Height(L"query_container_order_bk");
    EXPECT_GT(expandedPane, titleHeight);

    Click(L"query_container_shrink");
    GuiTesting::Flush();
    EXPECT_FALSE(container->IsPaneExpanded());
    EXPECT_FALSE(Visible(L"query_container_shrink"));
    EXPECT_TRUE(Visible(L"query_container_expand"));
    EXPECT_EQ(Height(L"query_container_order_bk"), titleHeight);
    EXPECT_FALSE(container->IsPaneUserToggled()) << "collapsing is no toggle of the user's";

    // A title click must change nothing in either state; it is tried here while collapsed and
    // again below while expanded.
    Click(L"query_container_order_trust");
    GuiTesting::Flush();
    EXPECT_FALSE(container->IsPaneExpanded()) << "the title of a collapsed pane keeps it collapsed";

    // Only the expand button is expected to set the user's flag. That flag later decides whether a
    // reload may collapse the pane again.
    Click(L"query_container_expand");
    GuiTesting::Flush();
    EXPECT_TRUE(container->IsPaneExpanded());
    EXPECT_TRUE(container->IsPaneUserToggled());
    EXPECT_TRUE(Visible(L"query_container_shrink"));
    EXPECT_FALSE(Visible(L"query_container_expand"));
    EXPECT_EQ(Height(L"query_container_order_bk"), expandedPane);

    Click(L"query_container_order_trust");
    GuiTesting::Flush();
    EXPECT_TRUE(container->IsPaneExpanded());
    EXPECT_TRUE(Visible(L"query_container_order_trust")) << "the pane keeps its title";
    EXPECT_TRUE(Visible(L"query_container_shrink"));
    EXPECT_FALSE(Visible(L"query_container_expand"));
}

// No mouse is involved: the upper area is moved by hand and the notification that ends a drag is
// sent. The ratio is read from the rectangles at that moment, so SetPos has to come before the
// notification.
TEST_F(QueryContainerTest, DraggingTheSeparatorSetsTheSplitThatLayoutsKeep) {
    DQueryContainer* container = Container();
    CControlUI* upper = Control(L"query_container_position_bk");
    CControlUI* parent = upper->GetParent();
    const int total = Height(L"query_container_position_bk") + Height(L"query_container_order_bk");
    ASSERT_GT(total, 0);

    // The user dragged the separator down by 40 pixels.
    RECT rc = upper->GetPos();
    rc.bottom += 40;
    upper->SetPos(rc);
    const int dragged = rc.bottom - rc.top;
    Manager().SendNotify(upper, L"dragfinish");
    const RECT whole = parent->GetPos();
    // Both operands are float so that the expected value carries the same rounding as the stored
    // ratio. For 240 of 400 pixels the float quotient is not the double 0.6, and a double division
    // would miss the comparison's narrow tolerance.
    EXPECT_DOUBLE_EQ(container->GetSplitRatio(),
                     static_cast<float>(dragged) / static_cast<float>(whole.bottom - whole.top));

    // The next layout pass gives the upper area that share of the height.
    const RECT area = container->GetPos();
    container->SetPos(area);
    GuiTesting::Flush();
    // The title's fixed height is taken off before the split is applied, and the product is cut to
    // whole pixels: 271 available pixels at 0.5 give 135.
    const int available = (area.bottom - area.top) - Control(L"query_container_order_title")->GetFixedHeight();
    EXPECT_EQ(upper->GetFixedHeight(), static_cast<int>(available * container->GetSplitRatio()));

    // A parent without height gives the split back its middle.
    parent->SetPos(RECT{0, 0, 0, 0});
    Manager().SendNotify(upper, L"dragfinish");
    EXPECT_DOUBLE_EQ(container->GetSplitRatio(), 0.5);
}

TEST_F(QueryContainerTest, TheServersNoticeCollapsesThePaneUntilTheUserOpensIt) {
    UseNoticeServers();
    // The window may already have queries waiting, so the check counts the two that the reload
    // adds rather than a total.
    const size_t queued = m_probe->Unfinished().size();
    Send(WM_TRADE_RELOAD);
    EXPECT_TRUE(Visible(L"query_container_tip"));
    EXPECT_FALSE(Container()->IsPaneExpanded());
    EXPECT_EQ(m_probe->Unfinished().size(), queued + 2) << "positions and funds are asked for again";

    // Opening the pane by hand sets the user's flag, and the next reload then respects it.
    // WM_RESET_PANE_TOGGLE clears the flag, after which the same reload collapses the pane again.
    Click(L"query_container_expand");
    Send(WM_TRADE_RELOAD);
    EXPECT_TRUE(Container()->IsPaneExpanded()) << "the user opened the pane";
    Send(WM_RESET_PANE_TOGGLE);
    Send(WM_TRADE_RELOAD);
    EXPECT_FALSE(Container()->IsPaneExpanded());

    Manager().SendNotify(Control(L"query_container_tip"), DUI_MSGTYPE_CLICK, 0, 1);
    EXPECT_FALSE(Visible(L"query_container_tip"));
    // The click has already hidden the tip, so the last reload shows that an ordinary list does
    // not bring it back.
    CTradeServerManager::GetInstance()->Load(TerminalPath::InExeDirectory(L"config\\TradeServers.ini"));
    Send(WM_TRADE_RELOAD);
    EXPECT_FALSE(Visible(L"query_container_tip")) << "an ordinary server has no notice";
}

TEST_F(QueryContainerTest, TheRiskTipCountsEachInstrumentWithANoticeOnce) {
    UseRiskTips("[Tips]\ncu2702=交割月临近\nm2705=波动加大\n");
    // Notices alone raise no tip; an instrument must also be held.
    ClickTab(L"position_btn");
    EXPECT_FALSE(Visible(L"query_container_risktip_btn"));

    // Three rows but two instruments: cu2702 appears twice and counts once, and m2705 is left out
    // until it has a quote. The count is therefore 1 here and 2 once the second quote is stored.
    StorePositions({{"cu2702", "SHFE", '2', '1', 2, 860000},
                    {"cu2702", "SHFE", '3', '1', 1, 430000},
                    {"m2705", "DCE", '2', '1', 3, 88500}});
    StoreQuote("cu2702", 86000, 86010, 86005);
    ClickTab(L"position_btn");
    EXPECT_TRUE(Visible(L"query_container_risktip_btn"));
    EXPECT_EQ(Text(L"query_container_risktip_btn"), L"风险提示(1)") << "m2705 has no quote";
    // The tag tells the two tips apart: 0 for positions, 1 for conditional orders.
    EXPECT_EQ(Control(L"query_container_risktip_btn")->GetTag(), 0u);
    EXPECT_FALSE(Container()->IsPaneExpanded()) << "a shown risk tip collapses the pane";

    StoreQuote("m2705", 2949, 2951, 2950);
    ClickTab(L"position_btn");
    EXPECT_EQ(Text(L"query_container_risktip_btn"), L"风险提示(2)");
    ClickTab(L"drwt_btn");
    EXPECT_FALSE(Visible(L"query_container_risktip_btn"));
}

TEST_F(QueryContainerTest, TheConditionalOrdersRiskTipSkipsEndedOrders) {
    UseRiskTips("[Tips]\ncu2702=交割月临近\nm2705=波动加大\n");
    StoreQuote("cu2702", 86000, 86010, 86005);
    StoreQuote("m2705", 2949, 2951, 2950);
    FUTURES::ConditionOrderRecord live;
    live.instrument = "cu2702";
    FUTURES::ConditionOrderRecord ended = live;
    ended.instrument = "m2705";
    ended.state = 5;
    // A copy of the ended record, so it too names m2705; only state and marker differ.
    FUTURES::ConditionOrderRecord waiting = ended;
    waiting.state = 1;
    waiting.marker = 1;
    // Both instruments have a notice and a quote, so only the orders' own fields can exclude them.
    // The two live records name cu2702 and count once; m2705 drops out with state 5 and also with
    // state 1 and marker 1. The result is 1.
    FUTURES::ConditionInterface::GetInstance()->SetConditionOrders({live, ended, waiting, live});
    ClickTab(L"tjd_btn");
    EXPECT_TRUE(Visible(L"query_container_risktip_btn"));
    EXPECT_EQ(Text(L"query_container_risktip_btn"), L"风险提示(1)");
    EXPECT_EQ(Control(L"query_container_risktip_btn")->GetTag(), 1u);
    EXPECT_TRUE(Container()->IsPaneExpanded()) << "the conditional orders' tip leaves the pane alone";
    EXPECT_EQ(Text(L"tjd_btn"), L"条件单") << "the count follows the refresh message";
}

TEST_F(QueryContainerTest, HoveringTheCloseButtonShowsItsPopupUnderIt) {
    auto* close = static_cast<DTradeCloseBtn*>(Control(L"query_container_close"));
    ASSERT_NE(close, nullptr);
    TEventUI enter;
    enter.Type = UIEVENT_MOUSEENTER;
    close->DoEvent(enter);
    IDialogFactory* factory = TerminalDialogFactory();
    ASSERT_TRUE(factory->IsOpen(DLG_CLOSE_BTN_POPUP, 0));
    // IsOpen has just shown that the hover opened the dialog; this call is made to reach its
    // window handle.
    HWND popup = factory->Create(DLG_CLOSE_BTN_POPUP, nullptr, 0)->GetSafeHwnd();
    ASSERT_TRUE(GuiTesting::Pump([popup] { return IsWindowVisible(popup) != FALSE; }));
    const RECT button = close->GetPos();
    // A rectangle's bottom lies one past its last pixel row, so the popup starts on the button's
    // last row: a button from 10 to 30 puts it at 29. Control positions are client coordinates and
    // must be converted before they are compared with GetWindowRect.
    POINT corner{button.left, button.bottom - 1};
    ClientToScreen(m_window->GetHWND(), &corner);
    RECT placed{};
    GetWindowRect(popup, &placed);
    EXPECT_EQ(placed.left, corner.x);
    EXPECT_EQ(placed.top, corner.y);
    SaveWindowPng(popup, L"QueryContainer_close_popup");

    // The real cursor is moved away first, so that its position agrees with the leave event.
    SetCursorPos(5, 5);
    TEventUI leave;
    leave.Type = UIEVENT_MOUSELEAVE;
    close->DoEvent(leave);
    EXPECT_TRUE(GuiTesting::Pump([popup] { return IsWindowVisible(popup) == FALSE; }));
    // Waiting proved only that the popup is hidden; closing it keeps it from staying open for
    // later tests.
    factory->Close(DLG_CLOSE_BTN_POPUP, 0);
}

TEST_F(QueryContainerTest, TheNearDeliveryWarningIsShownInTheTerminalsBox) {
    Answers answers;
    // The message is sent inside RunAnswering, which collects the texts of the boxes shown
    // meanwhile in answers.messages.
    RunAnswering([&] { Send(WM_NEAR_DELIVERY_WARNING); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages,
                                   L"尊敬的客户您好，您当前持有临近交割月合约，由于各商品交易所对自然人持仓"
                                   L"进入交割月有不同限制，请及时调整持仓以符合监管要求。否则公司将根"
                                   L"据交易所规则对您临近交割月的合约进行强平。"));
}

// The parameters are the skin number and the scale in percent.
class QueryContainerLooks : public QueryContainerTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(QueryContainerLooks, ShowsTabsRiskTipAndPaneInBothSkins) {
    const auto [skin, percent] = GetParam();
    // Scale and skin are in force before the window is created, so it is built with them. At 150 %
    // the 1180 by 305 window becomes 1770 by 457, the half pixel being cut off.
    const ScopedDpi scaled(percent, 100, DPI_MODE_SYSTEM);
    const ScopedSkinColour colour(skin);
    CreateWindowInHost(1180 * percent / 100, 305 * percent / 100);
    ResLoadColor::SetControlColor(skin, &Manager());
    UseRiskTips("[Tips]\ncu2702=交割月临近\n");
    StorePositions({{"cu2702", "SHFE", '2', '1', 2, 860000}});
    StoreQuote("cu2702", 86000, 86010, 86005);
    FUTURES::ConditionInterface::GetInstance()->SetConditionOrders(std::vector<FUTURES::ConditionOrderRecord>(2));
    Send(WM_QUERY_RISK_REFRESH);
    // Choosing this tab shows the risk tip, which collapses the pane, so the pane has to be
    // expanded before the first picture.
    ClickTab(L"position_btn");
    Click(L"query_container_expand");
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    const std::wstring name = L"QueryContainer_skin" + std::to_wstring(skin) + L"_" + std::to_wstring(percent);
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), name.c_str()).empty());
    Click(L"query_container_shrink");
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), (name + L"_collapsed").c_str()).empty());
    ResLoadColor::SetControlColor(1, &Manager());
}

INSTANTIATE_TEST_SUITE_P(SkinsAndScales, QueryContainerLooks,
                         testing::Combine(testing::Values(1, 2), testing::Values(100, 150)));

} // namespace
