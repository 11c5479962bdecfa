#include "LoopbackPingPong.h"

#include <ws2tcpip.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

SOCKET ListenOnLoopback(unsigned short& port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(s, 1);
    int length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

void SetNoDelay(SOCKET s) {
    const BOOL on = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

bool SendAll(SOCKET s, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const int sent = send(s, bytes, static_cast<int>(size), 0);
        if (sent <= 0) {
            return false;
        }
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool ReceiveAll(SOCKET s, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const int got = recv(s, bytes, static_cast<int>(size), 0);
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::vector<double> MeasureLoopbackPingPong(std::size_t requestSize, std::size_t replySize, int warmup, int rounds) {
    unsigned short port = 0;
    SOCKET listener = ListenOnLoopback(port);
    std::thread echo([&] {
        SOCKET s = accept(listener, nullptr, nullptr);
        SetNoDelay(s);
        std::vector<std::uint8_t> request(requestSize);
        const std::vector<std::uint8_t> reply(replySize, 1);
        while (ReceiveAll(s, request.data(), request.size()) && SendAll(s, reply.data(), reply.size())) {
        }
        closesocket(s);
    });

    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    SetNoDelay(s);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const std::vector<std::uint8_t> request(requestSize, 2);
    std::vector<std::uint8_t> reply(replySize);
    std::vector<double> micros;
    for (int i = 0; i < warmup + rounds; ++i) {
        const auto sentAt = std::chrono::steady_clock::now();
        if (!SendAll(s, request.data(), request.size()) || !ReceiveAll(s, reply.data(), reply.size())) {
            std::fprintf(stderr, "ping-pong %d failed\n", i);
            break;
        }
        if (i >= warmup) {
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sentAt).count());
        }
    }
    closesocket(s);
    echo.join();
    closesocket(listener);
    return micros;
}
