/*
 * Drives the trade window through its quote panel, account header, market subscription, frame,
 * cancel and sign-out paths and checks what the user would see or what reaches the trading API.
 * Records go into the session stores first (StoreQuote, StorePositions, StoreAccount), a refresh
 * call then carries them to the controls, and the checks read the control texts back, so that
 * order matters in the tests. Actions that open a question run through RunAnswering, which answers
 * the box while the call is still waiting, and the requests sent are read from m_api. SetUp has
 * already built a window at 1180 by 305, so the tests about scale build another one under their
 * own DPI setting.
 */
#include "InvestorRecord.h"
#include "OrderRecord.h"
#include "TradeWindowTesting.h"

#include "CARPalette.h"
#include "CCtpTradeDataMgr.h"
#include "ColorConfig.h"
#include "DButtonDeal.h"
#include "DialogProbe.h"
#include "FixedDpi.h"
#include "FormatFixed.h"
#include "GlobalConfig.h"
#include "GuiTesting.h"
#include "TextHelpers.h"
#include "ResLoadColor.h"
#include "SessionTesting.h"
#include "TradeMessages.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// Labels report their text colour as ARGB while the configured colours are COLORREF, so a
// comparison needs the conversion and a full alpha of 255.
DWORD Opaque(COLORREF colour) {
    return GlobalConfig::RGB2ARGB(colour, 255);
}

// The change is measured from the previous settlement of 86000 that StoreQuote sets, not from the
// previous close of 86080: 86500 - 86000 = +500, and 500 / 86000 = 0.58%. The position delta is
// the open interest less the previous one, 210010 - 210000 = 10.
TEST_F(TradeWindowTest, QuotePanelShowsTheQuoteAndItsChanges) {
    TypeCode(L"cu2702");
    StoreQuote("cu2702", 86000, 86010, 86500, 10, 30);
    m_window->RefreshQuotePanel();
    EXPECT_EQ(Text(L"pankou_code"), L"cu2702");
    EXPECT_EQ(Text(L"pankou_code_name"), L"沪铜2702");
    EXPECT_EQ(Text(L"pankou_cur_price"), L"86500");
    EXPECT_EQ(Text(L"pankou_delta_price"), L"+500");
    EXPECT_EQ(Text(L"pankou_percent_price"), L"0.58%");
    EXPECT_EQ(Label(L"pankou_delta_price")->GetTextColor(), Opaque(GlobalConfig::g_ClrQuoteTextRed));
    EXPECT_EQ(Text(L"pankou_sell1_price"), L"86010");
    EXPECT_EQ(Text(L"pankou_position_delta"), L"10");
    // Ask 30 against bid 10: the bars share 40 pixels at 100 %.
    EXPECT_EQ(Control(L"pankou_sell1_bar")->GetFixedWidth(), 30);
    EXPECT_EQ(Control(L"pankou_buy1_bar")->GetFixedWidth(), 10);
    // The first quote of a contract has no earlier volume to compare with, so the change stays
    // blank.
    EXPECT_EQ(Text(L"pankou_sell1_inc"), L"");

    struct Step {
        int ask;
        const wchar_t* change;
    };
    // The change is taken against the quote of the refresh before: 30 to 32 gives +2, the same 32
    // again gives a blank, and 32 to 29 gives -3. The steps therefore depend on their order and on
    // the ask of 30 stored above.
    for (const Step& step : {Step{32, L"+2"}, Step{32, L""}, Step{29, L"-3"}}) {
        SCOPED_TRACE(::testing::Message() << "ask " << step.ask << " change " << step.change);
        StoreQuote("cu2702", 86000, 86010, 86500, 10, step.ask);
        m_window->RefreshQuotePanel();
        EXPECT_EQ(Text(L"pankou_sell1_inc"), step.change);
    }
    // The last step was a fall of 3, which is drawn in the green of falling quotes.
    EXPECT_EQ(Label(L"pankou_sell1_inc")->GetTextColor(), Opaque(GlobalConfig::g_ClrQuoteTextGreen));

    // An empty side of the book shows no price.
    StoreQuote("cu2702", 86000, DBL_MAX, 86500);
    m_window->RefreshQuotePanel();
    EXPECT_EQ(Text(L"pankou_sell1_price"), L"--");
    EXPECT_EQ(Text(L"pankou_buy1_price"), L"86000");
}

