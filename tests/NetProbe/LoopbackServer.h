#pragma once

#include <winsock2.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// WinSock for the length of a test.
class WinsockForTest {
public:
    WinsockForTest();
    ~WinsockForTest();
    WinsockForTest(const WinsockForTest&) = delete;
    WinsockForTest& operator=(const WinsockForTest&) = delete;
};

// A listener on a free port of 127.0.0.1 that serves its connections one after the other from a script: each
// connection reads the request up to its blank line, records it, and then gets the next answer, or is reset when
// that answer is kReset (a quarter of a second later, once the peer waits for its answer); an answer made by Delayed
// comes that much later. Once the script is done the connections are only accepted and closed.
class LoopbackServer {
public:
    static const std::string kReset;
    static std::string Delayed(int milliseconds, const std::string& answer);

    explicit LoopbackServer(std::vector<std::string> answers);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return m_port; }
    std::vector<std::string> Requests() const;

private:
    void Serve();

    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::vector<std::string> m_answers;
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// A port of 127.0.0.1 on which nothing listens (it was free a moment ago).
int ClosedLoopbackPort();

// A listener that never accepts: connects to it complete in its backlog.
class QuietListener {
public:
    QuietListener();
    ~QuietListener();
    QuietListener(const QuietListener&) = delete;
    QuietListener& operator=(const QuietListener&) = delete;

    int Port() const { return m_port; }

private:
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
};
