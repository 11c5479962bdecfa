#pragma once

#include "Connection.h"
#include "LoopWaker.h"

#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace frontsim {

// One listening port and every connection accepted on it, served by one thread that waits in WSAPoll: idle
// connections cost a socket and a little memory, not a thread. At the port's cap a connection that has not said hello,
// or has not logged in within its time, gives its place to a newcomer; without one the newcomer is closed at once. Both
// are counted.
class PortLoop {
public:
    using MakeHandler = std::function<std::unique_ptr<FrameHandler>(Connection&)>;

    // Takes the listening socket; name says which front it is in messages.
    PortLoop(SOCKET listener, ctp::wire::Side side, std::string name, int maxConnections, ConnectionPolicy& policy,
             MakeHandler makeHandler);
    ~PortLoop();
    PortLoop(const PortLoop&) = delete;
    PortLoop& operator=(const PortLoop&) = delete;

    bool Start(std::string& error);
    // Ends every connection and the thread.
    void Stop();

    ctp::wire::Side GetSide() const { return m_side; }
    // Under the loop's lock: fn for every connection that has not ended.
    void ForEach(const std::function<void(Connection&)>& fn);
    int Refused() const { return m_refused; }

private:
    using Clock = Connection::Clock;

    void Run();
    void AcceptAll(Clock::time_point now);
    // A full port drops a connection that holds a place without using it, if it has one; false when it has none.
    bool MakeRoom(Clock::time_point now);
    // One pass over the connections the poll or the clock points at; the ended ones are taken out.
    void ServeAll(const std::vector<WSAPOLLFD>& polled, const std::vector<Connection*>& order, Clock::time_point now);
    int PollTimeout(Clock::time_point now);
    void Remove(const std::vector<Connection*>& ended);

    SOCKET m_listener;
    const ctp::wire::Side m_side;
    const std::string m_name;
    const int m_maxConnections;
    ConnectionPolicy& m_policy;
    MakeHandler m_makeHandler;
    LoopWaker m_waker;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_refused{0};
    Clock::time_point m_lastRefusalNote;

    // Written on the loop's thread only, under m_lock; the loop reads it without the lock.
    std::mutex m_lock;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

} // namespace frontsim
