#include "PortLoop.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstdio>

namespace frontsim {
namespace {

// The loop looks at the clock at least this often, whatever its connections wait for.
constexpr int kLongestPollMs = 1000;
constexpr auto kRefusalNotePeriod = std::chrono::seconds(1);

} // namespace

PortLoop::PortLoop(SOCKET listener, ctp::wire::Side side, std::string name, int maxConnections,
                   ConnectionPolicy& policy, MakeHandler makeHandler)
    : m_listener(listener), m_side(side), m_name(std::move(name)), m_maxConnections(maxConnections), m_policy(policy),
      m_makeHandler(std::move(makeHandler)) {}

PortLoop::~PortLoop() {
    Stop();
    if (m_listener != INVALID_SOCKET) {
        closesocket(m_listener);
    }
}

bool PortLoop::Start(std::string& error) {
    u_long nonBlocking = 1;
    if (!m_waker.Valid() || ioctlsocket(m_listener, FIONBIO, &nonBlocking) != 0) {
        error = "cannot set up the loop of " + m_name;
        return false;
    }
    m_thread = std::thread([this] { Run(); });
    return true;
}

void PortLoop::Stop() {
    m_stopping = true;
    m_waker.Wake();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void PortLoop::ForEach(const std::function<void(Connection&)>& fn) {
    std::lock_guard lock(m_lock);
    for (const auto& connection : m_connections) {
        if (!connection->Finished()) {
            fn(*connection);
        }
    }
}

void PortLoop::AcceptAll(Clock::time_point now) {
    for (;;) {
        const SOCKET s = accept(m_listener, nullptr, nullptr);
        if (s == INVALID_SOCKET) {
            return;
        }
        if (static_cast<int>(m_connections.size()) >= m_maxConnections && !MakeRoom(now)) {
            // A full front turns a newcomer away at once, as a broker's front at its session limit does.
            closesocket(s);
            ++m_refused;
            if (now - m_lastRefusalNote >= kRefusalNotePeriod) {
                m_lastRefusalNote = now;
                std::fprintf(stderr, "frontsim: %s is full (%d connections): a new connection was refused\n",
                             m_name.c_str(), m_maxConnections);
            }
            continue;
        }
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        const BOOL noDelay = TRUE;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
        auto connection = std::make_unique<Connection>(s, m_side, m_policy, m_waker);
        connection->SetHandler(m_makeHandler(*connection));
        std::lock_guard lock(m_lock);
        m_connections.push_back(std::move(connection));
    }
}

bool PortLoop::MakeRoom(Clock::time_point now) {
    // Those that said nothing go first, the oldest of them: a flood's connections are older than a newcomer's, so a
    // client that came among them has its time to say hello. Then those that did not log in within their time.
    const auto grace = std::chrono::milliseconds(m_policy.FrameTimeoutMs());
    auto victim = std::find_if(m_connections.begin(), m_connections.end(),
                               [](const auto& connection) { return connection->SaidNothing(); });
    if (victim == m_connections.end()) {
        victim = std::find_if(m_connections.begin(), m_connections.end(),
                              [&](const auto& connection) { return connection->NotLoggedInWithin(now, grace); });
    }
    if (victim == m_connections.end()) {
        return false;
    }
    (*victim)->Finish();
    ++m_refused;
    Remove({victim->get()});
    return true;
}

int PortLoop::PollTimeout(Clock::time_point now) {
    auto wake = now + std::chrono::milliseconds(kLongestPollMs);
    for (const auto& connection : m_connections) {
        wake = std::min(wake, connection->NextWake());
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
    // Rounded up, so that a deadline is past when the poll returns.
    return static_cast<int>(std::clamp<long long>(wait + 1, 0, kLongestPollMs));
}

void PortLoop::ServeAll(const std::vector<WSAPOLLFD>& polled, const std::vector<Connection*>& order,
                        Clock::time_point now) {
    std::vector<Connection*> ended;
    std::size_t next = 0;
    // Connections accepted in this pass are not in order: they come after every polled one.
    for (const auto& owned : m_connections) {
        Connection& connection = *owned;
        short events = 0;
        if (next < order.size() && order[next] == &connection) {
            events = polled[2 + next].revents;
            ++next;
        }
        if (events == 0 && !connection.NeedsAttention(now)) {
            continue;
        }
        if (!connection.Serve(events, now) && !connection.Busy()) {
            connection.Finish();
            ended.push_back(&connection);
        }
    }
    Remove(ended);
}

void PortLoop::Remove(const std::vector<Connection*>& ended) {
    if (ended.empty()) {
        return;
    }
    std::vector<std::unique_ptr<Connection>> gone;
    {
        std::lock_guard lock(m_lock);
        for (auto& connection : m_connections) {
            if (std::find(ended.begin(), ended.end(), connection.get()) != ended.end()) {
                gone.push_back(std::move(connection));
            }
        }
        std::erase(m_connections, nullptr);
    }
}

void PortLoop::Run() {
    std::vector<WSAPOLLFD> polled;
    std::vector<Connection*> order;
    while (!m_stopping) {
        polled.assign({{m_listener, POLLRDNORM, 0}, {m_waker.Socket(), POLLRDNORM, 0}});
        order.clear();
        for (const auto& connection : m_connections) {
            // A paused connection is left out: a peer gone meanwhile would make the poll report it over and over.
            if (const short interest = connection->Interest()) {
                polled.push_back({connection->Socket(), interest, 0});
                order.push_back(connection.get());
            }
        }
        const int timeout = PollTimeout(Clock::now());
        if (WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), timeout) == SOCKET_ERROR) {
            // Out of resources for the moment: the loop must not spin on it.
            Sleep(10);
        }
        const auto now = Clock::now();
        if (polled[1].revents != 0) {
            m_waker.Drain();
        }
        ServeAll(polled, order, now);
        if (polled[0].revents != 0) {
            AcceptAll(now);
        }
    }
    for (const auto& connection : m_connections) {
        connection->Finish();
    }
    std::lock_guard lock(m_lock);
    m_connections.clear();
}

} // namespace frontsim
