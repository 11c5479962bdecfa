/*
 * Measures plain Winsock over loopback, as the yardstick for other code. Each measurement opens
 * its own listener, starts an echo thread on it and connects to it, then either sends one request
 * at a time and times each round, or streams requests within a window and derives a rate. The two
 * sides agree on fixed message sizes beforehand, so no header is needed and byte counts alone tell
 * where a message ends. Closing the client socket is what ends the echo thread, so it has to come
 * before the join.
 */
#include "LoopbackPingPong.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

SOCKET ListenOnLoopback(unsigned short& port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, which lets the system choose a free one; getsockname below finds
    // out which.
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(s, 1);
    int length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

void SetNoDelay(SOCKET s) {
    const BOOL on = TRUE;
    // Turns off Nagle's algorithm, which could hold back a small message until earlier data is
    // acknowledged and so distort the times.
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

bool SendAll(SOCKET s, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // send may take fewer bytes than offered, so the loop moves on by what was taken. A size
        // of 0 succeeds without a call.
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
        // TCP keeps no message borders, so one message may arrive in several pieces. A result of 0
        // means the peer closed, which counts as failure even halfway through a message.
        const int got = recv(s, bytes, static_cast<int>(size), 0);
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

namespace {

// Answers every request of requestSize bytes with replySize bytes until the peer closes.
void Echo(SOCKET listener, std::size_t requestSize, std::size_t replySize) {
    SOCKET s = accept(listener, nullptr, nullptr);
    SetNoDelay(s);
    std::vector<std::uint8_t> request(requestSize);
    const std::vector<std::uint8_t> reply(replySize, 1);
    // All the work is in the condition; the loop ends when either direction fails.
    while (ReceiveAll(s, request.data(), request.size()) && SendAll(s, reply.data(), reply.size())) {
    }
    closesocket(s);
}

SOCKET ConnectToLoopback(unsigned short port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    SetNoDelay(s);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return s;
}

// Answers each whole request of requestSize bytes with replySize bytes, all that one read brought in one send, until
// the peer closes: the least a front of a stream can do.
void EchoInBatches(SOCKET listener, std::size_t requestSize, std::size_t replySize) {
    SOCKET s = accept(listener, nullptr, nullptr);
    SetNoDelay(s);
    std::vector<char> buffer(256 * 1024);
    std::vector<std::uint8_t> replies;
    std::size_t partial = 0;
    for (;;) {
        const int got = recv(s, buffer.data(), static_cast<int>(buffer.size()), 0);
        if (got <= 0) {
            break;
        }
        partial += static_cast<std::size_t>(got);
        // Answers the whole requests and carries the rest over: with requests of 100 bytes, 250
        // pending bytes give two replies and leave 50 for the next read. When no request is
        // complete, replies is empty and SendAll returns true at once.
        replies.assign(partial / requestSize * replySize, 1);
        partial %= requestSize;
        if (!SendAll(s, replies.data(), replies.size())) {
            break;
        }
    }
    closesocket(s);
}

// Sends count requests with at most window unanswered, all that the window allows in one send, while another thread
// reads the replies; false when the connection failed.
bool StreamRequests(SOCKET s, std::size_t requestSize, std::size_t replySize, int count, int window) {
    std::atomic<int> answered{0};
    std::atomic<bool> failed{false};
    std::thread reader([&] {
        std::vector<char> buffer(256 * 1024);
        std::size_t bytes = 0;
        const std::size_t total = replySize * static_cast<std::size_t>(count);
        while (bytes < total) {
            const int got = recv(s, buffer.data(), static_cast<int>(buffer.size()), 0);
            if (got <= 0) {
                failed = true;
                return;
            }
            bytes += static_cast<std::size_t>(got);
            // Replies are counted by bytes received, rounded down, so one that is only partly in
            // doesn't open the window yet.
            answered.store(static_cast<int>(bytes / replySize), std::memory_order_release);
        }
    });
    // Holds a full window of requests, the most that one send below can ask for.
    const std::vector<std::uint8_t> requests(requestSize * static_cast<std::size_t>(window), 2);
    for (int sent = 0; sent < count && !failed;) {
        // Room is the window less what is unanswered, capped by what is left to send: with a
        // window of 64, 100 sent and 60 answered, 40 are open and 24 more may go.
        const int room = std::min(window - (sent - answered.load(std::memory_order_acquire)), count - sent);
        if (room <= 0) {
            std::this_thread::yield();
            continue;
        }
        if (!SendAll(s, requests.data(), requestSize * static_cast<std::size_t>(room))) {
            failed = true;
            // Wakes the reader, which may be blocked in recv for replies that won't come; without
            // it the join below could hang.
            shutdown(s, SD_BOTH);
        }
        sent += room;
    }
    reader.join();
    return !failed;
}

} // namespace

std::vector<double> MeasureLoopbackPingPong(std::size_t requestSize, std::size_t replySize, int warmup, int rounds) {
    unsigned short port = 0;
    SOCKET listener = ListenOnLoopback(port);
    std::thread echo(Echo, listener, requestSize, replySize);
    SOCKET s = ConnectToLoopback(port);
    const std::vector<std::uint8_t> request(requestSize, 2);
    std::vector<std::uint8_t> reply(replySize);
    std::vector<double> micros;
    for (int i = 0; i < warmup + rounds; ++i) {
        const auto sentAt = std::chrono::steady_clock::now();
        if (!SendAll(s, request.data(), request.size()) || !ReceiveAll(s, reply.data(), reply.size())) {
            std::fprintf(stderr, "ping-pong %d failed\n", i);
            // The rounds timed so far are still returned, so the result may be shorter than
            // rounds, or empty.
            break;
        }
        if (i >= warmup) {
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sentAt).count());
        }
    }
    // Closing first makes ReceiveAll in Echo fail, which ends the thread that the next line waits
    // for.
    closesocket(s);
    echo.join();
    closesocket(listener);
    return micros;
}

std::vector<double> MeasureParallelPingPongs(std::size_t requestSize, std::size_t replySize, int warmup, int rounds,
                                             int connections) {
    // Sized before any thread starts and never resized, because each thread writes its result
    // through a reference to its own element.
    std::vector<std::vector<double>> each(static_cast<std::size_t>(connections));
    std::vector<std::thread> threads;
    for (auto& values : each) {
        threads.emplace_back([&] { values = MeasureLoopbackPingPong(requestSize, replySize, warmup, rounds); });
    }
    std::vector<double> micros;
    for (std::size_t i = 0; i < threads.size(); ++i) {
        // An element is read only after its thread has been joined, so the vectors need no lock.
        threads[i].join();
        micros.insert(micros.end(), each[i].begin(), each[i].end());
    }
    return micros;
}

double MeasurePipelinedRate(std::size_t requestSize, std::size_t replySize, int count, int window, int connections) {
    std::vector<SOCKET> listeners;
    std::vector<std::thread> echoes;
    std::vector<SOCKET> sockets;
    for (int i = 0; i < connections; ++i) {
        unsigned short port = 0;
        listeners.push_back(ListenOnLoopback(port));
        echoes.emplace_back(EchoInBatches, listeners.back(), requestSize, replySize);
        // All connections are made before the clock starts, so setting them up isn't part of the
        // rate.
        sockets.push_back(ConnectToLoopback(port));
    }
    std::atomic<bool> ok{true};
    std::vector<std::thread> streams;
    const auto start = std::chrono::steady_clock::now();
    for (SOCKET s : sockets) {
        // The socket is captured by value because the loop variable is gone by the time the thread
        // may read it.
        streams.emplace_back([&, s] {
            if (!StreamRequests(s, requestSize, replySize, count, window)) {
                ok = false;
            }
        });
    }
    for (std::thread& stream : streams) {
        stream.join();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        closesocket(sockets[i]);
        echoes[i].join();
        closesocket(listeners[i]);
    }
    // Requests per second over all connections: 1000 requests on each of 4 connections in 0.5
    // seconds give 8000. One failed stream makes the whole result 0.
    return ok ? static_cast<double>(count) * connections / seconds : 0;
}
