/*
 * Feeds account, position and login answers into the session behind the trading window and reads
 * the funds panel back by caption, as text and colour. A figure shows only when both the account
 * and the positions are in: without an account the panel is empty, and with the account alone it
 * shows dashes. Most tests therefore open the panel's tab, store the answers and refresh the panel
 * before they look. The rest covers the formatting, the scroll bars, the transfer link under the
 * mouse, the message for a failed query, and pictures in two skins and two scales.
 */
#include "AccountRecord.h"
#include "DialogMessages.h"
#include "DialogProbe.h"
#include "DuiControlTesting.h"
#include "FixedDpi.h"
#include "FundsDayTesting.h"
#include "GuiTesting.h"
#include "ModalScript.h"
#include "TradeWindowTesting.h"
#include "WindowCapture.h"

#include "COptionTabUI.h"
#include "CScrollBarUI.h"
#include "CTradeCoperation.h"
#include "CtpFieldText.h"
#include "DAsset.h"
#include "QueryMessages.h"
#include "ResLoadColor.h"
#include "TradeDataId.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// These are colours of skin 1, so a test that compares them first sets that skin with
// ScopedSkinColour. A profit that rounds to zero takes kDarkValue, neither rise nor fall.
constexpr DWORD kRise = 0xFFFF3D3B;
constexpr DWORD kFall = 0xFF43BC7C;
constexpr DWORD kDarkValue = 0xFFDDDDDD;

