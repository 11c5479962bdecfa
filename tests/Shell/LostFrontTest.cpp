#include "LoginRoadTesting.h"
#include "WindowLookup.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The trading window with the transfer window open over it, across a lost front of the same account. The front's
// heartbeats are asked for every two seconds, so that a stalled front is lost after eight.
class LostFrontWindowsTest : public LoginRoadTesting {
protected:
    // Where the skins put the controls at 100 %: DTradeCTP.xml in the trading window, DBankTransferCTP.xml in the
    // transfer window.
    static constexpr POINT kTransferButton{1013, 16};
    static constexpr RECT kFirstPositionRow{545, 88, 1170, 106};
    static constexpr POINT kBankPassword{198, 151};
    static constexpr POINT kFundPassword{165, 189};
    static constexpr POINT kAmount{187, 227};
    static constexpr POINT kSendButton{198, 304};
    static constexpr POINT kCloseButton{852, 20};
    static constexpr wchar_t kTransferTitle[] = L"银期转账";
    static constexpr wchar_t kQuestionTitle[] = L"系统提示";
    static constexpr wchar_t kNoticeTitle[] = L"提示";

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoginRoadTesting::SetUp());
        ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
        SetEnvironmentVariableW(L"CTP_STANDIN_HEARTBEAT_MS", L"2000");
        m_program = Start();
        SetEnvironmentVariableW(L"CTP_STANDIN_HEARTBEAT_MS", nullptr);
        ASSERT_NO_FATAL_FAILURE(LogInAndConfirm(*m_program));
        m_window = TradingWindow(*m_program);
        ASSERT_NE(m_window, nullptr);
        ASSERT_EQ(m_front->Command("freeze"), "ok");
        // The transfer window starts from the trading account, which the session asks for right after the login.
        ASSERT_TRUE(WaitUntil([&] { return TraceCount("OnRspQryTradingAccount") > 0; }, kStepTimeout));
    }

    size_t TraceCount(const std::string& block) const {
        const std::string trace = m_sandbox->ReadFile(L"syslog.txt");
        const std::string open = "<" + block + ">\r\n";
        size_t count = 0;
        for (size_t at = trace.find(open); at != std::string::npos; at = trace.find(open, at + 1)) {
            ++count;
        }
        return count;
    }

    // The colour most of the first positions row shows: its background, with or without the selection's.
    DWORD FirstRowColour() const {
        std::map<DWORD, int> counts;
        for (const DWORD pixel : PixelsOf(m_window, kFirstPositionRow)) {
            ++counts[pixel];
        }
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        return most == counts.end() ? 0xFFFFFFFF : most->first;
    }

    // The first positions row clicked until it shows the selection; its colour then.
    DWORD ChooseFirstPosition() {
        const DWORD unselected = FirstRowColour();
        DWORD selected = unselected;
        EXPECT_TRUE(WaitUntil(
            [&] {
                ClickAt(m_window, POINT{600, 97});
                return WaitUntil([&] { return (selected = FirstRowColour()) != unselected; }, 1000);
            },
            kStepTimeout))
            << "the first positions row shows no selection";
        return selected;
    }

    // The transfer window opened with the trading window's button, once its signed accounts are in; its content.
    HWND OpenTransferWindow() {
        const size_t registrations = TraceCount("OnRspQryAccountregister");
        ClickAt(m_window, kTransferButton);
        m_transfer = m_program->WaitForWindow(kTransferTitle, kStepTimeout);
        EXPECT_NE(m_transfer, nullptr) << "no transfer window";
        EXPECT_TRUE(WaitUntil([&] { return TraceCount("OnRspQryAccountregister") > registrations; }, kStepTimeout));
        // The chooser takes them on the window's next refresh.
        Sleep(1000);
        return m_transfer != nullptr ? ChildWindowFromPointEx(m_transfer, POINT{20, 20}, CWP_SKIPINVISIBLE) : nullptr;
    }

    // The amount from 工商银行 (000001's first signed account) asked for, and the question answered.
    void AskForTransfer(HWND content, const wchar_t* amount, bool agree) {
        ASSERT_TRUE(TypeIntoDrawnEdit(content, kBankPassword, L"111111", kStepTimeout));
        ASSERT_TRUE(TypeIntoDrawnEdit(content, kFundPassword, L"123456", kStepTimeout));
        ASSERT_TRUE(TypeIntoDrawnEdit(content, kAmount, amount, kStepTimeout));
        ClickAt(content, kSendButton);
        HWND question = m_program->WaitForWindow(kQuestionTitle, kStepTimeout);
        ASSERT_NE(question, nullptr) << "no question before the transfer";
        Click(FindDescendant(question, agree ? IDOK : IDCANCEL));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }, kStepTimeout));
    }

    // The box of this title shows the text within the time; answered with its OK button.
    bool Tells(const wchar_t* title, const std::wstring& text, DWORD timeoutMs) const {
        HWND box = nullptr;
        const bool told = WaitUntil(
            [&] {
                box = m_program->Window(title);
                return box != nullptr && HasDescendantText(box, text);
            },
            timeoutMs);
        if (box != nullptr) {
            Click(FindDescendant(box, IDOK));
            WaitUntil([&] { return !IsWindow(box); }, kStepTimeout);
        }
        return told;
    }

    // Logged in again from the login dialog that the lost front brought back, once the program has the front again.
    void LogInAgain(size_t connectsBefore) {
        HWND logon = m_program->Window(kLogonTitle);
        ASSERT_NE(logon, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return ShowsIdleLogon(*m_program); }, kChainTimeout)) << "no login dialog";
        ASSERT_TRUE(WaitForTradeConnection(*m_program, connectsBefore));
        ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
        ASSERT_TRUE(FollowLoginChain(*m_program, [&] { return ShowsTradingWindow(*m_program); }));
    }

    std::unique_ptr<ProgramProcess> m_program;
    HWND m_window = nullptr;
    HWND m_transfer = nullptr;
};

