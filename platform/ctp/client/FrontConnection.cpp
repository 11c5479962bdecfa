#include "FrontConnection.h"

#include "CtpCodes.h"
#include "FrameWriter.h"
#include "FrontAddress.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

namespace ctp::client {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kNoDeadline = INT_MAX;

int MillisecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    return static_cast<int>(std::clamp<long long>(elapsed, 0, INT_MAX));
}

int Remaining(int period, int elapsed) {
    return period > elapsed ? period - elapsed : 0;
}

} // namespace

FrontConnection::FrontConnection(wire::Side side, FrontEvents& events, const ClientSettings& settings)
    : m_side(side), m_events(events), m_settings(settings) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_wakeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

FrontConnection::~FrontConnection() {
    Stop();
    CloseHandle(m_wakeEvent);
    CloseHandle(m_stopEvent);
    WSACleanup();
}

void FrontConnection::AddFront(std::string address) {
    std::lock_guard lock(m_frontsLock);
    m_fronts.push_back(std::move(address));
}

std::string FrontConnection::NextFront() {
    std::lock_guard lock(m_frontsLock);
    if (m_fronts.empty()) {
        return {};
    }
    return m_fronts[m_nextFront++ % m_fronts.size()];
}

void FrontConnection::Start() {
    if (m_started) {
        return;
    }
    m_started = true;
    m_readBuffer.resize(kReadChunk);
    m_callbackThread = std::thread([this] { CallbackLoop(); });
    m_callbackThreadId = m_callbackThread.get_id();
    m_networkThread = std::thread([this] { NetworkLoop(); });
}

void FrontConnection::Stop() {
    m_stopping = true;
    SetEvent(m_stopEvent);
    { std::lock_guard lock(m_eventsLock); }
    m_eventsReady.notify_all();
    if (m_networkThread.joinable()) {
        m_networkThread.join();
    }
    if (m_callbackThread.joinable() && !IsCallbackThread()) {
        m_callbackThread.join();
    }
}

