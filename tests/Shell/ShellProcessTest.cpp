#include "ProgramTest.h"
#include "WindowLookup.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Longer than a tick of the frame's window swap (500 ms) plus its parking (100 ms) after the login dialog shows.
constexpr DWORD kSwapPeriod = 1500;

using LoginRoadTest = ProgramTest;

// The screen's logical DPI as a percentage of 96, as the program reads it.
int DisplayPercent() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return MulDiv(dpi, 100, 96);
}

TEST_F(LoginRoadTest, ConfirmedStatementSwapsToTheTradingWindow) {
    ASSERT_FALSE(m_sandbox->IsRiskConfirmed());
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    Save(logon, L"shell_logon");

    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
    // The broker asks for the agreement before the first login; the answer is kept for the next starts.
    ASSERT_NO_FATAL_FAILURE(AcceptRiskAgreement(*program, L"shell_risk_agreement"));
    EXPECT_TRUE(m_sandbox->IsRiskConfirmed());

    HWND settlement = WaitForSettlement(*program);
    ASSERT_NE(settlement, nullptr);
    EXPECT_EQ(TextOf(LogonButton(logon)), kCancelCaption) << "the login is still running behind the page";
    EXPECT_EQ(m_front->LoggedIn(), kAccount);
    EXPECT_FALSE(IsWindowVisible(TradingWindow(*program)));
    HWND confirm = FindDescendant(settlement, IDC_SETTLEMENT_CONFIRM);
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(TextOf(confirm), L"确认");
    Save(settlement, L"shell_settlement");
    Click(confirm);

    ASSERT_TRUE(WaitUntil([&] { return ShowsTradingWindow(*program); }, kStepTimeout));
    EXPECT_TRUE(WaitUntil([&] { return program->Window(kSettlementTitle) == nullptr; }, kStepTimeout));
    EXPECT_EQ(m_front->LoggedIn(), kAccount);
    // The swap keeps repeating; a ready session keeps the trading window up.
    EXPECT_TRUE(HoldsFor([&] { return ShowsTradingWindow(*program); }, kSwapPeriod));
    // The frame holds the whole window at the display's scale (the shipped settings follow the system).
    RECT frame{};
    GetWindowRect(Frame(*program), &frame);
    const int percent = DisplayPercent();
    EXPECT_EQ(frame.right - frame.left, MulDiv(1180, percent, 100));
    EXPECT_EQ(frame.bottom - frame.top, MulDiv(305, percent, 100));
    Save(Frame(*program), L"shell_trading_window");
}

// A copy of the program without its data folder has no contract table: the account's positions and orders name
// contracts it does not know, and the trading window still shows them and keeps refreshing.
TEST_F(LoginRoadTest, WithoutTheContractTableTheTradingWindowStillShows) {
    ASSERT_TRUE(m_sandbox->RemoveFolder(L"data"));
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    auto program = Start();
    ASSERT_NO_FATAL_FAILURE(LogInAndConfirm(*program));
    // Past a few of the window's one-second refreshes.
    EXPECT_TRUE(HoldsFor([&] { return program->IsRunning() && ShowsTradingWindow(*program); }, 5000));
    Save(Frame(*program), L"shell_trading_window_without_data");
    EXPECT_NE(
        m_sandbox->ReadFile(L"log\\TradeLog.log").find("[ContractTable]cannot read products.csv and contracts.csv"),
        std::string::npos);
}

TEST_F(LoginRoadTest, RefusedStatementLogsOutAndLeavesTheLoginIdle) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    auto program = Start();
    const struct {
        const char* way;
        void (*refuse)(HWND settlement);
    } ways[] = {
        {"Esc", [](HWND settlement) { PressKey(settlement, VK_ESCAPE); }},
        {"close button", [](HWND settlement) { Click(FindDescendant(settlement, IDC_DIALOG_CLOSE)); }},
    };
    // One run of the program: after a refusal the user can log in again and meets the page again.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        HWND logon = WaitForIdleLogon(*program);
        ASSERT_NE(logon, nullptr);
        ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
        HWND settlement = WaitForSettlement(*program);
        ASSERT_NE(settlement, nullptr);
        ASSERT_EQ(m_front->LoggedIn(), kAccount);
        way.refuse(settlement);
        EXPECT_TRUE(WaitUntil([&] { return program->Window(kSettlementTitle) == nullptr; }, kStepTimeout));
        // The half-made session is logged out at the front.
        EXPECT_TRUE(WaitUntil([&] { return m_front->LoggedIn().empty(); }, kStepTimeout));
        EXPECT_TRUE(WaitUntil([&] { return ShowsIdleLogon(*program); }, kStepTimeout));
        EXPECT_TRUE(HoldsFor([&] { return ShowsIdleLogon(*program); }, kSwapPeriod));
    }
    Save(program->Window(kLogonTitle), L"shell_logon_after_refusal");
}

