#pragma once

#include "Frame.h"
#include "SlimLock.h"
#include "WireProtocol.h"

#include <winsock2.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace ctp::client {

// Something the network thread saw, for the callback thread to report.
struct ConnectionEvent {
    enum class Type { Connected, Disconnected, HeartBeatWarning, Frame } type = Type::Connected;
    int value = 0;
    wire::Frame frame;
};

// The events between the network thread and the callback thread, handed over in batches: the network thread adds
// all it read in one go with one wake-up at most, and the callback thread takes everything waiting at once. It is
// bounded, so that a front faster than the callbacks cannot eat the memory. At the bound a trader connection stops
// reading until the callbacks have taken what waits: nothing is ever dropped. A market-data connection goes on
// reading and keeps only the newest quote of each instrument that is still waiting; only beyond twice the bound
// (more instruments waiting than the bound) does it stop reading too.
class CallbackQueue {
public:
    // roomEvent (a Win32 event) is set when the network thread, told there was no room, may read again.
    CallbackQueue(wire::Side side, std::size_t bound, HANDLE roomEvent);
    CallbackQueue(const CallbackQueue&) = delete;
    CallbackQueue& operator=(const CallbackQueue&) = delete;

    // Network thread: moves the events in, in order, and leaves events empty.
    void Push(std::vector<ConnectionEvent>& events);
    void Push(ConnectionEvent event);
    // Network thread: whether it may read more now. When not, roomEvent is set once there is.
    bool HasRoom();

    // Callback thread: waits for events and swaps them all into batch (emptied first); false once closed.
    bool Take(std::vector<ConnectionEvent>& batch);
    void Close();

private:
    // Under m_lock.
    void Add(ConnectionEvent& event);
    bool ReplaceWaitingQuote(ConnectionEvent& event);
    void IndexWaitingQuotes();
    void WakeTaker();
    bool RoomLocked() const;

    const wire::Side m_side;
    const std::size_t m_bound;
    const HANDLE m_roomEvent;

    SlimLock m_lock;
    SlimCondition m_ready;
    std::vector<ConnectionEvent> m_waiting;
    // Once the bound is reached: where the waiting quote of each instrument is in m_waiting.
    std::unordered_map<std::string, std::size_t> m_quoteAt;
    bool m_quotesIndexed = false;
    bool m_takerWaiting = false;
    bool m_readerWaiting = false;
    bool m_closed = false;
};

} // namespace ctp::client