TEST_F(TradeWindowTest, AContractWithoutAQuoteShowsNothingOfTheOneBefore) {
    // Gives the first contract something to close, so that the closable count has a value that
    // could wrongly survive the change of contract.
    StorePositions({{"cu2702", "SHFE", '2', '1', 2, 860000}});
    TypeCode(L"cu2702");
    StoreQuote("cu2702", 86000, 86010, 86500);
    m_window->RefreshQuotePanel();
    m_window->RefreshQuotePanel();
    // Fatal checks, because the dashes and zeros expected below prove nothing unless the panel
    // really held figures before.
    ASSERT_EQ(Text(L"pankou_cur_price"), L"86500");
    ASSERT_EQ(Text(L"order_eCounter_closePosition"), L"可平≤2手");

    // No quote is stored for m2705, yet the dictionary knows it: the name appears, while the
    // prices fall back to dashes, the buy button to 0.0 and the closable count to 0.
    TypeCode(L"m2705");
    m_window->RefreshQuotePanel();
    EXPECT_EQ(Text(L"pankou_code_name"), L"豆粕2705");
    EXPECT_EQ(Text(L"pankou_cur_price"), L"--");
    EXPECT_EQ(Text(L"pankou_sell1_price"), L"--");
    EXPECT_EQ(std::wstring(Button(L"order_trade_buy")->GetText1().GetData()), L"0.0");
    EXPECT_EQ(Text(L"order_eCounter_closePosition"), L"可平≤0手");

    // A code that names no contract clears the panel once; the refreshes after it leave it alone.
    TypeCode(L"zz");
    m_window->RefreshQuotePanel();
    // Typed after the clearing refresh; if the next refresh cleared the panel again, the user's
    // price would vanish while typing.
    SetEdit(L"priceEdit", L"3000");
    m_window->RefreshQuotePanel();
    EXPECT_EQ(Text(L"priceEdit"), L"3000");
}

TEST_F(TradeWindowTest, SubscriptionFollowsThePositionsAndThePanelOnlyWhileShown) {
    // A long and a short of the same contract are two position rows but one code to subscribe, so
    // cu2702 is expected once in the list below.
    StorePositions({{"cu2702", "SHFE", '2', '1', 2, 860000}, {"cu2702", "SHFE", '3', '1', 1, 430000}});
    TypeCode(L"m2705");
    // The steps before may have filled the list already; emptying it makes the next check speak
    // for the hidden window alone.
    MdCodeList.clear();
    ShowWindow(m_window->GetHWND(), SW_HIDE);
    m_window->UpdateMarketSubscription();
    EXPECT_TRUE(MdCodeList.empty());
    ShowWindow(m_window->GetHWND(), SW_SHOW);
    // The held contracts, then the panel's. Without a market-data session the subscription fails, so the next call
    // asks again.
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(::testing::Message() << "call " << call);
        m_window->UpdateMarketSubscription();
        EXPECT_EQ(MdCodeList, (std::vector<std::string>{"cu2702", "m2705"}));
        // Emptied so that the second pass has to fill the list again and cannot pass on the codes
        // of the first.
        MdCodeList.clear();
    }
}

