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