bool FrontConnection::WaitForStop(int milliseconds) {
    return WaitForSingleObject(m_stopEvent, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
}

void FrontConnection::Post(Event event) {
    {
        std::lock_guard lock(m_eventsLock);
        m_eventQueue.push_back(std::move(event));
    }
    m_eventsReady.notify_one();
}

void FrontConnection::CallbackLoop() {
    for (;;) {
        Event event;
        {
            std::unique_lock lock(m_eventsLock);
            m_eventsReady.wait(lock, [&] { return m_stopping || !m_eventQueue.empty(); });
            if (m_stopping) {
                return;
            }
            event = std::move(m_eventQueue.front());
            m_eventQueue.pop_front();
        }
        switch (event.type) {
        case Event::Type::Connected:
            m_events.OnConnected();
            break;
        case Event::Type::Disconnected:
            m_events.OnDisconnected(event.value);
            break;
        case Event::Type::HeartBeatWarning:
            m_events.OnHeartBeatWarning(event.value);
            break;
        case Event::Type::Frame:
            m_events.OnFrame(event.frame);
            break;
        }
        if (m_releaseAfterCallback) {
            // The release destroys this object; nothing of it may be touched afterwards.
            std::function<void()> release = std::move(m_releaseAfterCallback);
            m_callbackThread.detach();
            release();
            return;
        }
    }
}

void FrontConnection::NetworkLoop() {
    while (!m_stopping) {
        const std::string address = NextFront();
        if (address.empty()) {
            WaitForStop(m_settings.reconnectMs);
            continue;
        }
        const int reason = RunConnection(address);
        if (m_stopping) {
            break;
        }
        Post({Event::Type::Disconnected, reason, {}});
        WaitForStop(m_settings.reconnectMs);
    }
}

int FrontConnection::RunConnection(const std::string& address) {
    WSAEVENT socketEvent = WSACreateEvent();
    const SOCKET socket = Connect(address, socketEvent);
    int reason = kDisconnectReadFailed;
    if (socket != INVALID_SOCKET) {
        reason = Session(socket, socketEvent);
        {
            std::lock_guard lock(m_sendLock);
            ClearSocketLocked();
        }
        closesocket(socket);
    }
    WSACloseEvent(socketEvent);
    return m_stopping ? 0 : reason;
}

SOCKET FrontConnection::Connect(const std::string& address, WSAEVENT socketEvent) {
    const auto front = FrontAddress::Parse(address);
    if (!front) {
        return INVALID_SOCKET;
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (getaddrinfo(front->host.c_str(), std::to_string(front->port).c_str(), &hints, &found) != 0 || !found) {
        return INVALID_SOCKET;
    }
    const SOCKET s = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (s == INVALID_SOCKET) {
        freeaddrinfo(found);
        return INVALID_SOCKET;
    }
    // Requests and answers are small frames that must not wait for more bytes.
    const BOOL noDelay = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    WSAEventSelect(s, socketEvent, FD_CONNECT);
    const int result = connect(s, found->ai_addr, static_cast<int>(found->ai_addrlen));
    freeaddrinfo(found);
    if (result == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            closesocket(s);
            return INVALID_SOCKET;
        }
        HANDLE handles[] = {socketEvent, m_stopEvent};
        const DWORD woken =
            WSAWaitForMultipleEvents(2, handles, FALSE, static_cast<DWORD>(m_settings.connectTimeoutMs), FALSE);
        WSANETWORKEVENTS events = {};
        if (woken != WSA_WAIT_EVENT_0 || WSAEnumNetworkEvents(s, socketEvent, &events) != 0 ||
            (events.lNetworkEvents & FD_CONNECT) == 0 || events.iErrorCode[FD_CONNECT_BIT] != 0) {
            closesocket(s);
            return INVALID_SOCKET;
        }
    }
    return s;
}

int FrontConnection::Session(SOCKET socket, WSAEVENT socketEvent) {
    if (WSAEventSelect(socket, socketEvent, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        return kDisconnectReadFailed;
    }
    {
        std::lock_guard lock(m_sendLock);
        ClearSocketLocked();
        m_socket = socket;
        wire::FrameWriter hello;
        hello.AppendHello(m_side);
        if (!WriteLocked(hello.Bytes())) {
            return kDisconnectWriteFailed;
        }
    }
    wire::FrameReader reader(m_side, wire::Sender::Front);
    bool handshakeDone = false;
    bool warned = false;
    auto lastReceive = Clock::now();
    while (!m_stopping) {
        int timeout = kNoDeadline;
        {
            const auto now = Clock::now();
            const int quiet = MillisecondsBetween(lastReceive, now);
            timeout = std::min(timeout, Remaining(m_settings.HeartbeatTimeoutMs(), quiet));
            if (handshakeDone && !warned) {
                timeout = std::min(timeout, Remaining(m_settings.HeartbeatWarningMs(), quiet));
            }
            if (handshakeDone) {
                std::lock_guard lock(m_sendLock);
                timeout = std::min(timeout, Remaining(m_settings.heartbeatMs, MillisecondsBetween(m_lastSend, now)));
            }
        }
        HANDLE handles[] = {socketEvent, m_wakeEvent, m_stopEvent};
        const DWORD woken =
            WSAWaitForMultipleEvents(3, handles, FALSE, static_cast<DWORD>(std::max(timeout, 1)), FALSE);
        if (m_stopping) {
            return 0;
        }
        if (woken == WSA_WAIT_EVENT_0) {
            WSANETWORKEVENTS events = {};
            if (WSAEnumNetworkEvents(socket, socketEvent, &events) != 0) {
                return kDisconnectReadFailed;
            }
            if ((events.lNetworkEvents & (FD_READ | FD_CLOSE)) != 0) {
                const bool closing = (events.lNetworkEvents & FD_CLOSE) != 0;
                bool received = false;
                const int reason = ReadAvailable(socket, reader, closing, handshakeDone, received);
                if (received) {
                    lastReceive = Clock::now();
                    warned = false;
                }
                if (reason != 0) {
                    return reason;
                }
                if (closing) {
                    return kDisconnectReadFailed;
                }
            }
        }
        {
            std::lock_guard lock(m_sendLock);
            if (m_writeFailed || !FlushLocked()) {
                return kDisconnectWriteFailed;
            }
            if (handshakeDone && MillisecondsBetween(m_lastSend, Clock::now()) >= m_settings.heartbeatMs) {
                wire::FrameWriter beat;
                beat.AppendHeartbeat();
                if (!WriteLocked(beat.Bytes())) {
                    return kDisconnectHeartbeatSendFailed;
                }
            }
        }
        const int quiet = MillisecondsBetween(lastReceive, Clock::now());
        if (quiet >= m_settings.HeartbeatTimeoutMs()) {
            return kDisconnectHeartbeatTimeout;
        }
        if (handshakeDone && !warned && quiet >= m_settings.HeartbeatWarningMs()) {
            warned = true;
            Post({Event::Type::HeartBeatWarning, quiet / 1000, {}});
        }
    }
    return 0;
}

int FrontConnection::ReadAvailable(SOCKET socket, wire::FrameReader& reader, bool drain, bool& handshakeDone,
                                   bool& received) {
    for (;;) {
        const int count = recv(socket, reinterpret_cast<char*>(m_readBuffer.data()), static_cast<int>(kReadChunk), 0);
        if (count == 0) {
            return kDisconnectReadFailed;
        }
        if (count == SOCKET_ERROR) {
            return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : kDisconnectReadFailed;
        }
        received = true;
        reader.Feed({m_readBuffer.data(), static_cast<std::size_t>(count)});
        for (;;) {
            wire::Frame frame;
            const auto result = reader.Next(frame);
            if (result == wire::FrameReader::Result::NeedMore) {
                break;
            }
            if (result == wire::FrameReader::Result::Bad) {
                return kDisconnectBadFrame;
            }
            if (frame.kind == wire::MessageKind::HelloAck) {
                const wire::HelloPayload hello = wire::ReadHello(frame);
                if (handshakeDone || hello.magic != wire::kMagic || hello.version != wire::kVersion ||
                    hello.side != static_cast<std::uint16_t>(m_side)) {
                    return kDisconnectBadFrame;
                }
                handshakeDone = true;
                {
                    std::lock_guard lock(m_sendLock);
                    m_connected = true;
                }
                Post({Event::Type::Connected, 0, {}});
            } else if (!handshakeDone) {
                return kDisconnectBadFrame;
            } else if (frame.kind != wire::MessageKind::Heartbeat) {
                Post({Event::Type::Frame, 0, std::move(frame)});
            }
        }
        // A short read emptied the socket; FD_READ comes again for anything newer. On a close, read to the end.
        if (!drain && static_cast<std::size_t>(count) < kReadChunk) {
            return 0;
        }
    }
}

int FrontConnection::Send(std::span<const std::uint8_t> frames, bool isRequest) {
    std::lock_guard lock(m_sendLock);
    if (!m_connected || m_writeFailed) {
        return -1;
    }
    if (m_outQueue.size() >= static_cast<std::size_t>(m_settings.maxPending)) {
        return -2;
    }
    if (isRequest) {
        const auto now = Clock::now();
        while (!m_recentRequests.empty() && now - m_recentRequests.front() >= std::chrono::seconds(1)) {
            m_recentRequests.pop_front();
        }
        if (m_recentRequests.size() >= static_cast<std::size_t>(m_settings.maxPerSecond)) {
            return -3;
        }
        m_recentRequests.push_back(now);
    }
    if (!WriteLocked(frames)) {
        // The network thread notices, ends the connection and reports the loss.
        m_writeFailed = true;
        SetEvent(m_wakeEvent);
        return -1;
    }
    return 0;
}

bool FrontConnection::WriteLocked(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return true;
    }
    m_lastSend = Clock::now();
    if (m_outQueue.empty()) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size() - sent, INT_MAX));
            const int count = send(m_socket, reinterpret_cast<const char*>(bytes.data() + sent), chunk, 0);
            if (count == SOCKET_ERROR) {
                if (WSAGetLastError() != WSAEWOULDBLOCK) {
                    return false;
                }
                break;
            }
            sent += static_cast<std::size_t>(count);
        }
        if (sent == bytes.size()) {
            return true;
        }
        bytes = bytes.subspan(sent);
    }
    // FD_WRITE wakes the network thread once the socket takes bytes again.
    m_outQueue.emplace_back(bytes.begin(), bytes.end());
    return true;
}

bool FrontConnection::FlushLocked() {
    while (!m_outQueue.empty()) {
        const std::vector<std::uint8_t>& chunk = m_outQueue.front();
        const int count = send(m_socket, reinterpret_cast<const char*>(chunk.data() + m_outOffset),
                               static_cast<int>(chunk.size() - m_outOffset), 0);
        if (count == SOCKET_ERROR) {
            return WSAGetLastError() == WSAEWOULDBLOCK;
        }
        m_outOffset += static_cast<std::size_t>(count);
        if (m_outOffset == chunk.size()) {
            m_outQueue.pop_front();
            m_outOffset = 0;
        }
    }
    return true;
}

void FrontConnection::ClearSocketLocked() {
    m_socket = INVALID_SOCKET;
    m_connected = false;
    m_writeFailed = false;
    m_outQueue.clear();
    m_outOffset = 0;
}

} // namespace ctp::client
