#include "ProbeAttempt.h"

#include "GracefulClose.h"
#include "ProbeConsole.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The performance counter is read on the first processor only, so that the start and the end of a measurement
// come from the same clock; the thread's own affinity comes back afterwards.
class FirstProcessorTimer {
public:
    FirstProcessorTimer() : m_previous(SetThreadAffinityMask(GetCurrentThread(), 1)) {
        QueryPerformanceFrequency(&m_frequency);
        QueryPerformanceCounter(&m_start);
    }
    ~FirstProcessorTimer() {
        if (m_previous != 0) {
            SetThreadAffinityMask(GetCurrentThread(), m_previous);
        }
    }
    FirstProcessorTimer(const FirstProcessorTimer&) = delete;
    FirstProcessorTimer& operator=(const FirstProcessorTimer&) = delete;

    void Restart() { QueryPerformanceCounter(&m_start); }
    double ElapsedMs() const {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - m_start.QuadPart) * 1000.0 /
               static_cast<double>(m_frequency.QuadPart);
    }

private:
    DWORD_PTR m_previous;
    LARGE_INTEGER m_frequency{};
    LARGE_INTEGER m_start{};
};

// Closes its socket once, unless the socket has been handed on.
class SocketHandle {
public:
    explicit SocketHandle(SOCKET socket) : m_socket(socket) {}
    ~SocketHandle() {
        if (m_socket != INVALID_SOCKET) {
            closesocket(m_socket);
        }
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;

    bool IsValid() const { return m_socket != INVALID_SOCKET; }
    SOCKET Get() const { return m_socket; }
    SOCKET Release() {
        const SOCKET socket = m_socket;
        m_socket = INVALID_SOCKET;
        return socket;
    }

private:
    SOCKET m_socket;
};

ProbeAttempt Failed(const FirstProcessorTimer& timer, int error) {
    ProbeAttempt attempt;
    attempt.error = error;
    attempt.connectMs = timer.ElapsedMs();
    return attempt;
}

SOCKET OpenSocket(const addrinfo& target, const addrinfo* source) {
    const SOCKET socket = ::socket(target.ai_family, target.ai_socktype, target.ai_protocol);
    if (socket != INVALID_SOCKET && source != nullptr &&
        bind(socket, source->ai_addr, static_cast<int>(source->ai_addrlen)) == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        closesocket(socket);
        WSASetLastError(error);
        return INVALID_SOCKET;
    }
    return socket;
}

// 1 when the connect is up, 0 while it is under way, minus the error once it failed.
int ConnectState(SOCKET socket) {
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(socket, &writable);
    FD_SET(socket, &failed);
    timeval now{0, 0};
    if (select(0, nullptr, &writable, &failed, &now) == SOCKET_ERROR) {
        return -WSAGetLastError();
    }
    if (FD_ISSET(socket, &failed)) {
        int error = 0;
        int length = sizeof error;
        getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
        return -(error != 0 ? error : WSAECONNREFUSED);
    }
    return FD_ISSET(socket, &writable) ? 1 : 0;
}

int StatusOf(const std::string& answer) {
    const size_t lineEnd = answer.find_first_of("\r\n");
    const size_t blank = answer.find(' ');
    if (blank == std::string::npos || blank > lineEnd) {
        return 0;
    }
    return std::atoi(answer.c_str() + blank + 1);
}

} // namespace

ProbeAttempt RunTcpProbe(const addrinfo& target, const addrinfo* source, const ProbeSettings& settings) {
    const FirstProcessorTimer timer;
    SocketHandle socket(OpenSocket(target, source));
    if (!socket.IsValid()) {
        return Failed(timer, WSAGetLastError());
    }
    if (!settings.blocking) {
        u_long nonBlocking = 1;
        ioctlsocket(socket.Get(), FIONBIO, &nonBlocking);
    }
    if (connect(socket.Get(), target.ai_addr, static_cast<int>(target.ai_addrlen)) == SOCKET_ERROR) {
        const int error = WSAGetLastError();
        if (settings.blocking || error != WSAEWOULDBLOCK) {
            return Failed(timer, error);
        }
    }
    const int wanted = settings.sendOneByte ? 1 : 0;
    for (;;) {
        if (IsProbeStopRequested()) {
            return Failed(timer, 0);
        }
        const int state = ConnectState(socket.Get());
        if (state < 0) {
            return Failed(timer, -state);
        }
        if (state > 0) {
            if (send(socket.Get(), ".", wanted, 0) != wanted) {
                return Failed(timer, WSAGetLastError());
            }
            ProbeAttempt attempt;
            attempt.ok = true;
            attempt.connectMs = timer.ElapsedMs();
            return attempt;
        }
        const double elapsed = timer.ElapsedMs();
        if (elapsed >= settings.timeoutMs) {
            return Failed(timer, WSAETIMEDOUT);
        }
        // Short connects are measured with little delay; after a while the processor is given up for longer.
        Sleep(elapsed < 200.0 ? 0 : 1);
    }
}

ProbeAttempt RunHttpProbe(const addrinfo& target, const addrinfo* source, const std::string& request) {
    FirstProcessorTimer timer;
    SocketHandle socket(OpenSocket(target, source));
    if (!socket.IsValid() ||
        connect(socket.Get(), target.ai_addr, static_cast<int>(target.ai_addrlen)) == SOCKET_ERROR) {
        return Failed(timer, WSAGetLastError());
    }
    ProbeAttempt attempt;
    attempt.connectMs = timer.ElapsedMs();
    timer.Restart();
    if (send(socket.Get(), request.data(), static_cast<int>(request.size()), 0) != static_cast<int>(request.size())) {
        attempt.error = WSAGetLastError();
        return attempt;
    }
    std::string head;
    long long total = 0;
    for (;;) {
        char buffer[1024];
        const int received = recv(socket.Get(), buffer, sizeof buffer, 0);
        if (received == 0) {
            break;
        }
        if (received == SOCKET_ERROR) {
            attempt.error = WSAGetLastError();
            return attempt;
        }
        head.append(buffer,
                    static_cast<size_t>(std::min<long long>(received, 1024 - static_cast<long long>(head.size()))));
        total += received;
    }
    attempt.receiveMs = timer.ElapsedMs();
    attempt.ok = true;
    attempt.bytes = static_cast<int>(std::min<long long>(total, 0x7fffffff));
    attempt.status = StatusOf(head);
    GracefulClose(socket.Release());
    return attempt;
}

std::string BuildHttpRequest(const ProbeSettings& settings, const std::string& encodedCredentials) {
    static const char* const kMethods[] = {"GET", "HEAD", "POST"};
    static const char kAgent[] =
        "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko)\r\n";
    const int method = settings.method >= PROBE_METHOD_GET && settings.method <= PROBE_METHOD_POST ? settings.method
                                                                                                   : PROBE_METHOD_GET;
    std::string request = kMethods[method];
    if (settings.proxyServer.empty()) {
        request += " /" + settings.path + " HTTP/1.1\r\nHost: " + settings.host + "\r\nConnection: close\r\n" + kAgent;
    } else {
        request += " http://" + settings.host + "/" + settings.path + " HTTP/1.1\r\nConnection: close\r\n" + kAgent;
        if (settings.useCredentials) {
            request += "Proxy-Authorization: Basic " + encodedCredentials + "\r\n";
        }
    }
    return request + "\r\n";
}
