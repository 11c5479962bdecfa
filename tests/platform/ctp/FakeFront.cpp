/*
 * Plays the server end of the wire protocol on a loopback port, one client at a time. The
 * constructor starts a thread that accepts a connection and serves it until it ends, taking turns
 * between sending stream data and reading frames. It answers Hello and heartbeats itself, and
 * records other frames before passing them to the script. Hooks and recorded frames are shared
 * with the test thread under m_lock.
 */
#include "FakeFront.h"

#include <chrono>

namespace {

bool SendAll(SOCKET s, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // send may take only part of the data, so the rest is tried again. It can block while the
        // peer is not reading.
        const int sent = send(s, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
        if (sent <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return true;
}

bool Readable(SOCKET s, long microseconds) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval timeout = {0, microseconds};
    return select(0, &set, nullptr, nullptr, &timeout) > 0;
}

} // namespace

FakeFront::FakeFront(ctp::wire::Side side) : m_side(side) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_listener, 4);
    // The port was left at 0, so the system chose a free one; getsockname tells which.
    int length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { AcceptLoop(); });
}

FakeFront::~FakeFront() {
    m_stopping = true;
    // The thread still uses the listener, so it is joined before the socket is closed.
    m_thread.join();
    closesocket(m_listener);
    WSACleanup();
}

void FakeFront::SetScript(Script script) {
    std::lock_guard lock(m_lock);
    m_script = std::move(script);
}

void FakeFront::SetGreeting(Greeting greeting) {
    std::lock_guard lock(m_lock);
    m_greeting = std::move(greeting);
}

void FakeFront::SetStream(Stream stream) {
    std::lock_guard lock(m_lock);
    m_stream = std::move(stream);
}

std::vector<ctp::wire::Frame> FakeFront::Received() {
    std::lock_guard lock(m_lock);
    return m_received;
}

bool FakeFront::WaitForFrames(std::size_t count) {
    std::unique_lock lock(m_lock);
    return m_arrived.wait_for(lock, std::chrono::seconds(20), [&] { return m_received.size() >= count; });
}

void FakeFront::AcceptLoop() {
    while (!m_stopping) {
        if (!Readable(m_listener, 20000)) {
            continue;
        }
        const SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) {
            continue;
        }
        const int connection = m_connections++;
        // A drop asked for on the previous connection must not end this one.
        m_dropRequested = false;
        Serve(client, connection);
        closesocket(client);
        // A stream belongs to one connection; the next starts without it.
        SetStream(nullptr);
    }
}

void FakeFront::Serve(SOCKET client, int connection) {
    const BOOL noDelay = TRUE;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    ctp::wire::FrameReader reader(m_side, ctp::wire::Sender::Client);
    std::vector<std::uint8_t> buffer(64 * 1024);
    while (!m_stopping && !m_dropRequested) {
        if (!StreamTurn(client)) {
            return;
        }
        // Waits up to 5 ms for input, or not at all while a stream has data to send.
        if (!m_reading || !Readable(client, StreamRunning() ? 0 : 5000)) {
            if (!m_reading) {
                Sleep(5);
            }
            continue;
        }
        const int got = recv(client, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
        if (got <= 0) {
            return;
        }
        reader.Feed({buffer.data(), static_cast<std::size_t>(got)});
        ctp::wire::FrameWriter reply;
        ctp::wire::Frame frame;
        bool closeAfterReply = false;
        while (reader.Next(frame) == ctp::wire::FrameReader::Result::Frame) {
            // Silent mode discards even Hello, unanswered and unrecorded.
            if (m_silent) {
                continue;
            }
            if (frame.kind == ctp::wire::MessageKind::Hello) {
                std::lock_guard lock(m_lock);
                if (m_greeting) {
                    closeAfterReply = m_greeting(connection, reply);
                } else {
                    reply.AppendHelloAck(m_side);
                }
                continue;
            }
            if (frame.kind == ctp::wire::MessageKind::Heartbeat) {
                reply.AppendHeartbeat();
                continue;
            }
            // The script runs with the lock held, so other threads calling Received wait until it
            // returns.
            std::lock_guard lock(m_lock);
            m_received.push_back(frame);
            if (m_script) {
                m_script(frame, reply);
            }
            m_arrived.notify_all();
        }
        // After a bad frame the collected replies are not sent.
        if (reader.IsBad() || !SendAll(client, reply.Bytes()) || closeAfterReply) {
            return;
        }
    }
}

bool FakeFront::StreamRunning() {
    std::lock_guard lock(m_lock);
    return static_cast<bool>(m_stream);
}

bool FakeFront::StreamTurn(SOCKET client) {
    std::vector<std::uint8_t> out;
    {
        std::lock_guard lock(m_lock);
        if (m_stream && !m_stream(out)) {
            // Only the hook is dropped; bytes from its final turn are still sent below.
            m_stream = nullptr;
        }
    }
    // Sent outside the lock, so a blocked send does not hold up the test thread's calls.
    return SendAll(client, out);
}