TEST_F(LoginRoadTest, CancelledLoginNeverGetsThrough) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    // A slow front: the user gives up before the authentication is answered.
    ASSERT_EQ(m_front->Command("delay 1500").rfind("ok", 0), 0u);
    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(LogonButton(logon)) == kCancelCaption; }, kStepTimeout));
    Click(LogonButton(logon));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(LogonButton(logon)) == kLogonCaption; }, kStepTimeout));
    // Long enough for every late answer of the cancelled chain to arrive.
    EXPECT_TRUE(HoldsFor(
        [&] {
            return ShowsIdleLogon(*program) && program->Window(kSettlementTitle) == nullptr &&
                   m_front->LoggedIn().empty();
        },
        6000));
}

TEST_F(LoginRoadTest, WrongPasswordShowsTheVerificationRow) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    HWND code = FindDescendant(logon, IDC_LOGON_VERIFY_CODE, L"Edit");
    ASSERT_NE(code, nullptr);
    EXPECT_FALSE(IsWindowVisible(code));

    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, L"654321"));
    // Error 3 from the front: the code row opens and the dialog is ready for the next try.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(code) != FALSE; }, kStepTimeout));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(LogonButton(logon)) == kLogonCaption; }, kStepTimeout));
    EXPECT_TRUE(IsWindowVisible(FindDescendant(logon, IDC_LOGON_REFRESH_CODE)));
    EXPECT_EQ(program->Window(kSettlementTitle), nullptr);
    EXPECT_EQ(m_front->LoggedIn(), "");
    EXPECT_TRUE(ShowsIdleLogon(*program));
    Save(logon, L"shell_logon_code_row");
}

// Where the skins of the two popups draw their controls, at 100 % (DConfirm.xml, DPasswordModifyFirst.xml).
constexpr POINT kLogOutButton{95, 129};
constexpr POINT kKeepReadingButton{187, 129};
constexpr POINT kNewPasswordField{266, 197};
constexpr POINT kRepeatPasswordField{266, 241};
constexpr POINT kChangePasswordButton{371, 297};

TEST_F(LoginRoadTest, NotNowAsksFirstAndLogsOutOnlyWhenTheUserLeaves) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
    HWND settlement = WaitForSettlement(*program);
    ASSERT_NE(settlement, nullptr);

    const struct {
        const char* answer;
        POINT button;
        bool leaves;
    } answers[] = {{"继续查看", kKeepReadingButton, false}, {"退出登录", kLogOutButton, true}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.answer);
        Click(FindDescendant(settlement, IDC_SETTLEMENT_LATER));
        HWND question = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (question = FindTopLevelHolding(program->Id(), L"DConfirm")) != nullptr; },
                              kStepTimeout));
        if (!answer.leaves) {
            Save(question, L"shell_settlement_question");
        }
        ClickAt(FindDescendantByClass(question, L"DConfirm"), answer.button);
        EXPECT_TRUE(
            WaitUntil([&] { return FindTopLevelHolding(program->Id(), L"DConfirm") == nullptr; }, kStepTimeout));
        if (!answer.leaves) {
            EXPECT_TRUE(IsWindowVisible(settlement));
            EXPECT_EQ(m_front->LoggedIn(), kAccount);
        }
    }
    // Going back to the statement kept the session; leaving logged it out.
    EXPECT_TRUE(WaitUntil([&] { return program->Window(kSettlementTitle) == nullptr; }, kStepTimeout));
    EXPECT_TRUE(WaitUntil([&] { return m_front->LoggedIn().empty(); }, kStepTimeout));
    EXPECT_TRUE(WaitUntil([&] { return ShowsIdleLogon(*program); }, kStepTimeout));
}

TEST_F(LoginRoadTest, FirstLoginChangesThePasswordAndTheNewOneLogsIn) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    // 000002 has never logged in: the front wants a new password first (error 140).
    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, L"000002", kPasswordText));
    HWND window = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (window = FindTopLevelHolding(program->Id(), L"DPasswordModifyFirst")) != nullptr; },
                  kStepTimeout));
    const wchar_t kNewPassword[] = L"Nw8pass2";
    // Each click opens a new native field over the one clicked, once the previous field has gone.
    HWND typing = nullptr;
    for (const POINT field : {kNewPasswordField, kRepeatPasswordField}) {
        SCOPED_TRACE(::testing::Message() << "field at " << field.x << "," << field.y);
        ClickAt(window, field);
        const HWND previous = typing;
        ASSERT_TRUE(WaitUntil(
            [&] {
                typing = FindVisibleDescendant(window, L"Edit");
                return typing != nullptr && typing != previous;
            },
            kStepTimeout));
        for (const wchar_t* ch = kNewPassword; *ch != L'\0'; ++ch) {
            PostMessageW(typing, WM_CHAR, *ch, 1);
        }
    }
    Save(window, L"shell_first_login_password");
    ClickAt(window, kChangePasswordButton);

    HWND done = program->WaitForWindow(L"提示", kStepTimeout);
    ASSERT_NE(done, nullptr) << "no answer to the password change";
    EXPECT_TRUE(WaitUntil([&] { return HasDescendantText(done, L"交易密码修改成功, 请重新登录"); }, kStepTimeout));
    Click(FindDescendant(done, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return FindTopLevelHolding(program->Id(), L"DPasswordModifyFirst") == nullptr; },
                          kStepTimeout));
    EXPECT_TRUE(WaitUntil([&] { return ShowsIdleLogon(*program); }, kStepTimeout));
    // The old password, now refused, does not stay in the login dialog.
    EXPECT_EQ(TextOf(FindDescendant(logon, IDC_LOGON_PASSWORD, L"Edit")), L"");

    // The old password is refused from now on; the new one logs in and reaches the statement.
    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, L"000002", kNewPassword));
    ASSERT_NE(WaitForSettlement(*program), nullptr);
    EXPECT_EQ(m_front->LoggedIn(), "000002");
    EXPECT_EQ(m_sandbox->ReadFile(L"syslog.txt").find("Nw8pass2"), std::string::npos);
}

