#pragma once

#include "FrameHandler.h"
#include "FrameReader.h"
#include "FrameWriter.h"
#include "LoopWaker.h"
#include "SessionLink.h"
#include "WireProtocol.h"

#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace frontsim {

// What a connection asks of the server while it runs.
class ConnectionPolicy {
public:
    virtual ~ConnectionPolicy() = default;
    virtual int ReplyDelayMs() const = 0;
    // A stalled front reads requests and heartbeats but answers nothing; it counts what it let fall.
    virtual bool Stalled() const = 0;
    virtual void CountIgnored() = 0;
    // No whole frame for this long ends a connection.
    virtual int IdleTimeoutMs() const = 0;
    // A frame begun must be whole within this time, so that a trickle of bytes cannot hold a connection.
    virtual int FrameTimeoutMs() const = 0;
    // Puts on the disk every change that answers may tell of; false when that failed and nothing may be told.
    virtual bool FlushJournal() = 0;
};

// One accepted TCP connection, served by the loop of its port: the handshake, frame checks, heartbeats, and an outbox
// that sends at once when it can and keeps the rest (or everything, while replies are delayed) for the loop to send.
// A bad frame, a protocol breach, a peer gone quiet, a peer that does not read what it is sent, or Close() ends it.
class Connection : public SessionLink {
public:
    using Clock = std::chrono::steady_clock;

    // The socket is non-blocking; waker wakes the loop of its port.
    Connection(SOCKET socket, ctp::wire::Side side, ConnectionPolicy& policy, LoopWaker& waker);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The handler must be set before the loop serves the connection.
    void SetHandler(std::unique_ptr<FrameHandler> handler) { m_handler = std::move(handler); }
    FrameHandler* Handler() const { return m_handler.get(); }
    ctp::wire::Side GetSide() const { return m_side; }

    // The loop's side, on the loop's thread only.
    SOCKET Socket() const { return m_socket; }
    // The poll events the loop waits for.
    short Interest();
    // True when the loop must serve it now although the poll reported nothing.
    bool NeedsAttention(Clock::time_point now);
    // When the loop must look at it again at the latest: a delayed reply or a time-out.
    Clock::time_point NextWake();
    // Reads, answers and sends; false when the connection must end.
    bool Serve(short events, Clock::time_point now);
    // The handler learns the connection is gone, what is queued is tried once, the socket is shut. Called once.
    void Finish();
    bool Finished() const { return m_finished; }
    // A connection whose request is being worked on elsewhere cannot end before the answer.
    bool Busy() const { return m_paused; }
    // What a full port may drop for a newcomer: a connection that has not said hello, or one that has not logged in
    // within grace of its start. Loop's thread.
    bool SaidNothing() const { return !m_handshakeDone && !m_paused; }
    bool NotLoggedInWithin(Clock::time_point now, std::chrono::milliseconds grace) const;

    // SessionLink, from any thread.
    void Send(std::span<const std::uint8_t> frames) override;
    void Stream(std::shared_ptr<AnswerSource> source) override;
    void Close() override;
    void Abandon() override;
    void Pause() override { m_paused = true; }
    void Resume() override;

private:
    struct Chunk {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
    };

    // False when the connection must end: the peer's end, a socket error or a bad frame.
    bool ReadAvailable(Clock::time_point now);
    // Hands the whole frames read so far to the handler, until it pauses; false on a bad frame.
    bool Dispatch(Clock::time_point now);
    // Around one turn of reading: replies collect in the outbox; Uncork flushes the journal, then sends them.
    void Cork();
    bool Uncork();
    bool HandleFrame(const ctp::wire::Frame& frame);
    bool TimedOut(Clock::time_point now) const;
    // Makes pages of the streamed answers while the outbox is low; false when the connection must end.
    bool Pump(Clock::time_point now);
    // Under m_outLock: a streamed answer waits for room in the outbox.
    bool WantsPageLocked() const;
    // Under m_outLock: sends what is due; false when the socket failed.
    bool FlushLocked(Clock::time_point now);
    // Under m_outLock, before frames of a trading connection go out: the journal on the disk. When it cannot be, what
    // waits is dropped with the connection rather than told.
    bool MakeDurableLocked();
    // Under m_outLock: nothing more goes out, and the loop ends the connection.
    void DropUntoldLocked();
    // Under m_outLock: the memory of a chunk that went out is kept for the next one.
    void KeepSpare(std::vector<std::uint8_t>& bytes);
    void Attend();

    SOCKET m_socket;
    const ctp::wire::Side m_side;
    ConnectionPolicy& m_policy;
    LoopWaker& m_waker;
    std::unique_ptr<FrameHandler> m_handler;
    ctp::wire::FrameReader m_reader;
    bool m_handshakeDone = false;
    const Clock::time_point m_since;
    Clock::time_point m_lastFrame;
    Clock::time_point m_partialSince;
    bool m_partial = false;
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_attention{false};
    std::atomic<bool> m_finished{false};

    std::mutex m_outLock;
    std::deque<Chunk> m_out;
    std::vector<std::uint8_t> m_spare;
    std::size_t m_outOffset = 0;
    std::size_t m_outBytes = 0;
    bool m_writeFailed = false;
    // Answers streamed as the peer takes them, in order; while one is left the session's requests wait unread.
    // Pages are made on the loop's thread only.
    std::deque<std::shared_ptr<AnswerSource>> m_streams;
    std::atomic<bool> m_streaming{false};
    // Bytes the socket has taken; while an answer streams, its progress is the peer's sign of life.
    std::size_t m_sentBytes = 0;
    std::size_t m_sentSeen = 0;
    ctp::wire::FrameWriter m_page;
    // While the loop works through what one turn of reads brought, replies collect here and go out in one send, after
    // one flush of the journal for all the changes they tell of.
    bool m_corked = false;
};

} // namespace frontsim
