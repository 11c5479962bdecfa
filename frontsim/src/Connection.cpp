#include "Connection.h"

#include "FrameWriter.h"

#include <algorithm>
#include <climits>

namespace frontsim {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Reads per turn, so that one busy peer cannot keep the loop from the others.
constexpr int kReadsPerTurn = 4;
// A peer that lets this much pile up is not reading; it is dropped rather than allowed to eat the front's memory.
constexpr std::size_t kMaxQueuedBytes = 8 * 1024 * 1024;
// The largest sent chunk that is kept for the next: a busy session's turns need no fresh memory (which costs a page
// fault a page under Wine), an idle one holds little.
constexpr std::size_t kMaxSpareBytes = 4 * 1024 * 1024;
// A streamed answer makes its next page once the outbox holds less than this, a page at a time, and a few pages a
// turn, so that one large answer neither fills the memory nor keeps the loop from the other connections.
constexpr std::size_t kStreamLowWater = 256 * 1024;
constexpr std::size_t kPageBytes = 64 * 1024;
constexpr int kPagesPerTurn = 8;

} // namespace

Connection::Connection(SOCKET socket, ctp::wire::Side side, ConnectionPolicy& policy, LoopWaker& waker)
    : m_socket(socket), m_side(side), m_policy(policy), m_waker(waker), m_reader(side, ctp::wire::Sender::Client),
      m_since(Clock::now()), m_lastFrame(m_since) {}

Connection::~Connection() {
    closesocket(m_socket);
}

bool Connection::NotLoggedInWithin(Clock::time_point now, std::chrono::milliseconds grace) const {
    return !m_paused && !m_handler->LoggedIn() && now - m_since >= grace;
}

void Connection::Attend() {
    m_attention = true;
    m_waker.Wake();
}

void Connection::Close() {
    m_closing = true;
    Attend();
}

void Connection::Abandon() {
    std::lock_guard lock(m_outLock);
    m_closing = true;
    DropUntoldLocked();
}

void Connection::Resume() {
    // Once the pause is over the loop may end the connection and free it: nothing of it is touched after that.
    LoopWaker& waker = m_waker;
    m_attention = true;
    m_paused = false;
    waker.Wake();
}

void Connection::Send(std::span<const std::uint8_t> frames) {
    if (frames.empty()) {
        return;
    }
    const int delay = m_policy.ReplyDelayMs();
    const auto now = Clock::now();
    std::lock_guard lock(m_outLock);
    if (m_closing || m_writeFailed || (!m_corked && !MakeDurableLocked())) {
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
                    Attend();
                    return;
                }
                break;
            }
            sent += static_cast<std::size_t>(count);
        }
        m_sentBytes += sent;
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
        m_out.push_back({due, std::move(m_spare)});
        m_spare = {};
        m_out.back().bytes.assign(frames.begin(), frames.end());
    }
    m_outBytes += frames.size();
    if (m_outBytes > kMaxQueuedBytes) {
        m_writeFailed = true;
    }
    // A corked outbox is flushed by the loop as soon as the read it works through is done.
    if (!m_corked || m_writeFailed) {
        Attend();
    }
}

void Connection::Stream(std::shared_ptr<AnswerSource> source) {
    std::lock_guard lock(m_outLock);
    if (m_closing || m_writeFailed) {
        return;
    }
    m_streams.push_back(std::move(source));
    m_streaming = true;
    Attend();
}

bool Connection::WantsPageLocked() const {
    return !m_streams.empty() && !m_writeFailed && m_outBytes < kStreamLowWater;
}

bool Connection::Pump(Clock::time_point now) {
    for (int page = 0; page < kPagesPerTurn; ++page) {
        AnswerSource* source = nullptr;
        {
            std::lock_guard lock(m_outLock);
            if (!WantsPageLocked()) {
                return !m_writeFailed;
            }
            source = m_streams.front().get();
        }
        m_page.Clear();
        const bool whole = source->Produce(m_page, kPageBytes);
        Send(m_page.Bytes());
        if (whole) {
            std::lock_guard lock(m_outLock);
            m_streams.pop_front();
            if (m_streams.empty()) {
                // The requests that waited are read again, and a frame begun before has its time from now.
                m_streaming = false;
                m_partialSince = now;
                Attend();
            }
        }
    }
    // More pages are due: the loop comes back once it has looked at the others.
    Attend();
    return true;
}

bool Connection::MakeDurableLocked() {
    if (m_side != ctp::wire::Side::Trader || m_policy.FlushJournal()) {
        return true;
    }
    DropUntoldLocked();
    return false;
}

void Connection::DropUntoldLocked() {
    m_writeFailed = true;
    m_out.clear();
    m_outBytes = 0;
    m_outOffset = 0;
    Attend();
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
        m_sentBytes += static_cast<std::size_t>(count);
        if (m_outOffset == chunk.bytes.size()) {
            m_outBytes -= chunk.bytes.size();
            KeepSpare(chunk.bytes);
            m_out.pop_front();
            m_outOffset = 0;
        }
    }
    return true;
}

void Connection::KeepSpare(std::vector<std::uint8_t>& bytes) {
    if (bytes.capacity() > m_spare.capacity() && bytes.capacity() <= kMaxSpareBytes) {
        m_spare.swap(bytes);
        m_spare.clear();
    }
}

