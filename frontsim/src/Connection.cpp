#include "Connection.h"

#include "FrameReader.h"
#include "FrameWriter.h"

#include <algorithm>
#include <climits>

namespace frontsim {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// A peer that lets this much pile up is not reading; it is dropped rather than allowed to eat the front's memory.
constexpr std::size_t kMaxQueuedBytes = 64 * 1024 * 1024;
// The socket's event may fold a close into the read before it; a quiet connection looks again this often.
constexpr int kCloseCheckMs = 1000;

} // namespace

Connection::Connection(SOCKET socket, ctp::wire::Side side, ConnectionPolicy& policy)
    : m_socket(socket), m_side(side), m_policy(policy) {
    // Auto-reset: the wait itself rearms it, and a recv rearms the socket's FD_READ, so no call is spent on
    // WSAEnumNetworkEvents per request.
    m_socketEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_wakeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_readBuffer.resize(kReadChunk);
    WSAEventSelect(m_socket, m_socketEvent, FD_READ | FD_WRITE | FD_CLOSE);
}

Connection::~Connection() {
    Close();
    Join();
    closesocket(m_socket);
    CloseHandle(m_socketEvent);
    CloseHandle(m_wakeEvent);
}

void Connection::Start() {
    m_thread = std::thread([this] { Run(); });
}

void Connection::Join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void Connection::Close() {
    m_closing = true;
    SetEvent(m_wakeEvent);
}

void Connection::Send(std::span<const std::uint8_t> frames) {
    if (frames.empty()) {
        return;
    }
    const int delay = m_policy.ReplyDelayMs();
    const auto now = Clock::now();
    std::lock_guard lock(m_outLock);
    if (m_closing || m_writeFailed) {
        return;
    }
    if (delay == 0 && m_out.empty() && !m_corked) {
        std::size_t sent = 0;
        while (sent < frames.size()) {
            const int chunk = static_cast<int>(std::min<std::size_t>(frames.size() - sent, INT_MAX));
            const int count = send(m_socket, reinterpret_cast<const char*>(frames.data() + sent), chunk, 0);
            if (count == SOCKET_ERROR) {
                if (WSAGetLastError() != WSAEWOULDBLOCK) {
                    m_writeFailed = true;
                    SetEvent(m_wakeEvent);
                    return;
                }
                break;
            }
            sent += static_cast<std::size_t>(count);
        }
        frames = frames.subspan(sent);
        if (frames.empty()) {
            return;
        }
    }
    const auto due = now + std::chrono::milliseconds(delay);
    // Frames due at once join the last waiting chunk, so that a burst leaves in few sends.
    if (delay == 0 && !m_out.empty() && m_out.back().due <= now) {
        m_out.back().bytes.insert(m_out.back().bytes.end(), frames.begin(), frames.end());
    } else {
        m_out.push_back({due, {frames.begin(), frames.end()}});
    }
    m_outBytes += frames.size();
    if (m_outBytes > kMaxQueuedBytes) {
        m_writeFailed = true;
    }
    // A corked outbox is flushed by its own thread as soon as the read it works through is done.
    if (!m_corked || m_writeFailed) {
        SetEvent(m_wakeEvent);
    }
}

bool Connection::FlushLocked(Clock::time_point now) {
    while (!m_out.empty() && m_out.front().due <= now) {
        Chunk& chunk = m_out.front();
        const int count = send(m_socket, reinterpret_cast<const char*>(chunk.bytes.data() + m_outOffset),
                               static_cast<int>(chunk.bytes.size() - m_outOffset), 0);
        if (count == SOCKET_ERROR) {
            return WSAGetLastError() == WSAEWOULDBLOCK;
        }
        m_outOffset += static_cast<std::size_t>(count);
        if (m_outOffset == chunk.bytes.size()) {
            m_outBytes -= chunk.bytes.size();
            m_out.pop_front();
            m_outOffset = 0;
        }
    }
    return true;
}

int Connection::MillisecondsToNextDue(Clock::time_point now) {
    std::lock_guard lock(m_outLock);
    if (m_out.empty()) {
        return INT_MAX;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_out.front().due - now).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, INT_MAX));
}

