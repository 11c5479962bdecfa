#include "LoginRoadTesting.h"
#include "WindowLookup.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using LostFrontTest = LoginRoadTesting;

constexpr wchar_t kPageLostText[] = L"与交易服务器的连接已断开，结算单未能确认，请重新登录。";

TEST_F(LostFrontTest, ALoginWhoseFrontGoesEndsAndTheNextOneStartsAfresh) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    const struct {
        const char* way;
        bool quits; // the front process ends and comes back; else only its connections drop
        const wchar_t* png;
    } ways[] = {{"drop trade", false, L"lost_front_drop"}, {"quit", true, L"lost_front_quit"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // A slow front: the chain is still waiting for the authentication when the front goes.
        DelayFront(3000);
        ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
        ASSERT_TRUE(WaitUntil([&] { return TextOf(LogonButton(logon)) == kCancelCaption; }, kStepTimeout));
        const size_t connects = TradeConnects(*program);
        if (way.quits) {
            ASSERT_TRUE(m_front->Quit());
        } else {
            ASSERT_EQ(m_front->Command(way.way).rfind("ok", 0), 0u);
        }
        // The chain ends at once, says why, and leaves the dialog ready for the next click.
        EXPECT_TRUE(WaitUntil([&] { return ShowsIdleLogon(*program) && ShowsErrorLine(logon); }, kStepTimeout));
        Save(logon, way.png);
        EXPECT_TRUE(HoldsFor([&] { return ShowsIdleLogon(*program) && program->Window(kSettlementTitle) == nullptr; },
                             kSwapPeriod));
        if (way.quits) {
            ASSERT_NO_FATAL_FAILURE(RestartFront());
        } else {
            DelayFront(0);
        }
        ASSERT_TRUE(WaitForTradeConnection(*program, connects));

        // The next click runs the whole chain again, up to the statement; the error line is gone with the click.
        ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
        HWND settlement = WaitForSettlement(*program);
        ASSERT_NE(settlement, nullptr);
        EXPECT_FALSE(ShowsErrorLine(logon));
        EXPECT_EQ(m_front->LoggedIn(), kAccount);
        PressKey(settlement, VK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return ShowsIdleLogon(*program) && m_front->LoggedIn().empty(); }, kStepTimeout));
    }
}

TEST_F(LostFrontTest, TheStatementPageSaysTheConnectionWasLostAndANewLoginShowsANewStatement) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
    HWND settlement = WaitForSettlement(*program);
    ASSERT_NE(settlement, nullptr);

    const size_t connects = TradeConnects(*program);
    ASSERT_EQ(m_front->Command("drop trade").rfind("ok", 0), 0u);
    HWND box = program->WaitForWindow(L"提示", kStepTimeout);
    ASSERT_NE(box, nullptr) << "the page did not say anything";
    EXPECT_TRUE(WaitUntil([&] { return HasDescendantText(box, kPageLostText); }, kStepTimeout));
    Save(box, L"lost_front_statement_box");
    Click(FindDescendant(box, IDOK));

    // Back at the login dialog, which says it too; the half-made session is gone.
    EXPECT_TRUE(WaitUntil([&] { return program->Window(kSettlementTitle) == nullptr; }, kStepTimeout));
    EXPECT_TRUE(WaitUntil([&] { return ShowsIdleLogon(*program) && ShowsErrorLine(logon); }, kStepTimeout));
    Save(logon, L"lost_front_statement_logon");
    ASSERT_TRUE(WaitForTradeConnection(*program, connects));
    EXPECT_EQ(m_front->LoggedIn(), "");

    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
    settlement = WaitForSettlement(*program);
    ASSERT_NE(settlement, nullptr);
    HWND view = FindDescendantByClass(settlement, L"Edit");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(view).find(L"交易结算单") != std::wstring::npos; }, kStepTimeout));
    // This statement can be confirmed: the front knows the new session.
    Click(FindDescendant(settlement, IDC_SETTLEMENT_CONFIRM));
    EXPECT_TRUE(WaitUntil([&] { return ShowsTradingWindow(*program); }, kStepTimeout));
}

TEST_F(LostFrontTest, ALostSessionBringsBackTheLoginWithAWord) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    auto program = Start();
    ASSERT_NO_FATAL_FAILURE(LogInAndConfirm(*program));
    HWND logon = program->Window(kLogonTitle);
    ASSERT_NE(logon, nullptr);

    const size_t connects = TradeConnects(*program);
    ASSERT_EQ(m_front->Command("drop trade").rfind("ok", 0), 0u);
    EXPECT_TRUE(WaitUntil([&] { return ShowsIdleLogon(*program) && ShowsErrorLine(logon); }, kStepTimeout));
    EXPECT_TRUE(HoldsFor([&] { return ShowsIdleLogon(*program) && ShowsErrorLine(logon); }, kSwapPeriod));
    Save(logon, L"lost_front_trading");

    // Logging in again is the way back.
    ASSERT_TRUE(WaitForTradeConnection(*program, connects));
    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
    EXPECT_TRUE(WaitUntil([&] { return ShowsTradingWindow(*program); }, kStepTimeout));
}

} // namespace
