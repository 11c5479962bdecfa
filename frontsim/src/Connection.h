#pragma once

#include "FrameHandler.h"
#include "FrameReader.h"
#include "SessionLink.h"
#include "WireProtocol.h"

#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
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
    virtual int IdleTimeoutMs() const = 0;
};

// One accepted TCP connection with its own thread: the handshake, frame checks, heartbeats, and an outbox that
// sends at once when it can and keeps the rest (or everything, while replies are delayed) for the thread to send.
// A bad frame, a protocol breach, a peer gone quiet or Close() ends it.
class Connection : public SessionLink {
public:
    Connection(SOCKET socket, ctp::wire::Side side, ConnectionPolicy& policy);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The handler must be set before Start.
    void SetHandler(std::unique_ptr<FrameHandler> handler) { m_handler = std::move(handler); }
    FrameHandler* Handler() const { return m_handler.get(); }
    ctp::wire::Side GetSide() const { return m_side; }

    void Start();
    bool Finished() const { return m_finished; }
    void Join();

    void Send(std::span<const std::uint8_t> frames) override;
    void Close() override;

private:
    using Clock = std::chrono::steady_clock;

    struct Chunk {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
    };

    void Run();
    // False when the connection must end: the peer's end, a socket error or a bad frame.
    bool ReadAvailable(ctp::wire::FrameReader& reader, bool& handshakeDone, bool& received);
    bool HandleFrame(const ctp::wire::Frame& frame, bool& handshakeDone);
    // Under m_outLock: sends what is due; false when the socket failed.
    bool FlushLocked(Clock::time_point now);
    int MillisecondsToNextDue(Clock::time_point now);

    SOCKET m_socket;
    const ctp::wire::Side m_side;
    ConnectionPolicy& m_policy;
    std::unique_ptr<FrameHandler> m_handler;
    HANDLE m_socketEvent = nullptr;
    HANDLE m_wakeEvent = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_finished{false};
    std::vector<std::uint8_t> m_readBuffer;

    std::mutex m_outLock;
    std::deque<Chunk> m_out;
    std::size_t m_outOffset = 0;
    std::size_t m_outBytes = 0;
    bool m_writeFailed = false;
    // While the thread works through what one read brought, replies collect here and go out in one send.
    bool m_corked = false;
};

} // namespace frontsim
