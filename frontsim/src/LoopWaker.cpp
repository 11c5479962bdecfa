/*
 * Wakes a polling loop by sending a byte from a UDP socket to itself.
 */
#include "LoopWaker.h"

#include <ws2tcpip.h>

namespace frontsim {

LoopWaker::LoopWaker() {
    m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
    int length = sizeof local;
    u_long nonBlocking = 1;
    // Binding to port 0 lets the system pick a port, getsockname reads it back into local, and
    // connect then aims the socket at itself. Non-blocking mode is needed too: Drain's loop ends
    // only because recv fails on an empty queue instead of waiting.
    if (m_socket == INVALID_SOCKET || bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        connect(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ioctlsocket(m_socket, FIONBIO, &nonBlocking) != 0) {
        if (m_socket != INVALID_SOCKET) {
            closesocket(m_socket);
        }
        m_socket = INVALID_SOCKET;
    }
}

LoopWaker::~LoopWaker() {
    if (m_socket != INVALID_SOCKET) {
        closesocket(m_socket);
    }
}

void LoopWaker::Wake() {
    // A full buffer means wake-ups are already waiting: nothing is lost when this one is not sent.
    const char byte = 1;
    send(m_socket, &byte, 1, 0);
}

void LoopWaker::Drain() {
    char buffer[256];
    while (recv(m_socket, buffer, sizeof buffer, 0) > 0) {
    }
}

} // namespace frontsim
