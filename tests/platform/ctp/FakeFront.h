#pragma once

#include "FrameReader.h"
#include "FrameWriter.h"

#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A loopback front for the client library tests, built on the wire library: it accepts one connection at a time,
// answers the handshake and heartbeats, and hands every other frame to the test's script.
class FakeFront {
public:
    // Called for each request; whatever it appends to reply is sent back at once.
    using Script = std::function<void(const ctp::wire::Frame& request, ctp::wire::FrameWriter& reply)>;
    // Called once per connection in place of the normal HelloAck; answers whether to close right after sending.
    using Greeting = std::function<bool(int connection, ctp::wire::FrameWriter& out)>;
    // Called over and over while the connection lasts: what it appends goes out at once, waiting while the client
    // does not read. Returning false ends it; so does the end of the connection.
    using Stream = std::function<bool(std::vector<std::uint8_t>& out)>;

    explicit FakeFront(ctp::wire::Side side);
    ~FakeFront();

    unsigned short Port() const { return m_port; }
    void SetScript(Script script);
    void SetGreeting(Greeting greeting);
    void SetStream(Stream stream);
    // Silent: answers nothing, heartbeats included, on the current and later connections.
    void SetSilent(bool silent) { m_silent = silent; }
    // Not reading: leaves the client's bytes in the socket.
    void SetReading(bool reading) { m_reading = reading; }
    void DropConnection() { m_dropRequested = true; }

    int Connections() const { return m_connections; }
    std::vector<ctp::wire::Frame> Received();
    // Waits (up to a generous limit) until at least count frames other than handshake and heartbeats arrived.
    bool WaitForFrames(std::size_t count);

private:
    void AcceptLoop();
    void Serve(SOCKET client, int connection);
    bool StreamRunning();
    // One turn of the stream; false when the client is gone.
    bool StreamTurn(SOCKET client);

    ctp::wire::Side m_side;
    SOCKET m_listener = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_reading{true};
    std::atomic<bool> m_dropRequested{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;

    std::mutex m_lock;
    std::condition_variable m_arrived;
    Script m_script;
    Greeting m_greeting;
    Stream m_stream;
    std::vector<ctp::wire::Frame> m_received;
};