TEST_F(TradeWindowTest, AccountHeaderMasksTheAccountAndTheName) {
    m_probe->SetSessionReady(true);
    struct Case {
        const char* account;
        const wchar_t* name;
        const wchar_t* header;
    };
    // The first two and last two characters of an account stay: ten characters give six stars,
    // five give one, and four give an empty text because nothing would be left to mask. A name
    // shows two stars and its last character, and an empty name six stars. The last expected text
    // is split into several literals because a hex escape runs on over following hex digits, so
    // the c and the 7 would otherwise become part of it.
    const Case cases[] = {
        {"0123456789", L"张三", L"<f 0>01******89</f>(**三)"},
        {"1234", L"张三", L"<f 0></f>(**三)"},
        {"12345", L"", L"<f 0>12*45</f>(******)"},
        // No front text adds markup: its markup characters come out full-width.
        {"<c 1>7", L"x<b>",
         L"<f 0>\xFF1C"
         L"c**\xFF1E"
         L"7</f>(**\xFF1E)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        StoreAccount(c.account);
        const CThostFtdcInvestorField investor = InvestorRecord(Gbk(c.name));
        m_probe->StoreInvestor(&investor, true);
        m_window->RefreshAccountHeader();
        EXPECT_EQ(Text(L"account_user"), c.header);
    }
}

TEST_F(TradeWindowTest, AccountHeaderFiguresWaitForTheFunds) {
    m_probe->SetSessionReady(true);
    StoreAccount("000001", -5);
    m_window->RefreshAccountHeader();
    // The usage ratio is there at once, 12345.68 of margin on a balance of 1000000 being 1.23%,
    // while equity and available funds still show dashes.
    EXPECT_EQ(Text(L"account_detail"), L"权益: --    可用资金: --    资金使用率: 1.23%    ");
    // An answer without positions still counts as an answer: after it and the derived refresh the
    // money figures replace the dashes.
    StorePositions({});
    m_probe->RefreshAccountDerived();
    m_window->RefreshAccountHeader();
    EXPECT_EQ(Text(L"account_detail2"), L"平仓盈亏: -5.00   ");
    EXPECT_EQ(Label(L"account_detail2")->GetTextColor(), Opaque(GlobalConfig::g_ClrQuoteTextGreen));
    EXPECT_NE(Text(L"account_detail").find(L"可用资金: 987,654.32"), std::wstring::npos);
    EXPECT_GT(Control(L"account_detail")->GetFixedWidth(), 200);

    // A loss too small to show at two decimals takes the neutral colour, not the green of a loss.
    StoreAccount("000001", -0.000001);
    m_window->RefreshAccountHeader();
    EXPECT_EQ(Label(L"account_detail2")->GetTextColor(), Opaque(GlobalConfig::g_ClrPankouDataValueText));
}

// Another investor's login empties the account store: until its own funds answer, the header shows no account and
// no money rather than the masked account and the equity of the one before.
TEST_F(TradeWindowTest, AnotherInvestorsLoginClearsTheAccountHeader) {
    CThostFtdcRspUserLoginField answer = {};
    m_handler->OnRspUserLogin(&answer, nullptr, 1, true);
    m_probe->SetSessionReady(true);
    StoreAccount("0123456789", -5);
    StorePositions({});
    m_probe->RefreshAccountDerived();
    m_window->RefreshAccountHeader();
    ASSERT_EQ(Text(L"account_detail2"), L"平仓盈亏: -5.00   ");

    // The two login answers carry the same zeroed record, so it is the changed identity that makes
    // the second login another investor's.
    SetIdentity("000002");
    m_handler->OnRspUserLogin(&answer, nullptr, 2, true);
    m_probe->SetSessionReady(true);
    m_window->RefreshAccountHeader();

    const struct {
        const wchar_t* label;
        const wchar_t* text;
    } cases[] = {
        {L"account_user", L"资金账号: --"},
        {L"account_detail", L"权益: --    可用资金: --    资金使用率: 0.00%    "},
        {L"account_detail2", L"平仓盈亏: --   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Text(c.label), c.text);
    }
    GuiTesting::Flush();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), L"TradeWindow_anotherInvestor").empty());
}

TEST_F(TradeWindowTest, FloatingProfitOfTheHeaderTakesTheSettlementPrice) {
    // cu: 5 t a lot. Long 2 at settlement 86000 bought for 850000; the same short; and a contract not in the
    // dictionary, which adds nothing.
    StorePositions({{"cu2702", "SHFE", '2', '1', 2, 850000, 86000}});
    // 2 lots x 5 t x 86000 = 860000 at settlement, less the cost of 850000, leaves a gain of
    // 10000.
    EXPECT_DOUBLE_EQ(m_window->SumFloatingProfit(), 10000);
    StorePositions({{"cu2702", "SHFE", '3', '1', 2, 850000, 86000}, {"zz2705", "CZCE", '2', '1', 9, 1, 100}});
    // The short loses what the long gained. The new rows replace the earlier ones; had the long
    // stayed, the two would cancel out to 0.
    EXPECT_DOUBLE_EQ(m_window->SumFloatingProfit(), -10000);
    // The value of a short counts as positive: 2 x 5 x 86000 = 860000.
    EXPECT_DOUBLE_EQ(m_window->SumPositionValue(), 860000);
}

TEST(FormatFixed, GroupsTheIntegerDigitsAndKeepsTheSign) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding comes before grouping, so 999.5 without decimals carries into a fourth digit and
    // gains a comma, 1,000. A negative value that rounds to zero keeps its minus sign, and 12
    // needs no comma.
    for (const Case& c : {Case{1234567.891, 2, "1,234,567.89"}, Case{-0.001, 2, "-0.00"}, Case{999.5, 0, "1,000"},
                          Case{12, 0, "12"}, Case{-1234.5, 1, "-1,234.5"}}) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value << " decimals " << c.decimals << " text " << c.text);
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);
    }
}

