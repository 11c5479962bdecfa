#pragma once

#include <winsock2.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace frontsim {

class FrontServer;

// Text commands for tests and for a person at the console: one command per line, one answer line ("ok ..." or
// "error ...") per command, from standard input and from a loopback control port. README.md lists the commands. The
// port serves every client on its own: one that sends half a line, or reads no answer, holds up nobody else.
class ControlChannel {
public:
    // onQuit gets the exit code the program ends with: 0, or 1 when the state could not be saved.
    ControlChannel(FrontServer& server, std::function<void(int)> onQuit);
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
    struct Client {
        SOCKET socket = INVALID_SOCKET;
        std::string in;
        std::string out;
        // After a line too long to be a command: the rest of it is let fall.
        bool skipping = false;
        // The client closed its sending side: it is answered, then the connection ends.
        bool doneSending = false;
    };

    std::string Book(const std::string& line);
    // Execute, then the end of the program once "quit" has been answered.
    void AfterAnswer();
    void PortLoop();
    void WakePortLoop() const;
    void AcceptClients();
    // False when the client is to go: a socket error, or answers it does not read. Its end of sending is not: what
    // it asked is answered first.
    bool ReadFrom(Client& client);
    bool WriteTo(Client& client);
    // Whether the loop is done with the client once its answers are written.
    static bool Finished(const Client& client) { return client.doneSending && client.out.empty(); }
    // Answers every whole line; false once the client has left too much unread.
    bool TakeLines(Client& client);

    FrontServer& m_server;
    std::function<void(int)> m_onQuit;
    std::atomic<int> m_quitCode{-1};
    std::mutex m_executeLock;
    SOCKET m_listener = INVALID_SOCKET;
    sockaddr_in m_address = {};
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_portThread;
    std::thread m_stdinThread;
    // On the port's thread only.
    std::vector<Client> m_clients;
};

} // namespace frontsim
