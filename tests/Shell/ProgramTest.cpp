#include "ProgramTest.h"

#include "WindowCapture.h"
#include "WindowLookup.h"
#include "resource.h"

#include <cstring>

namespace {

std::wstring Wide(const char* text) {
    return std::wstring(text, text + strlen(text));
}

} // namespace

void ProgramTest::SetUp() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    m_sandbox = std::make_unique<ProgramSandbox>(Wide(info->test_suite_name()) + L"." + Wide(info->name()));
    ASSERT_TRUE(m_sandbox->Ready()) << "sandbox " << testing::PrintToString(m_sandbox->Dir()) << ": "
                                    << testing::PrintToString(m_sandbox->Problem());
    m_front = std::make_unique<SimulatedFront>(m_sandbox->Path(L"frontsim.state"), m_sandbox->Path(L"frontsim.out"));
    ASSERT_TRUE(m_front->Ready()) << "frontsim.exe did not report its ports: " << m_front->Problem();
    ASSERT_TRUE(m_sandbox->UseServers(m_front->TradePort(), m_front->MdPort()));
}

std::unique_ptr<ProgramProcess> ProgramTest::Start(const std::wstring& startDir) {
    const std::wstring dir = startDir.empty() ? m_sandbox->Dir() : startDir;
    const std::wstring output = dir + L"\\CtpTrade." + std::to_wstring(++m_starts) + L".out";
    auto program = std::make_unique<ProgramProcess>(m_sandbox->Program(), dir, output);
    EXPECT_TRUE(program->Started());
    return program;
}

HWND ProgramTest::WaitForIdleLogon(const ProgramProcess& program) {
    EXPECT_NE(program.WaitForWindow(kLogonTitle, kStartTimeout), nullptr) << "no login dialog";
    // A login clicked before the program has its trade front only says "连接交易服务器失败": the program is
    // ready for the click once it has traced the connection too, which a loaded machine may make late.
    EXPECT_TRUE(WaitUntil([&] { return ShowsIdleLogon(program) && TradeConnects(program) > 0; }, kChainTimeout))
        << (TradeConnects(program) > 0 ? "the login dialog is not ready" : "the program did not connect to its front");
    return program.Window(kLogonTitle);
}

size_t ProgramTest::TradeConnects(const ProgramProcess& program) {
    // The trader connection's callback says so on standard output before its trace block.
    const std::string output = program.Output();
    size_t count = 0;
    for (size_t at = output.find("ThreadID: "); at != std::string::npos; at = output.find("ThreadID: ", at + 1)) {
        ++count;
    }
    return count;
}

void ProgramTest::EnterAndSubmit(HWND logon, const std::wstring& account, const std::wstring& password) {
    HWND accountEdit = FindDescendant(logon, IDC_ACCOUNT_BOX, L"Edit");
    HWND passwordEdit = FindDescendant(logon, IDC_LOGON_PASSWORD, L"Edit");
    ASSERT_NE(accountEdit, nullptr);
    ASSERT_NE(passwordEdit, nullptr);
    ASSERT_TRUE(SetTextOf(accountEdit, account));
    ASSERT_TRUE(SetTextOf(passwordEdit, password));
    EXPECT_EQ(TextOf(accountEdit), account);
    Click(LogonButton(logon));
}

void ProgramTest::AcceptRiskAgreement(const ProgramProcess& program, const wchar_t* png) {
    HWND agreement = program.WaitForWindow(kRiskTitle, kStepTimeout);
    ASSERT_NE(agreement, nullptr) << "no risk agreement";
    HWND agree = FindDescendant(agreement, IDOK);
    ASSERT_NE(agree, nullptr);
    EXPECT_EQ(TextOf(agree), L"同意");
    Save(agreement, png);
    Click(agree);
    EXPECT_TRUE(WaitUntil([&] { return program.Window(kRiskTitle) == nullptr; }, kStepTimeout));
}

bool ProgramTest::ShowsRunningLogon(const ProgramProcess& program) {
    HWND logon = program.Window(kLogonTitle);
    return logon != nullptr && IsWindowVisible(logon) && TextOf(LogonButton(logon)) == kCancelCaption;
}

bool ProgramTest::FollowLoginChain(const ProgramProcess& program, const std::function<bool()>& reached) {
    bool ran = false;
    bool ended = false;
    // The login button says "取消登录" while the chain runs; back to "交易登录", the chain is over.
    const auto reachedOrEnded = [&] {
        if (reached()) {
            return true;
        }
        const bool running = ShowsRunningLogon(program);
        ended = !program.IsRunning() || (ran && !running && ShowsIdleLogon(program));
        ran = ran || running;
        return ended;
    };
    const bool arrived = WaitUntil(reachedOrEnded, kChainTimeout) && !ended;
    EXPECT_FALSE(ended) << (program.IsRunning() ? "the login chain ended at the login dialog" : "the program ended");
    if (HWND box = program.Window(L"提示"); !arrived && box != nullptr && IsWindowVisible(box)) {
        ADD_FAILURE() << "the program asks: " << testing::PrintToString(DescendantTexts(box));
    }
    return arrived;
}

HWND ProgramTest::WaitForSettlement(const ProgramProcess& program) {
    HWND settlement = nullptr;
    FollowLoginChain(program, [&] {
        return (settlement = program.Window(kSettlementTitle)) != nullptr && IsWindowVisible(settlement);
    });
    EXPECT_NE(settlement, nullptr) << "no settlement page";
    return settlement;
}

void ProgramTest::LogInAndConfirm(const ProgramProcess& program) {
    HWND logon = WaitForIdleLogon(program);
    ASSERT_NE(logon, nullptr);
    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
    HWND settlement = WaitForSettlement(program);
    ASSERT_NE(settlement, nullptr);
    Click(FindDescendant(settlement, IDC_SETTLEMENT_CONFIRM));
    ASSERT_TRUE(FollowLoginChain(program, [&] { return ShowsTradingWindow(program); }));
}

void ProgramTest::Save(HWND window, const wchar_t* name) {
    // The capture paints the window itself, but its controls and the settlement page paint in their own time.
    Sleep(300);
    EXPECT_FALSE(SaveWindowPng(window, name).empty()) << "no screenshot " << testing::PrintToString(name);
}

HWND ProgramTest::Frame(const ProgramProcess& program) {
    return program.Window(kFrameTitle);
}

HWND ProgramTest::TradingWindow(const ProgramProcess& program) {
    return FindDescendantByClass(Frame(program), L"DTradeCTP");
}

HWND ProgramTest::LogonButton(HWND logon) {
    return FindDescendant(logon, IDC_LOGON_SUBMIT);
}

bool ProgramTest::ShowsTradingWindow(const ProgramProcess& program) {
    HWND frame = Frame(program);
    HWND trading = TradingWindow(program);
    HWND logon = program.Window(kLogonTitle);
    return frame != nullptr && trading != nullptr && IsWindowVisible(trading) && !IsIconic(frame) &&
           !IsOffScreen(frame) && logon != nullptr && !IsWindowVisible(logon);
}

bool ProgramTest::ShowsIdleLogon(const ProgramProcess& program) {
    HWND logon = program.Window(kLogonTitle);
    HWND trading = TradingWindow(program);
    return logon != nullptr && IsWindowVisible(logon) && TextOf(LogonButton(logon)) == kLogonCaption &&
           trading != nullptr && !IsWindowVisible(trading) && IsOffScreen(Frame(program));
}