using SecondStartTest = ProgramTest;

// A window of the test's own in the foreground, so that a change of the foreground is seen.
class ForegroundProbe {
public:
    ForegroundProbe() {
        m_window = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(m_window);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
        }
    }
    ~ForegroundProbe() { DestroyWindow(m_window); }
    HWND Window() const { return m_window; }

private:
    HWND m_window = nullptr;
};

TEST_F(SecondStartTest, SingleInstanceBringsTheLoginDialogForward) {
    ASSERT_TRUE(m_sandbox->SetMultiApp(0));
    auto first = Start();
    HWND logon = WaitForIdleLogon(*first);
    ASSERT_NE(logon, nullptr);
    ForegroundProbe probe;
    ASSERT_EQ(GetForegroundWindow(), probe.Window());
    const std::string trace = m_sandbox->ReadFile(L"syslog.txt");
    ASSERT_FALSE(trace.empty());

    auto second = Start();
    EXPECT_EQ(second->WaitForExit(kStepTimeout), 0);
    // Started from the same directory, the second copy leaves the running copy's trace alone.
    EXPECT_EQ(m_sandbox->ReadFile(L"syslog.txt").substr(0, trace.size()), trace);
    EXPECT_EQ(CountVisibleTopLevel(kLogonTitle), 1);
    // The login dialog is what the user works in before a login, not the parked frame.
    EXPECT_EQ(GetForegroundWindow(), logon);
    EXPECT_TRUE(first->IsRunning());
    EXPECT_TRUE(HoldsFor([&] { return ShowsIdleLogon(*first); }, kSwapPeriod));
}

TEST_F(SecondStartTest, SingleInstanceRestoresTheMinimisedTradingWindow) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    ASSERT_TRUE(m_sandbox->SetMultiApp(0));
    auto first = Start();
    ASSERT_NO_FATAL_FAILURE(LogInAndConfirm(*first));
    HWND frame = Frame(*first);
    ShowWindow(frame, SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(frame) != FALSE; }, kStepTimeout));

    auto second = Start(m_sandbox->SubDir(L"second"));
    EXPECT_EQ(second->WaitForExit(kStepTimeout), 0);
    EXPECT_TRUE(WaitUntil([&] { return ShowsTradingWindow(*first); }, kStepTimeout));
    // The hidden login dialog stays hidden, and the frame is not parked away behind the user's back.
    EXPECT_TRUE(HoldsFor([&] { return ShowsTradingWindow(*first); }, kSwapPeriod));
    EXPECT_EQ(GetForegroundWindow(), frame);
}

TEST_F(SecondStartTest, MultiAppRunsTwoIndependentCopies) {
    ASSERT_TRUE(m_sandbox->SetMultiApp(1));
    const std::wstring one = m_sandbox->SubDir(L"one");
    const std::wstring two = m_sandbox->SubDir(L"two");
    auto first = Start(one);
    HWND firstLogon = WaitForIdleLogon(*first);
    ASSERT_NE(firstLogon, nullptr);
    auto second = Start(two);
    ASSERT_NE(WaitForIdleLogon(*second), nullptr);
    EXPECT_TRUE(first->IsRunning());
    EXPECT_EQ(CountVisibleTopLevel(kLogonTitle), 2);
    EXPECT_TRUE(WaitUntil([&] { return m_front->Command("status").find("trade_connections=2") != std::string::npos; },
                          kStepTimeout));
    // The trace lies in the directory each copy was started from, not in the program directory.
    EXPECT_FALSE(m_sandbox->ReadFile(L"one\\syslog.txt").empty());
    EXPECT_FALSE(m_sandbox->ReadFile(L"two\\syslog.txt").empty());
    EXPECT_EQ(GetFileAttributesW(m_sandbox->Path(L"syslog.txt").c_str()), INVALID_FILE_ATTRIBUTES);

    // Closing one copy's login dialog ends that copy, with exit code 0, and leaves the other running.
    Click(FindDescendant(firstLogon, IDC_DIALOG_CLOSE));
    EXPECT_EQ(first->WaitForExit(kStepTimeout), 0);
    EXPECT_TRUE(second->IsRunning());
    EXPECT_EQ(CountVisibleTopLevel(kLogonTitle), 1);
}

} // namespace