bool Connection::HandleFrame(const ctp::wire::Frame& frame, bool& handshakeDone) {
    using ctp::wire::MessageKind;
    if (frame.kind == MessageKind::Hello) {
        const ctp::wire::HelloPayload hello = ctp::wire::ReadHello(frame);
        if (handshakeDone || hello.magic != ctp::wire::kMagic || hello.version != ctp::wire::kVersion ||
            hello.side != static_cast<std::uint16_t>(m_side)) {
            return false;
        }
        handshakeDone = true;
        ctp::wire::FrameWriter ack;
        ack.AppendHelloAck(m_side);
        Send(ack.Bytes());
        return true;
    }
    if (!handshakeDone) {
        return false;
    }
    if (m_policy.Stalled()) {
        m_policy.CountIgnored();
        return true;
    }
    if (frame.kind == MessageKind::Heartbeat) {
        ctp::wire::FrameWriter beat;
        beat.AppendHeartbeat();
        Send(beat.Bytes());
    } else if (frame.kind == MessageKind::TopicResume) {
        m_handler->OnTopicResume(ctp::wire::ReadTopicResume(frame));
    } else {
        m_handler->OnFrame(frame);
    }
    return true;
}

bool Connection::ReadAvailable(ctp::wire::FrameReader& reader, bool& handshakeDone, bool& received) {
    for (;;) {
        const int count = recv(m_socket, reinterpret_cast<char*>(m_readBuffer.data()), static_cast<int>(kReadChunk), 0);
        if (count == 0) {
            return false;
        }
        if (count == SOCKET_ERROR) {
            return WSAGetLastError() == WSAEWOULDBLOCK;
        }
        received = true;
        reader.Feed({m_readBuffer.data(), static_cast<std::size_t>(count)});
        {
            std::lock_guard lock(m_outLock);
            m_corked = true;
        }
        bool good = true;
        while (good) {
            ctp::wire::Frame frame;
            const auto result = reader.Next(frame);
            if (result == ctp::wire::FrameReader::Result::NeedMore) {
                break;
            }
            good = result != ctp::wire::FrameReader::Result::Bad && HandleFrame(frame, handshakeDone);
        }
        std::lock_guard lock(m_outLock);
        m_corked = false;
        if (!good || !FlushLocked(Clock::now())) {
            return false;
        }
        // A short read emptied the socket; FD_READ or FD_CLOSE comes again for anything newer.
        if (static_cast<std::size_t>(count) < kReadChunk) {
            return true;
        }
    }
}

void Connection::Run() {
    ctp::wire::FrameReader reader(m_side, ctp::wire::Sender::Client);
    bool handshakeDone = false;
    auto lastReceive = Clock::now();
    while (!m_closing) {
        const auto now = Clock::now();
        const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastReceive).count();
        if (quiet >= m_policy.IdleTimeoutMs()) {
            break;
        }
        const int timeout =
            std::min({MillisecondsToNextDue(now), static_cast<int>(m_policy.IdleTimeoutMs() - quiet), kCloseCheckMs});
        HANDLE handles[] = {m_socketEvent, m_wakeEvent};
        const DWORD woken =
            WSAWaitForMultipleEvents(2, handles, FALSE, static_cast<DWORD>(std::max(timeout, 1)), FALSE);
        if (woken == WSA_WAIT_EVENT_0 || woken == WSA_WAIT_TIMEOUT) {
            bool received = false;
            if (!ReadAvailable(reader, handshakeDone, received)) {
                break;
            }
            if (received) {
                lastReceive = Clock::now();
            }
        }
        std::lock_guard lock(m_outLock);
        if (m_writeFailed || !FlushLocked(Clock::now())) {
            break;
        }
    }
    m_handler->OnClosed();
    {
        std::lock_guard lock(m_outLock);
        m_closing = true;
        FlushLocked(Clock::now());
    }
    shutdown(m_socket, SD_BOTH);
    m_finished = true;
}

} // namespace frontsim
