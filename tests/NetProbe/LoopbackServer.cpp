#include "LoopbackServer.h"

#include <ws2tcpip.h>

#include <chrono>

const std::string LoopbackServer::kReset = "<reset>";

namespace {

const std::string kDelayMark = "<delay ";

// The answer without its delay mark, and the delay it asked for.
std::string TakeDelay(const std::string& answer, std::chrono::milliseconds& delay) {
    delay = std::chrono::milliseconds{0};
    if (answer.rfind(kDelayMark, 0) != 0) {
        return answer;
    }
    const size_t end = answer.find('>');
    delay = std::chrono::milliseconds{std::stoi(answer.substr(kDelayMark.size(), end - kDelayMark.size()))};
    return answer.substr(end + 1);
}

constexpr std::chrono::milliseconds kPeerSettles{250};

SOCKET ListenOnLoopback(int& port) {
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 16);
    int length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

std::string ReadRequest(SOCKET connection) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
        char buffer[512];
        const int received = recv(connection, buffer, sizeof buffer, 0);
        if (received <= 0) {
            break;
        }
        request.append(buffer, static_cast<size_t>(received));
    }
    return request;
}

// Under Wine a reset fails only a receive that is already waiting when it comes in: one started later sees a
// clean end. So the peer gets time to start waiting for its answer before the reset is sent.
void Reset(SOCKET connection) {
    std::this_thread::sleep_for(kPeerSettles);
    const linger abortive{1, 0};
    setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abortive), sizeof abortive);
    closesocket(connection);
}

} // namespace

std::string LoopbackServer::Delayed(int milliseconds, const std::string& answer) {
    return kDelayMark + std::to_string(milliseconds) + ">" + answer;
}

WinsockForTest::WinsockForTest() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

WinsockForTest::~WinsockForTest() {
    WSACleanup();
}

LoopbackServer::LoopbackServer(std::vector<std::string> answers) : m_answers(std::move(answers)) {
    m_listener = ListenOnLoopback(m_port);
    m_thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    closesocket(m_listener);
    m_thread.join();
}

std::vector<std::string> LoopbackServer::Requests() const {
    const std::lock_guard lock(m_lock);
    return m_requests;
}

void LoopbackServer::Serve() {
    for (size_t served = 0;; ++served) {
        const SOCKET connection = accept(m_listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET) {
            return;
        }
        if (served >= m_answers.size()) {
            closesocket(connection);
            continue;
        }
        const std::string request = ReadRequest(connection);
        {
            const std::lock_guard lock(m_lock);
            m_requests.push_back(request);
        }
        if (m_answers[served] == kReset) {
            Reset(connection);
            continue;
        }
        std::chrono::milliseconds delay{};
        const std::string answer = TakeDelay(m_answers[served], delay);
        std::this_thread::sleep_for(delay);
        send(connection, answer.data(), static_cast<int>(answer.size()), 0);
        shutdown(connection, SD_SEND);
        // Until the probe has closed its end, so that it sees a clean close.
        ReadRequest(connection);
        closesocket(connection);
    }
}

int ClosedLoopbackPort() {
    int port = 0;
    closesocket(ListenOnLoopback(port));
    return port;
}

QuietListener::QuietListener() {
    m_listener = ListenOnLoopback(m_port);
}

QuietListener::~QuietListener() {
    closesocket(m_listener);
}