TEST_F(TradeWindowTest, FrameHitCodesMinimumSizeAndIgnoredRequests) {
    RECT client{};
    GetClientRect(m_window->GetHWND(), &client);
    struct Case {
        POINT pt;
        int hit;
    };
    // Codes 10 to 17 stand for the edges and corners the points lie at, and 0 for the inside. A
    // corner wins over the two edges that meet there: the point 2,2 is near the left and the top
    // edge, yet gives 13 and not 10 or 12. Right and bottom points come from the client size, so
    // they follow the window.
    const Case cases[] = {
        {{2, 2}, 13},
        {{client.right - 2, 3}, 14},
        {{3, client.bottom - 2}, 16},
        {{client.right - 1, client.bottom - 1}, 17},
        {{2, 100}, 10},
        {{client.right - 3, 100}, 11},
        {{300, 3}, 12},
        {{300, client.bottom - 3}, 15},
        {{300, 100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hit " << c.hit);
        SendMessageW(m_window->GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(c.pt.x, c.pt.y));
        EXPECT_EQ(m_window->GetHitCode(), c.hit) << c.pt.x << "," << c.pt.y;
    }
    // Zeroed first, so the minimum size found afterwards was written by the window.
    MINMAXINFO info{};
    SendMessageW(m_window->GetHWND(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 541);
    EXPECT_EQ(info.ptMinTrackSize.y, 305);

    // Neither another timer nor a cancel request outside the order list does anything.
    SendMessageW(m_window->GetHWND(), WM_TIMER, 1011, 0);
    SendMessageW(m_window->GetHWND(), WM_TRADE_CANCEL_ORDER, static_cast<WPARAM>(-1), 0);
    GuiTesting::Flush();
    EXPECT_EQ(GuiTesting::FindThreadWindow(L"提示"), nullptr);
}

TEST_F(TradeWindowTest, ACancelRequestCancelsTheOrderTheUserWasAskedAbout) {
    const CThostFtdcOrderField order = OrderRecord().Key(3, 42, "7").SysId("100").Status('3', '0');
    m_probe->StoreOrders(&order, true);
    Answers answers;
    RunAnswering([&] { SendMessageW(m_window->GetHWND(), WM_TRADE_CANCEL_ORDER, 0, 0); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"是否确认撤销合约为[cu2702]的报单?\r\n"));
    const auto action = m_api.Last<CThostFtdcInputOrderActionField>("ReqOrderAction");
    // Front, session and order reference together name the order, and they must be those of the
    // stored record.
    EXPECT_EQ(action.FrontID, 3);
    EXPECT_EQ(action.SessionID, 42);
    EXPECT_STREQ(action.OrderRef, "7");
}

TEST_F(TradeWindowTest, ACancelQuestionOutlivingItsAccountCancelsNothing) {
    const CThostFtdcOrderField order = OrderRecord().Key(3, 42, "7").SysId("100").Status('3', '0');
    m_probe->StoreOrders(&order, true);
    struct Case {
        const char* loggedInMeanwhile;
        int cancelled;
    };
    // Logging in as another account while the question is open drops the cancel; the same account
    // again lets it through, which shows that the identity decides and not the interruption.
    const Case cases[] = {{"000003", 0}, {"000001", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loggedInMeanwhile);
        // The recorded calls add up over the cases, and the identity is still the one the case
        // before switched to, so both start afresh.
        m_api.calls.clear();
        SetIdentity("000001");
        Answers answers;
        answers.whileAsking = [&] { SetIdentity(c.loggedInMeanwhile); };
        RunAnswering([&] { SendMessageW(m_window->GetHWND(), WM_TRADE_CANCEL_ORDER, 0, 0); }, answers);
        EXPECT_EQ(m_api.Count("ReqOrderAction"), c.cancelled);
        // The notice about the changed account appears exactly when nothing was sent.
        EXPECT_EQ(DialogProbe::Shows(answers.messages, L"交易账号已变更，该撤单未发送，请重新撤单"), c.cancelled == 0);
    }
}

// Both skins at 100 % and 150 %: the PNGs are there to be looked at.
TEST_F(TradeWindowTest, SigningOutAsksFirstThenLogsOutAndClosesTheHost) {
    // Both buttons ask the same question, and declining it leaves the session logged in and the
    // host open. The counts are not reset between rounds, so the single logout and close at the
    // end belong to the accepted click.
    for (const wchar_t* button : {L"trade_signout", L"trade_close"}) {
        SCOPED_TRACE(button);
        Answers answers;
        answers.answerOk = false;
        RunAnswering([&] { Click(button); }, answers);
        EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"确定要退出交易登录吗？"));
        GuiTesting::Flush();
        EXPECT_EQ(m_api.Count("ReqUserLogout"), 0);
        EXPECT_EQ(HostCloses(), 0);
    }
    Answers answers;
    RunAnswering([&] { Click(L"trade_signout"); }, answers);
    GuiTesting::Flush();
    EXPECT_EQ(m_api.Count("ReqUserLogout"), 1);
    EXPECT_EQ(HostCloses(), 1);
}

// The parameters are the skin and the scale in percent, in that order.
class TradeWindowLooks : public TradeWindowTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TradeWindowLooks, ShownWithAQuoteAndAPosition) {
    const auto [skin, percent] = GetParam();
    const ScopedDpi scaled(percent, 100, DPI_MODE_SYSTEM);
    // The window of SetUp was made before the scale was set, so another is built at the scaled
    // size. The integer division cuts off: 305 x 150 / 100 gives 457.
    CreateWindowInHost(1180 * percent / 100, 305 * percent / 100);
    ColorConfig::GetInstance()->SetClientSkinColorNotSave(skin);
    ResLoadColor::SetControlColor(skin, &Manager());
    m_probe->SetSessionReady(true);
    StoreAccount("000001", 1520);
    StorePositions({{"cu2702", "SHFE", '2', '1', 2, 860000, 86000}});
    const CThostFtdcInvestorField investor = InvestorRecord(Gbk(L"张三"));
    m_probe->StoreInvestor(&investor, true);
    TypeCode(L"cu2702");
    StoreQuote("cu2702", 86000, 86010, 86500, 12, 30);
    m_window->RefreshQuotePanel();
    SendMessageW(m_window->GetHWND(), WM_TIMER, DTradeCTP::kRefreshTimer, 0);
    m_window->RefreshQuotePanel();
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    // Skin and percentage are part of the name, so the four combinations do not overwrite each
    // other's picture.
    const std::wstring name = L"TradeWindow_skin" + std::to_wstring(skin) + L"_" + std::to_wstring(percent);
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), name.c_str()).empty());
    // The colour configuration is one shared instance that outlives this test, so skin 1 is put
    // back for the tests that follow.
    ColorConfig::GetInstance()->SetClientSkinColorNotSave(1);
    ResLoadColor::SetControlColor(1, &Manager());
}

