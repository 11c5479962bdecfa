#include "FrontHarness.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

// frontsim.exe as a child process, with its standard input and output on pipes.
class FrontProcess {
public:
    explicit FrontProcess(const std::string& arguments) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE childOut = nullptr;
        HANDLE childIn = nullptr;
        CreatePipe(&m_out, &childOut, &inherit, 0);
        CreatePipe(&childIn, &m_in, &inherit, 0);
        SetHandleInformation(m_out, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(m_in, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        std::wstring command = L"\"" + ProgramFolder() + L"\\frontsim.exe\" " + Wide(arguments);
        PROCESS_INFORMATION process = {};
        m_started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                   &process) != 0;
        CloseHandle(childOut);
        CloseHandle(childIn);
        if (m_started) {
            CloseHandle(process.hThread);
            m_process = process.hProcess;
        }
    }

    ~FrontProcess() {
        if (m_process && WaitForSingleObject(m_process, 0) != WAIT_OBJECT_0) {
            TerminateProcess(m_process, 1);
        }
        CloseHandle(m_process);
        CloseHandle(m_in);
        CloseHandle(m_out);
    }

    bool Started() const { return m_started; }

    // The next line of its standard output; empty once the output ended.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        DWORD read = 0;
        while (ReadFile(m_out, &c, 1, &read, nullptr) && read == 1 && c != '\n') {
            line += c;
        }
        return line;
    }

    void WriteLine(const std::string& line) {
        const std::string text = line + "\n";
        DWORD written = 0;
        WriteFile(m_in, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    // The exit code, or -1 when it has not ended within the patience.
    int Wait() {
        DWORD code = 0;
        if (WaitForSingleObject(m_process, 15000) != WAIT_OBJECT_0 || !GetExitCodeProcess(m_process, &code)) {
            return -1;
        }
        return static_cast<int>(code);
    }

private:
    bool m_started = false;
    HANDLE m_process = nullptr;
    HANDLE m_in = nullptr;
    HANDLE m_out = nullptr;
};

int PortAfter(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
}

std::string ControlCommand(int port, const std::string& command) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    std::string answer;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string line = command + "\n";
        send(s, line.data(), static_cast<int>(line.size()), 0);
        char c = 0;
        while (recv(s, &c, 1, 0) == 1 && c != '\n') {
            answer += c;
        }
    }
    closesocket(s);
    WSACleanup();
    return answer;
}

TEST(FrontProcessTest, TheProgramServesAClientAndStopsOnCommand) {
    SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
    const std::string state = ArtifactPath("frontsim_process.state");
    DeleteFileA(state.c_str());
    FrontProcess front("--trade-ports 0,0 --md-ports 0 --control-port 0 --quote-ms 100 --state \"" + state +
                       "\" --data \"" + DataDir() + "\"");
    ASSERT_TRUE(front.Started());
    const std::string ready = front.ReadLine();
    ASSERT_EQ(ready.rfind("frontsim ready trade=", 0), 0u) << ready;
    const int tradePort = PortAfter(ready, "trade=");
    const int mdPort = PortAfter(ready, " md=");
    const int controlPort = PortAfter(ready, "control=");
    ASSERT_GT(tradePort, 0);
    ASSERT_GT(mdPort, 0);
    ASSERT_GT(controlPort, 0);

    TraderProbe probe("tcp://127.0.0.1:" + std::to_string(tradePort));
    EXPECT_TRUE(probe.Ready("000001", "123456"));

    // The quote clock runs in the program: quotes come without anyone asking.
    MdProbe md("tcp://127.0.0.1:" + std::to_string(mdPort));
    ASSERT_TRUE(md.spi.log.WaitFor(0, "OnFrontConnected"));
    CThostFtdcReqUserLoginField login = {};
    md.api->ReqUserLogin(&login, 2);
    char code[] = "rb2705";
    char* codes[] = {code};
    md.api->SubscribeMarketData(codes, 1);
    EXPECT_TRUE(md.spi.log.WaitCount(0, "OnRtnDepthMarketData", 3));

    front.ReadLine();
    front.WriteLine("status");
    std::string answer;
    for (int i = 0; i < 5 && answer.rfind("ok day=", 0) != 0; ++i) {
        answer = front.ReadLine();
    }
    EXPECT_NE(answer.find("logged_in=000001"), std::string::npos) << answer;

    EXPECT_EQ(ControlCommand(controlPort, "quit"), "ok");
    EXPECT_EQ(front.Wait(), 0);
    EXPECT_NE(GetFileAttributesA(state.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(FrontProcessTest, BadOptionsStopTheProgramWithAMessage) {
    FrontProcess front("--trade-ports 70000");
    ASSERT_TRUE(front.Started());
    EXPECT_EQ(front.Wait(), 2);
}

} // namespace