short Connection::Interest() {
    short events = 0;
    if (!m_paused && !m_closing && !m_streaming) {
        events |= POLLRDNORM;
    }
    std::lock_guard lock(m_outLock);
    if (!m_out.empty() && m_out.front().due <= Clock::now()) {
        events |= POLLWRNORM;
    }
    return events;
}

bool Connection::TimedOut(Clock::time_point now) const {
    if (m_paused) {
        return false;
    }
    return now - m_lastFrame >= std::chrono::milliseconds(m_policy.IdleTimeoutMs()) ||
           (m_partial && !m_streaming && now - m_partialSince >= std::chrono::milliseconds(m_policy.FrameTimeoutMs()));
}

Connection::Clock::time_point Connection::NextWake() {
    const auto now = Clock::now();
    auto wake = Clock::time_point::max();
    if (!m_paused) {
        wake = m_lastFrame + std::chrono::milliseconds(m_policy.IdleTimeoutMs());
        if (m_partial && !m_streaming) {
            wake = std::min(wake, m_partialSince + std::chrono::milliseconds(m_policy.FrameTimeoutMs()));
        }
    }
    std::lock_guard lock(m_outLock);
    // A chunk due already waits for the socket to take it, not for the clock.
    if (!m_out.empty() && m_out.front().due > now) {
        wake = std::min(wake, m_out.front().due);
    }
    return wake;
}

bool Connection::NeedsAttention(Clock::time_point now) {
    if (m_attention.exchange(false) || TimedOut(now)) {
        return true;
    }
    std::lock_guard lock(m_outLock);
    return (!m_out.empty() && m_out.front().due <= now) || WantsPageLocked();
}

bool Connection::HandleFrame(const ctp::wire::Frame& frame) {
    using ctp::wire::MessageKind;
    if (frame.kind == MessageKind::Hello) {
        const ctp::wire::HelloPayload hello = ctp::wire::ReadHello(frame);
        if (m_handshakeDone || hello.magic != ctp::wire::kMagic || hello.version != ctp::wire::kVersion ||
            hello.side != static_cast<std::uint16_t>(m_side)) {
            return false;
        }
        m_handshakeDone = true;
        ctp::wire::FrameWriter ack;
        ack.AppendHelloAck(m_side);
        Send(ack.Bytes());
        return true;
    }
    if (!m_handshakeDone) {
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

void Connection::Cork() {
    std::lock_guard lock(m_outLock);
    m_corked = true;
}

bool Connection::Uncork() {
    std::lock_guard lock(m_outLock);
    m_corked = false;
    return MakeDurableLocked() && FlushLocked(Clock::now());
}

bool Connection::Dispatch(Clock::time_point now) {
    bool good = true;
    bool completed = false;
    bool needMore = false;
    // An abandoned connection reads nothing more: what it asked would be answered to no one.
    while (good && !m_paused && !m_streaming && !m_closing) {
        ctp::wire::Frame frame;
        const auto result = m_reader.Next(frame);
        if (result == ctp::wire::FrameReader::Result::NeedMore) {
            needMore = true;
            break;
        }
        good = result != ctp::wire::FrameReader::Result::Bad && HandleFrame(frame);
        completed = completed || good;
    }
    if (completed) {
        m_lastFrame = now;
        m_partial = false;
    }
    // The time limit of a frame runs from the read that began it.
    if (needMore && m_reader.Buffered() > 0 && !m_partial) {
        m_partial = true;
        m_partialSince = now;
    } else if (needMore && m_reader.Buffered() == 0) {
        m_partial = false;
    }
    return good;
}

bool Connection::ReadAvailable(Clock::time_point now) {
    std::uint8_t buffer[kReadChunk];
    for (int round = 0; round < kReadsPerTurn && !m_paused && !m_streaming; ++round) {
        const int count = recv(m_socket, reinterpret_cast<char*>(buffer), static_cast<int>(kReadChunk), 0);
        if (count == 0) {
            return false;
        }
        if (count == SOCKET_ERROR) {
            return WSAGetLastError() == WSAEWOULDBLOCK;
        }
        m_reader.Feed({buffer, static_cast<std::size_t>(count)});
        if (!Dispatch(now)) {
            return false;
        }
        // A short read emptied the socket; the poll tells of anything newer.
        if (static_cast<std::size_t>(count) < kReadChunk) {
            return true;
        }
    }
    return true;
}

bool Connection::Serve(short events, Clock::time_point now) {
    if (m_closing) {
        return false;
    }
    if (!m_paused) {
        // Frames read before a pause are still waiting; then the socket. What the turn answers waits in the corked
        // outbox and leaves after one flush of the journal, also when a bad frame ends the turn.
        Cork();
        const bool good = (m_reader.Buffered() == 0 || Dispatch(now)) &&
                          ((events & (POLLRDNORM | POLLHUP | POLLERR | POLLNVAL)) == 0 || ReadAvailable(now));
        if (!Uncork() || !good) {
            return false;
        }
    }
    {
        std::lock_guard lock(m_outLock);
        if (m_streaming && m_sentBytes != m_sentSeen) {
            m_lastFrame = now;
        }
        m_sentSeen = m_sentBytes;
    }
    if (TimedOut(now) || !Pump(now)) {
        return false;
    }
    std::lock_guard lock(m_outLock);
    return !m_writeFailed && FlushLocked(Clock::now());
}

void Connection::Finish() {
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