INSTANTIATE_TEST_SUITE_P(SkinsAndScales, TradeWindowLooks,
                         testing::Combine(testing::Values(1, 2), testing::Values(100, 150)));

// The host takes the window's default size at the percentage the content is drawn at (the window itself may be
// larger than its host): the title bar's buttons and
// the function bar of the lists stay inside it, right of the tabs.
TEST_F(TradeWindowTest, DefaultSizeHoldsAllOfTheContentAtEveryScale) {
    struct Case {
        int system, user, mode;
        SIZE size;
    };
    // The sizes are rounded, not cut off: 305 at 125 % is 381.25 and gives 381, at 150 % it is
    // 457.5 and gives 458. In user mode the user's percentage replaces the system's, so 125 on a
    // 150 % system gives 1475 by 381, and without scaling the size stays 1180 by 305.
    const Case cases[] = {
        {100, 100, DPI_MODE_SYSTEM, {1180, 305}},
        {125, 100, DPI_MODE_SYSTEM, {1475, 381}},
        {150, 100, DPI_MODE_SYSTEM, {1770, 458}},
        {150, 125, DPI_MODE_USER, {1475, 381}},
        {150, 150, DPI_MODE_NONE, {1180, 305}},
        // The user's own percentage counts only on a scaled system, as in the DuiLib windows themselves.
        {100, 150, DPI_MODE_USER, {1180, 305}},
    };
    const wchar_t* reachable[] = {L"account_yqzz",
                                  L"trade_signout",
                                  L"trade_close",
                                  L"query_container_backhand",
                                  L"query_container_lossprofit",
                                  L"query_container_close"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << "% user " << c.user << "% mode " << c.mode);
        const ScopedDpi scaled(c.system, c.user, c.mode);
        const SIZE size = DTradeCTP::ScaledSize(DTradeCTP::kDefaultWidth, DTradeCTP::kDefaultHeight);
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        CreateWindowInHost(size.cx, size.cy);
        RECT client{};
        GetClientRect(m_host, &client);
        for (const wchar_t* name : reachable) {
            SCOPED_TRACE(name);
            CControlUI* control = Control(name);
            // Fatal, since the lines below use the control.
            ASSERT_NE(control, nullptr);
            const RECT pos = control->GetPos();
            // A control squeezed to no width would still lie inside the host, so the width is
            // checked as well.
            EXPECT_GT(pos.right, pos.left);
            EXPECT_GE(pos.left, client.left);
            EXPECT_LE(pos.right, client.right);
            EXPECT_LE(pos.bottom, client.bottom);
        }
        EXPECT_GE(Control(L"query_container_backhand")->GetPos().left, Control(L"option_btn")->GetPos().right);
    }
}

} // namespace
