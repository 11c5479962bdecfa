#pragma once

#include <winsock2.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace frontsim {

class FrontServer;

// Text commands for tests and for a person at the console: one command per line, one answer line ("ok ..." or
// "error ...") per command, from standard input and from a loopback control port. README.md lists the commands.
class ControlChannel {
public:
    ControlChannel(FrontServer& server, std::function<void()> onQuit);
    ~ControlChannel();
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    std::string Execute(const std::string& line);

    // Port 0 takes a free one; Port() answers the one bound.
    bool StartPort(const std::string& address, int port, std::string& error);
    int Port() const { return m_port; }
    void StartStdin();
    void Stop();

private:
    std::string Book(const std::string& line);
    void PortLoop();
    void Serve(SOCKET client);

    FrontServer& m_server;
    std::function<void()> m_onQuit;
    std::mutex m_executeLock;
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_portThread;
    std::thread m_stdinThread;
};

} // namespace frontsim
