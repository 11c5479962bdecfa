// Winsock before the header, which brings windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "SimulatedFront.h"

#include "ProgramProcess.h"

#include "ProgramSandbox.h"
#include "WindowLookup.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Gives -1 when the key is missing and 0 when no digits follow it; Ready() rejects both. atoi
// stops at the first character that is not a digit, so "trade=4100 md=4200" with the key "trade="
// gives 4100.
int NumberAfter(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
}

// A file that is missing or still empty gives an empty line, which the constructor's wait takes as
// not ready yet.
std::string FirstLine(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string line;
    std::getline(file, line);
    return line;
}

std::string Hex(DWORD code) {
    char text[16];
    snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
    return text;
}

} // namespace

SimulatedFront::SimulatedFront(const std::wstring& stateFile, const std::wstring& outputFile, int tradePort, int mdPort,
                               const std::wstring& configFile) {
    std::wstring command = L"\"" + BuildProgramFolder() + L"\\frontsim.exe\" --trade-ports " +
                           std::to_wstring(tradePort) + L" --md-ports " + std::to_wstring(mdPort) +
                           L" --control-port 0 --no-stdin --state \"" + stateFile + L"\"";
    if (!configFile.empty()) {
        command += L" --config \"" + configFile + L"\"";
    }
    // Started in the folder of its state file, so that nothing of it lands in the build's program folder.
    const std::wstring folder = stateFile.substr(0, stateFile.find_last_of(L"\\/"));
    m_process = StartWithOutput(command, folder, outputFile);
    if (m_process == nullptr) {
        m_problem = "it could not be started: error " + std::to_string(GetLastError());
        return;
    }
    std::string ready;
    // The wait also ends when the process exits, so a failed start does not use up the 20 seconds.
    // Its result is not needed: without a ready line the ports stay at -1 and Ready() is false.
    WaitUntil(
        [&] {
            ready = FirstLine(outputFile);
            return ready.rfind("frontsim ready ", 0) == 0 || WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0;
        },
        20000);
    m_tradePort = NumberAfter(ready, "trade=");
    m_mdPort = NumberAfter(ready, " md=");
    m_controlPort = NumberAfter(ready, "control=");
    if (!Ready()) {
        // Preset so that a failed query of the exit code reads as still starting.
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(m_process, &code);
        const std::string state = code == STILL_ACTIVE ? "it is still starting" : "it ended with code " + Hex(code);
        m_problem = state + "; it wrote \"" + ReadBytes(outputFile) + "\"";
    }
}

SimulatedFront::~SimulatedFront() {
    if (m_process != nullptr) {
        // TerminateProcess only requests the end, so the wait lets the process go before the
        // handle is closed, for at most 5 seconds. After a successful Quit() the process is
        // already gone and both calls return at once.
        TerminateProcess(m_process, 0);
        WaitForSingleObject(m_process, 5000);
        CloseHandle(m_process);
    }
}

// Each call opens its own connection and pairs WSAStartup with WSACleanup, so no state is kept
// between commands.
std::string SimulatedFront::Command(const std::string& command) const {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return {};
    }
    std::string answer;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(m_controlPort));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (s != INVALID_SOCKET && connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string line = command + "\n";
        send(s, line.data(), static_cast<int>(line.size()), 0);
        char c = 0;
        // Reads up to the newline; a closed connection or an error also ends the loop, leaving
        // what had arrived.
        while (recv(s, &c, 1, 0) == 1 && c != '\n') {
            answer += c;
        }
    }
    closesocket(s);
    WSACleanup();
    // Callers compare the answer with exact texts such as "ok", so a carriage return must not
    // remain.
    if (!answer.empty() && answer.back() == '\r') {
        answer.pop_back();
    }
    return answer;
}

// The answer is ignored, as the process's exit within 20 seconds is what counts. The handle stays
// open for the destructor.
bool SimulatedFront::Quit() const {
    Command("quit");
    return m_process != nullptr && WaitForSingleObject(m_process, 20000) == WAIT_OBJECT_0;
}

std::string SimulatedFront::LoggedIn() const {
    std::istringstream words(Command("status"));
    for (std::string word; words >> word;) {
        // "-" when nobody is logged in.
        if (word.rfind("logged_in=", 0) == 0) {
            // The prefix has 10 characters, so "logged_in=000001" gives "000001".
            return word == "logged_in=-" ? std::string() : word.substr(10);
        }
    }
    return {};
}
