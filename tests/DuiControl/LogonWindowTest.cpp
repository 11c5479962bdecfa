// The standby login window on a fixture: its clicks, the half-second login over a session of the test's own, the
// failure path, and the latency test whose choice goes to the main frame.
// WinSock before anything that brings windows.h.
#include "LoopbackServer.h"

#include "CControlUI.h"
#include "CPaintManagerUI.h"
#include "CTradeServerManager.h"
#include "DLogonCTP.h"
#include "DTestNetSpeed.h"
#include "DTradeCtpNetList.h"
#include "DialogProbe.h"
#include "GlobalEnvTesting.h"
#include "GuiTesting.h"
#include "LoginTesting.h"
#include "LogonMessages.h"
#include "ModalScript.h"
#include "RecordingFrame.h"
#include "ResLoadColor.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the login window against the session that SessionTest sets up: m_api records the requests
// that go out, m_frame the messages that reach the window's parent. A test opens the window with
// Open, fills it with Type and presses buttons with Click.
class LogonWindowTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_NE(m_env.Env(), nullptr);
        ASSERT_TRUE(m_frame.CreateFrame());
        CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"resource\\");
    }
    // SetUp may have stopped before a window was opened, and several tests destroy theirs at the
    // end, so both the pointer and the handle are checked. The login window goes before the frame
    // it was opened on.
    void TearDown() override {
        if (m_window != nullptr && ::IsWindow(m_window->GetHWND())) {
            ::DestroyWindow(m_window->GetHWND());
        }
        m_frame.DestroyWindow();
        SessionTest::TearDown();
    }

    // Also replaces the window of an earlier Open. The tests destroy that one's handle first,
    // since assigning m_window deletes the old object.
    void Open(HWND parent) {
        m_window = std::make_unique<DLogonCTP>(parent);
        ASSERT_NE(m_window->Create(nullptr, L"DLogonCTP", WS_POPUP | WS_VISIBLE, 0, 0, 0, DLogonCTP::kWidth,
                                   DLogonCTP::kHeight),
                  nullptr);
        ::UpdateWindow(m_window->GetHWND());
        GuiTesting::Flush();
    }
    CPaintManagerUI* Manager() { return m_window->GetPaintManager(); }
    void Type(const wchar_t* account, const wchar_t* password) {
        Manager()->FindControl(L"user_name_edit")->SetText(account);
        Manager()->FindControl(L"user_pass_edit")->SetText(password);
    }
    void Click(const wchar_t* name) {
        ASSERT_TRUE(DialogProbe::ClickControl(Manager(), name));
        GuiTesting::Flush();
    }
    std::string AuthenticatedUser() const {
        return m_api.Last<CThostFtdcReqAuthenticateField>("ReqAuthenticate").UserID;
    }

    EnvironmentFixture m_env;
    // In the main frame's place.
    RecordingFrame m_frame;
    std::unique_ptr<DLogonCTP> m_window;
};

TEST_F(LogonWindowTest, ALoginClickLogsInOnceHalfASecondLater) {
    struct Case {
        const wchar_t* account;
        const char* sent;
    };
    const Case cases[] = {{L"000001", "000001"}, {L"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // Emptied for each case, so the counts of 0 and 1 below concern this login alone.
        m_api.calls.clear();
        Open(m_frame.GetSafeHwnd());
        Type(c.account, L"123456");
        Click(L"user_pass_btn");
        // Click has already flushed the queue, so a login sent straight from the click would be
        // counted here; it has to wait for the window's timer.
        EXPECT_EQ(m_api.Count("ReqAuthenticate"), 0);
        // The empty account gets no check of its own here: the login goes out as it is.
        EXPECT_TRUE(GuiTesting::Pump([&] { return m_api.Count("ReqAuthenticate") == 1; }));
        EXPECT_EQ(AuthenticatedUser(), c.sent);
        // A timer message that comes late starts nothing more.
        ::SendMessageW(m_window->GetHWND(), WM_TIMER, DLogonCTP::TIMER_LOGIN, 0);
        EXPECT_EQ(m_api.Count("ReqAuthenticate"), 1);
        ::DestroyWindow(m_window->GetHWND());
    }
}

// Skin 2 expects a white root and skin 1 a dark one. The skin is set before Open, and the second
// pass must replace the colour of the first.
TEST_F(LogonWindowTest, TakesTheSkinTheProgramShows) {
    // The window recolours nothing itself: it comes up in the skin the program's windows were given last.
    for (const int skin : {2, 1}) {
        SCOPED_TRACE(::testing::Message() << "skin " << skin);
        ResLoadColor::SetControlColor(skin);
        Open(m_frame.GetSafeHwnd());
        CControlUI* root = Manager()->FindControl(L"logon_root");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetBkColor(), skin == 2 ? 0xFFFFFFFFu : 0xFF1F1F1Fu);
        EXPECT_FALSE(
            SaveWindowPng(m_window->GetHWND(), skin == 2 ? L"logon_window_white" : L"logon_window_dark").empty());
        ::DestroyWindow(m_window->GetHWND());
    }
}

