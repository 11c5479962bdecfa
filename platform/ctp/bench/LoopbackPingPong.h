#pragma once

#include <winsock2.h>

#include <cstddef>
#include <vector>

// The yardstick of the network benchmarks: plain Winsock on loopback, with nothing of the protocol in between.

// A listening socket on 127.0.0.1 with a port of the system's choosing, which goes to port.
SOCKET ListenOnLoopback(unsigned short& port);
void SetNoDelay(SOCKET s);
bool SendAll(SOCKET s, const void* data, std::size_t size);
bool ReceiveAll(SOCKET s, void* data, std::size_t size);

// Round trips of a request of requestSize bytes answered by replySize bytes, in microseconds, after warmup rounds
// that are not kept. Fewer than rounds values when the connection fails.
std::vector<double> MeasureLoopbackPingPong(std::size_t requestSize, std::size_t replySize, int warmup, int rounds);

// The same round trips on several connections at once, each with its own echo thread: the values of all of them.
std::vector<double> MeasureParallelPingPongs(std::size_t requestSize, std::size_t replySize, int warmup, int rounds,
                                             int connections);

// Requests per second of a stream that keeps up to window requests unanswered, count requests on each of connections
// connections at once; 0 when a connection fails. Each side writes all it has in one send and reads all that came in
// one receive, as a client library and a front do: the yardstick of a pipelined order rate.
double MeasurePipelinedRate(std::size_t requestSize, std::size_t replySize, int count, int window, int connections);
