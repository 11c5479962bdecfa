#pragma once

#include "CallbackQueue.h"
#include "ClientSettings.h"
#include "FrameReader.h"
#include "FrontEvents.h"
#include "WireProtocol.h"

#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace ctp::client {

// The connection of one API object to its fronts: a network thread that connects, shakes hands, reads and checks
// frames, keeps the heartbeat and reconnects after a loss; and one callback thread that hands every event to the
// FrontEvents in the order it happened. Each network wake-up reads every frame that has arrived and hands them over
// as one batch (CallbackQueue, which also bounds what waits). A request is written straight from the caller's thread;
// requests that follow close behind a write, and any that the socket cannot take, are queued and go out together
// from the network thread, in one send.
class FrontConnection {
public:
    FrontConnection(wire::Side side, FrontEvents& events, const ClientSettings& settings);
    ~FrontConnection();
    FrontConnection(const FrontConnection&) = delete;
    FrontConnection& operator=(const FrontConnection&) = delete;

    // Fronts are tried in turn, one per attempt.
    void AddFront(std::string address);
    void Start();
    // Ends both threads and closes the socket; called from the callback thread it leaves that thread to
    // ReleaseAfterCallback.
    void Stop();

    bool IsCallbackThread() const { return std::this_thread::get_id() == m_callbackThreadId; }
    // From inside a callback: once the callback returns, the callback thread lets go of itself and runs release,
    // which may destroy this object.
    void ReleaseAfterCallback(std::function<void()> release) { m_releaseAfterCallback = std::move(release); }

    // Sends whole frames. 0 when written or queued, -1 without a connection, -2 when too many sends are queued,
    // -3 when too many requests went out within the last second (only when isRequest).
    int Send(std::span<const std::uint8_t> frames, bool isRequest);

private:
    using Clock = std::chrono::steady_clock;

    // What one connection's reading has got to.
    struct ReadState {
        bool handshakeDone = false;
        // The socket may hold more than was read: its event came, and the reading has not yet found it empty (the
        // bound of the queue may have stopped it).
        bool pending = false;
        // A whole frame arrived in the last read.
        bool framed = false;
    };

    void NetworkLoop();
    void CallbackLoop();
    void Deliver(ConnectionEvent& event);
    bool WaitForStop(int milliseconds);
    std::string NextFront();

    // One connection from connect to loss; answers the disconnect reason, or 0 when stopped.
    int RunConnection(const std::string& address);
    SOCKET Connect(const std::string& address, WSAEVENT socketEvent);
    int Session(SOCKET socket, WSAEVENT socketEvent);
    // Reads what the socket holds while the queue has room and hands the frames over; a disconnect reason or 0.
    int ReadAvailable(SOCKET socket, wire::FrameReader& reader, ReadState& state);
    // Cuts the whole frames out of reader into m_arrived; a disconnect reason or 0.
    int TakeFrames(wire::FrameReader& reader, ReadState& state);
    // Under m_sendLock.
    bool WriteLocked(std::span<const std::uint8_t> bytes);
    void QueueLocked(std::span<const std::uint8_t> bytes);
    bool FlushLocked();
    void ClearSocketLocked();

    const wire::Side m_side;
    FrontEvents& m_events;
    const ClientSettings m_settings;

    std::mutex m_frontsLock;
    std::vector<std::string> m_fronts;
    std::size_t m_nextFront = 0;

    std::atomic<bool> m_stopping{false};
    bool m_started = false;
    HANDLE m_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Wakes the network thread: a write failed, or the queue has room again.
    HANDLE m_wakeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::thread m_networkThread;
    std::thread m_callbackThread;
    std::thread::id m_callbackThreadId;
    std::function<void()> m_releaseAfterCallback;

    CallbackQueue m_queue;
    // The network thread's batch in the making.
    std::vector<ConnectionEvent> m_arrived;

    // Taken by every request on the caller's thread and by the network thread at each wake-up.
    SlimLock m_sendLock;
    SOCKET m_socket = INVALID_SOCKET;
    bool m_connected = false;
    bool m_writeFailed = false;
    // Requests joined into chunks, and how many sends each holds.
    struct OutChunk {
        std::vector<std::uint8_t> bytes;
        int sends = 0;
    };
    std::deque<OutChunk> m_outQueue;
    std::size_t m_outOffset = 0;
    int m_queuedSends = 0;
    Clock::time_point m_lastWrite;
    std::deque<Clock::time_point> m_recentRequests;
    Clock::time_point m_lastSend;
};

} // namespace ctp::client