TEST_F(LogonWindowTest, CloseAsksTheMainFrameWhateverTheCaseOfItsName) {
    Open(m_frame.GetSafeHwnd());
    Click(L"trade_close");
    // The button is renamed between the two clicks, so the second WM_CLOSE shows that the name is
    // compared without regard to case.
    Manager()->FindControl(L"trade_close")->SetName(L"TRADE_CLOSE");
    Click(L"TRADE_CLOSE");
    EXPECT_EQ(m_frame.m_messages, (std::vector<UINT>{WM_CLOSE, WM_CLOSE}));
    ::DestroyWindow(m_window->GetHWND());
    // Without a main frame there is nobody to ask.
    Open(nullptr);
    Click(L"trade_close");
    EXPECT_TRUE(::IsWindow(m_window->GetHWND()));
}

TEST_F(LogonWindowTest, WithoutATraderSessionItSaysSoAndConnects) {
    Open(m_frame.GetSafeHwnd());
    m_probe->AttachTradeHandler(nullptr);
    // Nothing listens on this port, so the connection attempt stays on this machine and cannot
    // succeed.
    m_probe->m_strTradeFront = "tcp://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
    Type(L"000001", L"123456");
    std::vector<std::wstring> shown;
    ModalScript script;
    script.Run(
        [&] {
            Click(L"user_pass_btn");
            // The message box may come after the click returns, so the queue is pumped until the
            // answering step has put its text into shown.
            GuiTesting::Pump([&] { return !shown.empty(); });
            return 0;
        },
        {[&] { return DialogProbe::AnswerMessageBox(shown); }}, [] { DialogProbe::CloseOpenPopups(); });
    EXPECT_TRUE(DialogProbe::Shows(shown, L"连接交易服务器失败"));
    EXPECT_EQ(m_api.Count("ReqAuthenticate"), 0);
    EXPECT_NE(m_probe->GetTraderApi(), nullptr);
    m_probe->ReleaseTraderApi();
}

TEST_F(LogonWindowTest, TheLatencyTestHandsItsChoiceToTheMainFrame) {
    // Declared before the listener and so destroyed after it: the socket has to close while
    // WinSock is still up.
    const WinsockForTest winsock;
    const QuietListener front;
    const std::wstring servers = TestScratchDir() + L"\\logon_window_servers.ini";
    {
        // Binary mode keeps the line ends as written, and the inner scope closes the file before
        // Load reads it.
        std::ofstream file(servers.c_str(), std::ios::binary | std::ios::trunc);
        file << "[Trade]\r\nCount=1\r\nName0=Local\r\nHost0=127.0.0.1\r\nPort0=" << front.Port() << "\r\n";
    }
    ASSERT_TRUE(CTradeServerManager::GetInstance()->Load(servers));
    Open(m_frame.GetSafeHwnd());
    ModalScript script;
    script.Run(
        [&] {
            Click(L"trade_setting");
            return 0;
        },
        {[&] {
            CPaintManagerUI* test = DialogProbe::FindDuiWindow(L"DTestNetSpeed");
            auto* list = test != nullptr ? static_cast<DTradeCtpNetList*>(test->FindControl(L"net_list")) : nullptr;
            // The step reports false until the dialog is open and its list has finished choosing,
            // so the confirm click comes only once a choice stands.
            if (list == nullptr || list->IsChoosing()) {
                return false;
            }
            DialogProbe::ClickControl(test, L"test_confirm");
            return true;
        }},
        [] { DialogProbe::CloseOpenPopups(); });
    EXPECT_EQ(script.Done(), 1u);
    GuiTesting::Flush();
    EXPECT_EQ(m_frame.m_messages, (std::vector<UINT>{WM_SWITCH_FRONT}));
    wchar_t program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    // The server manager is one shared object, so the program's own list is loaded again for the
    // tests that follow. The path is cut after its last backslash, which leaves the folder of the
    // test program.
    std::wstring folder(program);
    CTradeServerManager::GetInstance()->Load(folder.substr(0, folder.find_last_of(L'\\') + 1) +
                                             L"config\\TradeServers.ini");
    ::DeleteFileW(servers.c_str());
}

} // namespace
