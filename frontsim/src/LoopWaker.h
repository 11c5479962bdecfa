#pragma once

#include <winsock2.h>

namespace frontsim {

// Wakes a thread that waits in WSAPoll from any other thread: a loopback datagram socket that sends to itself, polled
// beside the loop's other sockets.
class LoopWaker {
public:
    LoopWaker();
    ~LoopWaker();
    LoopWaker(const LoopWaker&) = delete;
    LoopWaker& operator=(const LoopWaker&) = delete;

    bool Valid() const { return m_socket != INVALID_SOCKET; }
    SOCKET Socket() const { return m_socket; }
    void Wake();
    // On the loop's thread, once the poll reported the socket readable.
    void Drain();

private:
    SOCKET m_socket = INVALID_SOCKET;
};

} // namespace frontsim