// Captions serve as the keys to the values, so a renamed caption breaks the lookups here. The
// caption of a single space belongs to the transfer link.
class AssetPanelTest : public TradeWindowTest {
protected:
    // The cast is unchecked: the control named DAsset has to be of that class.
    DAsset* Panel() { return static_cast<DAsset*>(Control(L"DAsset")); }
    // The panel shows 000001's funds, then 000002 logs in.
    void ShowFundsThenLogInAsAnotherInvestor() {
        ShowPanel();
        CThostFtdcRspUserLoginField answer = {};
        // Both logins pass the same zeroed answer, so the change of investor comes from
        // SetIdentity alone, which must run before the second login.
        m_handler->OnRspUserLogin(&answer, nullptr, 1, true);
        StoreFunds(-120.5);
        ASSERT_EQ(Text(L"可用资金"), L"1,234,567.89");
        // Handles what the first login queued while 000001 is still the investor, so that it
        // cannot mix with the second login's callbacks.
        m_probe->DispatchCallbacks();

        SetIdentity("000002");
        m_handler->OnRspUserLogin(&answer, nullptr, 2, true);
        m_probe->DispatchCallbacks();
    }
    void ShowPanel() {
        auto* tab = static_cast<COptionTabUI*>(Control(L"zj_btn")->GetInterface(L"OptionTab"));
        // A failed ASSERT leaves only this helper. The calling test runs on unless it wraps the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(tab, nullptr);
        tab->Activate();
        GuiTesting::Flush();
    }
    // The account of a funds answer, with the positions answered as well unless told otherwise.
    void StoreFunds(double closeProfit, bool positions = true) {
        const CThostFtdcTradingAccountField account = AccountRecord().Profits(closeProfit, 0);
        m_probe->StoreTradingAccount(&account);
        // An empty list still counts as an answer: it marks the positions as in, with nothing
        // held. Leaving the call out is what keeps the dashes.
        if (positions) {
            StorePositions({});
        }
        // The stores come first, then the figures derived from them, and the panel last, so that
        // it reads the new values.
        m_probe->RefreshAccountDerived();
        Panel()->RefreshValues();
    }
    // Hides the Text of TradeWindowTest, which takes a control's name; this one takes a caption of
    // the panel.
    std::wstring Text(const wchar_t* caption) { return std::wstring(Panel()->GetValue(caption).text); }
    DWORD Colour(const wchar_t* caption) { return Panel()->GetValue(caption).colour; }
    void Mouse(UINT message, POINT pt) {
        // Only the press carries MK_LBUTTON. A move sent between press and release has no button
        // flag, so a drag has to be recognised from the press before it.
        SendMessageW(m_window->GetHWND(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(pt.x, pt.y));
        GuiTesting::Flush();
    }
    void Repaint() {
        InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
        GuiTesting::Flush();
    }
};

TEST_F(AssetPanelTest, ValuesOfTheTradingAccount) {
    const ScopedSkinColour dark(1);
    ShowPanel();
    StoreFunds(-120.5);
    const struct {
        const wchar_t* caption;
        const wchar_t* text;
        DWORD colour;
    } cases[] = {
        {L"交易日", L"2026-12-16", kDarkValue},
        // (12,345.68 + 654.32) ÷ 1,010,000 = 1.287 %.
        {L"资金使用率", L"1.29%", kDarkValue},
        {L"保证金", L"12,345.68", kDarkValue},
        {L"上日权益", L"1,000,000.00", kDarkValue},
        {L"平仓盈亏", L"-120.50", kFall},
        {L"挂单保证金", L"654.32", kDarkValue},
        {L"当前权益", L"1,010,000.00", kDarkValue},
        // −120.5 ÷ 1,010,000 = −0.012 %.
        {L"平仓盈亏率", L"-0.01%", kFall},
        {L"出入金", L"4,000.00", kDarkValue},
        {L"持仓市值", L"0.00", kDarkValue},
        {L"盯市浮盈", L"0.00", kDarkValue},
        {L"可取资金", L"987,654.32", kDarkValue},
        {L"杠杆率", L"0.00", kDarkValue},
        {L"盯市浮盈率", L"0.00%", kDarkValue},
        {L" ", L"银期转账>", 0},
        {L"可用资金", L"1,234,567.89", kDarkValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(Text(c.caption), c.text) << c.caption;
        // Colour 0 marks the link's row, whose colour is not compared.
        if (c.colour != 0) {
            EXPECT_EQ(Colour(c.caption), c.colour) << c.caption;
        }
    }
    StoreFunds(0.000001);
    EXPECT_EQ(Colour(L"平仓盈亏"), kDarkValue) << "a profit that rounds to nothing is not coloured";
    StoreFunds(88);
    // 88 ÷ 1,010,000 is 0.000087 as a fraction but 0.0087 as a percentage. To two places the first
    // is nothing and the second 0.01, so the ratio is coloured only if the percentage is tested.
    EXPECT_EQ(Colour(L"平仓盈亏"), kRise);
    EXPECT_EQ(Colour(L"平仓盈亏率"), kRise) << "the percentage is what is tested: 0.0087";
}

TEST_F(AssetPanelTest, DashesUntilTheFundsAreReadyAndNothingWithoutAnAccount) {
    ShowPanel();
    EXPECT_TRUE(Text(L"可用资金").empty()) << "no account yet: nothing shows";
    StoreFunds(10, false);
    // Walks the panel's own caption list, so a caption added there is expected to show dashes as
    // well. Only the trading day and the link do not wait for the positions.
    for (const wchar_t* caption : DAsset::g_AssetCaptions) {
        SCOPED_TRACE(caption);
        const std::wstring text = Text(caption);
        if (std::wstring(caption) == L"交易日") {
            EXPECT_EQ(text, L"2026-12-16");
        } else if (std::wstring(caption) == L" ") {
            EXPECT_EQ(text, L"银期转账>");
        } else {
            EXPECT_EQ(text, L"--") << caption;
        }
    }
    // The account is already stored; the missing positions answer and a refresh are enough to turn
    // the dashes into figures.
    StorePositions({});
    Panel()->RefreshValues();
    EXPECT_EQ(Text(L"可用资金"), L"1,234,567.89");
}

// The stores of the investor before go at another investor's login: the panel must not keep showing its money
// while the new answers are on their way.
TEST_F(AssetPanelTest, AnotherInvestorsLoginClearsTheFiguresAtOnce) {
    ASSERT_NO_FATAL_FAILURE(ShowFundsThenLogInAsAnotherInvestor());
    // No test code refreshes the panel after the login, so the clearing has to come from the
    // login's own callbacks.
    GuiTesting::Flush();

    for (const wchar_t* caption : DAsset::g_AssetCaptions) {
        SCOPED_TRACE(caption);
        // Even the trading day and the link go, as they do before any account is in.
        EXPECT_TRUE(Text(caption).empty()) << caption;
    }
}

// After another investor's login its funds may come before its positions: the panel shows dashes until both are
// in, as at the first login, and then the new account's figures.
TEST_F(AssetPanelTest, AnotherInvestorsFundsShowDashesUntilItsPositionsAreIn) {
    ASSERT_NO_FATAL_FAILURE(ShowFundsThenLogInAsAnotherInvestor());
    // The positions of 000001 had been answered before the login. If that state outlived the
    // change of investor, figures would show here instead of dashes.
    StoreFunds(-120.5, false);

    EXPECT_EQ(Text(L"可用资金"), L"--");
    EXPECT_EQ(Text(L"资金使用率"), L"--");
    StorePositions({});
    Panel()->RefreshValues();
    EXPECT_EQ(Text(L"可用资金"), L"1,234,567.89");
}

TEST_F(AssetPanelTest, ZeroEquityGivesZeroRatiosInTheValueColour) {
    const ScopedSkinColour dark(1);
    ShowPanel();
    // Nothing but a loss: no equity to divide by.
    const CThostFtdcTradingAccountField account =
        AccountRecord::Bare("000001").Account("9999", "000001").Profits(-50, 0);
    m_probe->StoreTradingAccount(&account);
    StorePositions({});
    m_probe->RefreshAccountDerived();
    Panel()->RefreshValues();
    // The division by zero has to be caught before formatting: infinity or NaN would show as
    // dashes, not as 0.00%. The ratio also stays in the value colour although the close profit
    // itself is −50.
    EXPECT_EQ(Text(L"平仓盈亏率"), L"0.00%");
    EXPECT_EQ(Colour(L"平仓盈亏率"), kDarkValue);
    EXPECT_EQ(Text(L"盯市浮盈率"), L"0.00%");
    EXPECT_EQ(Text(L"资金使用率"), L"0.00%");
}

TEST_F(AssetPanelTest, MarkToMarketTakesTheLastPriceOrTheSettlementPrice) {
    // cu: 5 t a lot. Long 2 bought for 850000 and short 1 sold for 430500, settled at 86000.
    StorePositions({{"cu2702", "SHFE", '2', '1', 2, 850000, 86000},
                    {"cu2702", "SHFE", '3', '1', 1, 430500, 86000},
                    {"zz2705", "CZCE", '2', '1', 9, 1, 100}});
    // Without a quote the settlement price counts: long 2 × 86000 × 5 − 850,000 = 10,000, short
    // 430,500 − 430,000 = 500. The 9 lots of zz2705 must add nothing.
    EXPECT_DOUBLE_EQ(DAsset::MarkToMarketProfit(), 10000 + 500);
    StoreQuote("cu2702", 86090, 86110, 86100);
    // The last price 86100 now replaces the settlement price, not the 86090 or 86110 beside it:
    // long 861,000 − 850,000 = 11,000, short 430,500 − 430,500 = 0.
    EXPECT_DOUBLE_EQ(DAsset::MarkToMarketProfit(), 11000 + 0);
}

// Yesterday's equity, today's and the floating profit are kept apart (the trading day of StoreFundsDay).
TEST_F(AssetPanelTest, CurrentEquityAndFloatingProfitAreTodaysAtTheLastPrice) {
    const ScopedSkinColour dark(1);
    ShowPanel();
    StoreFundsDay(*m_probe);
    // StoreFundsDay is handed only the probe, so the panel has to be told to read again.
    Panel()->RefreshValues();
    // Each term is (lots × last × multiplier − (PositionCost − PositionCostOffset)) × (+1 long, −1 short):
    //   cu long:     2 × 86100 × 5 = 861,000 − (850,000 − 1,000) = +12,000
    //   cu short:    1 × 86100 × 5 = 430,500 − (432,000 − 500)   = −1,000, short: +1,000
    //   m short:     3 × 2940 × 10 =  88,200 − (89,000 − 300)    = −500, short:   +500
    //   option long: 2 × 4400 × 5  =  44,000 − (40,000 − 200)    = +4,200
    // The panel's floating profit is 17,700 (17,300 without the offsets). The session's equity counts the futures
    // only: 1,012,500 + 13,500 − PositionProfit 2,500 = 1,023,500, against yesterday's 1,000,000.
    const struct {
        const wchar_t* caption;
        const wchar_t* text;
        DWORD colour;
    } cases[] = {
        {L"上日权益", L"1,000,000.00", kDarkValue},
        {L"当前权益", L"1,023,500.00", kDarkValue},
        {L"盯市浮盈", L"17,700.00", kRise},
        // 17,700 ÷ 1,023,500 = 1.729 %; over yesterday's equity it would be 1.77 %.
        {L"盯市浮盈率", L"1.73%", kRise},
        // (100,000 + 2,000) ÷ 1,023,500 = 9.966 %.
        {L"资金使用率", L"9.97%", kDarkValue},
        // 2,047 ÷ 1,023,500 = 0.2 %.
        {L"平仓盈亏率", L"0.20%", kRise},
        // The futures at the last price: 861,000 + 430,500 + 88,200 = 1,379,700; ÷ 100,000 margin = 13.80.
        {L"持仓市值", L"1,379,700.00", kDarkValue},
        {L"杠杆率", L"13.80", kDarkValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caption);
        EXPECT_EQ(Text(c.caption), c.text);
        EXPECT_EQ(Colour(c.caption), c.colour);
    }
}

// An account whose figures all differ: yesterday's equity 104,000 − 6,000 credit − 3,000 pledged + 5,000 mortgage
// = 100,000; today's 200,000 (the balance, nothing held); close profit 10,000. The ratios are over today's equity:
//   平仓盈亏率  10,000 ÷ 200,000 = 5.00 % (over yesterday's it would be 10.00 %)
//   资金使用率  (30,000 + 8,000) ÷ 200,000 = 19.00 % (the margin alone 15.00 %)
TEST_F(AssetPanelTest, TheRatiosAreOverTodaysEquity) {
    const ScopedSkinColour dark(1);
    ShowPanel();
    // The figures differ so that a value taken from the wrong field cannot match by chance. The
    // net transfer is 7,000 − 2,500 = 4,500.
    const CThostFtdcTradingAccountField account = AccountRecord()
                                                      .PreBalance(104000)
                                                      .Credit(6000, 3000, 5000)
                                                      .Moves(7000, 2500)
                                                      .Balance(200000)
                                                      .Profits(10000, 0)
                                                      .Margins(30000, 8000)
                                                      .Available(150500)
                                                      .WithdrawQuota(140250);
    m_probe->StoreTradingAccount(&account);
    StorePositions({});
    m_probe->RefreshAccountDerived();
    Panel()->RefreshValues();
    const struct {
        const wchar_t* caption;
        const wchar_t* text;
        DWORD colour;
    } cases[] = {
        {L"上日权益", L"100,000.00", kDarkValue}, {L"当前权益", L"200,000.00", kDarkValue},
        {L"平仓盈亏", L"10,000.00", kRise},       {L"平仓盈亏率", L"5.00%", kRise},
        {L"资金使用率", L"19.00%", kDarkValue},   {L"出入金", L"4,500.00", kDarkValue},
        {L"可取资金", L"140,250.00", kDarkValue}, {L"可用资金", L"150,500.00", kDarkValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(Text(c.caption), c.text);
        EXPECT_EQ(Colour(c.caption), c.colour);
    }
}

TEST_F(AssetPanelTest, TheHeaderAndThePanelShowAmountsAlike) {
    // The panel's tab is never opened here: FormatValueOrDash is static and decides on the dashes
    // from the stored answers, not from what is on screen.
    StoreFunds(0, false);
    EXPECT_EQ(std::wstring(DAsset::FormatValueOrDash(1234567.891, 2)), L"--");
    StorePositions({});
    EXPECT_EQ(std::wstring(DAsset::FormatValueOrDash(1234567.891, 2)), L"1,234,567.89");
    // The sign survives the rounding, so a tiny loss reads -0.00.
    EXPECT_EQ(std::wstring(DAsset::FormatValueOrDash(-0.001, 2)), L"-0.00");
    // A number that is not finite gives dashes even though the funds are ready.
    EXPECT_EQ(std::wstring(DAsset::FormatValueOrDash(std::numeric_limits<double>::quiet_NaN(), 2)), L"--");
    EXPECT_EQ(std::wstring(DAsset::FormatValueOrDash(std::numeric_limits<double>::infinity(), 2)), L"--");
}

TEST_F(AssetPanelTest, ASmallPageScrollsSideways) {
    ShowPanel();
    RECT rc = Panel()->GetPos();
    rc.right = rc.left + 900;
    rc.bottom = rc.top + 200;
    Panel()->SetPos(rc);
    EXPECT_TRUE(Panel()->GetHorizontalScrollBar()->IsVisible());
    EXPECT_FALSE(Panel()->GetVerticalScrollBar()->IsVisible());
    // The range is the content's width less the page's: 60 over a page of 900 means the content is
    // 960 wide.
    EXPECT_EQ(Panel()->GetHorizontalScrollBar()->GetScrollRange(), 60);
    // Now the other way round: 1000 is wide enough for the 960, but a height of 100 is too low
    // where 200 was enough.
    rc.right = rc.left + 1000;
    rc.bottom = rc.top + 100;
    Panel()->SetPos(rc);
    EXPECT_FALSE(Panel()->GetHorizontalScrollBar()->IsVisible());
    EXPECT_TRUE(Panel()->GetVerticalScrollBar()->IsVisible());
}

TEST_F(AssetPanelTest, TheTransferLinkOpensTheTransferWindowOnlyWhenReleasedOnIt) {
    StoreAccount("000001");
    ShowPanel();
    StoreFunds(0);
    // The page is smaller than its content: scrolled to its end, the link's corner shows.
    Panel()->SetScrollPos(SIZE{10000, 10000});
    // The link's rectangle is set by painting, so it is read only after a repaint at the final
    // scroll position.
    Repaint();
    const RECT link = Panel()->LinkRect();
    ASSERT_GT(link.right, link.left) << "the link was painted";
    // The hit test must find the panel at that corner; a scroll bar or a clipped edge there would
    // swallow the clicks below.
    ASSERT_EQ(Manager().FindControl(POINT{link.left + 1, link.top + 1}), Panel()) << "the link shows";
    const POINT on{(link.left + link.right) / 2, (link.top + link.bottom) / 2};
    Mouse(WM_MOUSEMOVE, on);
    Mouse(WM_LBUTTONDOWN, on);
    // Pressed on the link but released 40 pixels below it: this must not count as a click.
    Mouse(WM_MOUSEMOVE, POINT{on.x, on.y + 40});
    Mouse(WM_LBUTTONUP, POINT{on.x, on.y + 40});
    EXPECT_EQ(DialogProbe::FindDuiWindow(L"DBankTransferCTP"), nullptr);

    bool opened = false;
    // The transfer window is modal, so the click that opens it may not return until the window
    // closes. The script therefore does the looking and closing while the first function is still
    // running.
    ModalScript script;
    script.Run(
        [&] {
            Mouse(WM_MOUSEMOVE, on);
            Mouse(WM_LBUTTONDOWN, on);
            Mouse(WM_LBUTTONUP, on);
            return INT_PTR{0};
        },
        {[&] {
            CPaintManagerUI* window = DialogProbe::FindDuiWindow(L"DBankTransferCTP");
            opened = window != nullptr;
            // Checks opened first, so the close button is only clicked in a window that was found.
            return opened && DialogProbe::ClickControl(window, L"bank_transfer_close");
        }},
        [] {
            // The way out if the steps do not get the window closed: the host is asked to end the
            // dialog, so that the modal loop does not hold up the test run.
            if (CPaintManagerUI* window = DialogProbe::FindDuiWindow(L"DBankTransferCTP")) {
                ::PostMessageW(::GetParent(window->GetPaintWindow()), WM_HOST_END_DIALOG, 0, 0);
            }
        });
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_TRUE(opened);
}

TEST_F(AssetPanelTest, AFailedFundsAnswerIsShownAndAnUnansweredOneIsNot) {
    ShowPanel();
    Answers answers;
    RunAnswering(
        [] {
            // The result that must be shown comes last, after both silent ones have been
            // dispatched. Their different text tells a wrongly shown message from the right one.
            for (const int result : {-2, -3, -1}) {
                RspInfo info;
                info.nDataId = FT_RSP_QUERY_FUNDS;
                info.nResult = result;
                info.strMessage = result == -1 ? L"资金查询失败" : L"不该显示";
                CTradeCoperation::GetInstance()->Dispatch(info);
            }
        },
        answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"资金查询失败"));
    EXPECT_FALSE(DialogProbe::Shows(answers.messages, L"不该显示"));
}

// The tuple holds the skin and then the scale in percent. Deriving from AssetPanelTest keeps its
// helpers for the parameterised test.
class AssetPanelLooks : public AssetPanelTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(AssetPanelLooks, ThePanelInBothSkins) {
    const auto [skin, percent] = GetParam();
    // The scale is in force before the window is created, and the host grows with it: 1180 × 360
    // becomes 1770 × 540 at 150 %.
    const ScopedDpi scaled(percent, 100, DPI_MODE_SYSTEM);
    const ScopedSkinColour colour(skin);
    CreateWindowInHost(1180 * percent / 100, 360 * percent / 100);
    ResLoadColor::SetControlColor(skin, &Manager());
    ShowPanel();
    const std::wstring name = L"AssetPanel_skin" + std::to_wstring(skin) + L"_" + std::to_wstring(percent);
    // The picture with dashes has to come first, while the positions are still unanswered.
    StoreFunds(0, false);
    Repaint();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), (name + L"_dashes").c_str()).empty());
    StorePositions({{"cu2702", "SHFE", '2', '1', 2, 850000, 86000}});
    StoreFunds(-120.5);
    Repaint();
    // The help icon under the mouse lights up.
    const RECT help = Panel()->HelpIconRect(true);
    Mouse(WM_MOUSEMOVE, POINT{(help.left + help.right) / 2, (help.top + help.bottom) / 2});
    Repaint();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), name.c_str()).empty());
    // Unlike the two scoped settings above, this does not undo itself: a return placed before it
    // would leave the colours of skin 2 set.
    ResLoadColor::SetControlColor(1, &Manager());
}

// Two skins by two scales make four runs. Skin and scale are both in the picture's name, as in
// AssetPanel_skin2_150, so no run overwrites another's.
INSTANTIATE_TEST_SUITE_P(SkinsAndScales, AssetPanelLooks,
                         testing::Combine(testing::Values(1, 2), testing::Values(100, 150)));

} // namespace