// A lost front of the same account is not another account's login: the transfer window stays open through the new
// login, and the positions list keeps the chosen position.
TEST_F(LostFrontWindowsTest, TheTransferWindowAndTheChosenPositionOutliveALostFront) {
    const DWORD selected = ChooseFirstPosition();
    HWND content = OpenTransferWindow();
    ASSERT_NE(content, nullptr);
    Save(m_transfer, L"lost_front_transfer_before");

    const size_t connects = TradeConnects(*m_program);
    ASSERT_EQ(m_front->Command("drop trade").rfind("ok", 0), 0u);
    ASSERT_NO_FATAL_FAILURE(LogInAgain(connects));
    // The window has seen the new login of its account and says nothing of another.
    EXPECT_TRUE(HoldsFor([&] { return IsWindow(m_transfer) && m_program->Window(kNoticeTitle) == nullptr; }, 2000))
        << "the transfer window closed or spoke";
    EXPECT_TRUE(IsWindowVisible(m_transfer));
    // On top of the trading window again, where the user left it.
    RECT host{};
    GetWindowRect(m_transfer, &host);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const HWND top = WindowFromPoint(POINT{(host.left + host.right) / 2, (host.top + host.bottom) / 2});
            return GetAncestor(top, GA_ROOT) == m_transfer;
        },
        kStepTimeout))
        << "the transfer window is behind another";
    Save(m_transfer, L"lost_front_transfer_after");
    // Moved off the trading window, as a user drags it, to see the positions list.
    SetWindowPos(m_transfer, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(WaitUntil([&] { return FirstRowColour() == selected; }, kStepTimeout))
        << "the chosen position lost its selection";
    Save(Frame(*m_program), L"lost_front_positions_after");
    ClickAt(content, kCloseButton);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(m_transfer); }, kStepTimeout));
}

// A transfer asked for and left unanswered when the front goes: its result is unknown, the window does not send it
// again, and the next login's records tell its fate. A stalled front never took it; a late front did, and its answer
// went with the connection.
TEST_F(LostFrontWindowsTest, ATransferUnansweredWhenTheFrontGoesIsToldUnknownUntilTheNextLoginTellsItsFate) {
    const struct {
        const char* fault;
        const wchar_t* fate;
    } faults[] = {
        {"stall", L"结果未知的转账不在转账记录中，资金未划转，可重新转账"},
        {"delay", L"转账成功"},
    };
    HWND content = OpenTransferWindow();
    ASSERT_NE(content, nullptr);
    for (const auto& f : faults) {
        SCOPED_TRACE(f.fault);
        const bool stall = std::string(f.fault) == "stall";
        const size_t connects = TradeConnects(*m_program);
        const size_t asked = TraceCount("ReqFromBankToFutureByFuture");
        ASSERT_EQ(m_front->Command(stall ? "stall" : "delay 30000"), "ok");
        ASSERT_NO_FATAL_FAILURE(AskForTransfer(content, L"1000", true));
        ASSERT_TRUE(WaitUntil([&] { return TraceCount("ReqFromBankToFutureByFuture") == asked + 1; }, kStepTimeout));
        // Either front is lost once its heartbeats are overdue: the late one has moved the money, and its answer goes
        // with the connection.
        EXPECT_TRUE(Tells(kNoticeTitle, L"转账结果未知，请在转账记录中查看后再操作", kChainTimeout));
        ASSERT_EQ(m_front->Command(stall ? "resume" : "delay 0"), "ok");
        // The same transfer is not sent again while its result is unknown.
        ClickAt(content, kSendButton);
        EXPECT_TRUE(HoldsFor([&] { return m_program->Window(kQuestionTitle) == nullptr; }, 1500));
        Save(m_transfer, stall ? L"lost_front_transfer_stalled" : L"lost_front_transfer_late");
        ASSERT_NO_FATAL_FAILURE(LogInAgain(connects));
        EXPECT_TRUE(Tells(kNoticeTitle, f.fate, kStepTimeout)) << "the transfer's fate was not told";
        EXPECT_EQ(TraceCount("ReqFromBankToFutureByFuture"), asked + 1);
    }
    // Told, the window sends again: the question comes, and is declined.
    EXPECT_NO_FATAL_FAILURE(AskForTransfer(content, L"1", false));
}

} // namespace
