#include "FrontServer.h"

#include "DaySettlement.h"
#include "MatchingEngine.h"
#include "MdSession.h"
#include "QuoteFrames.h"
#include "TradeSession.h"
#include "TradingCalendar.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstdio>

namespace frontsim {
namespace {

constexpr auto kSavePeriod = std::chrono::seconds(1);

} // namespace

FrontServer::FrontServer(Broker& broker, StateStore* state) : m_broker(broker), m_state(state) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

FrontServer::~FrontServer() {
    Stop();
    WSACleanup();
}

bool FrontServer::Listen(const std::string& address, int port, ctp::wire::Side side, int frontIndex, int& bound,
                         std::string& error) {
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<u_short>(port));
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        error = "not an IPv4 address: " + address;
        return false;
    }
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        error = "cannot create a socket";
        return false;
    }
    // No other program may take over a port this front listens on.
    const BOOL exclusive = TRUE;
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    int length = sizeof local;
    if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 || listen(s, SOMAXCONN) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        closesocket(s);
        error = "cannot listen on " + address + ":" + std::to_string(port) + " (in use?)";
        return false;
    }
    bound = ntohs(local.sin_port);
    m_listeners.push_back({s, side, frontIndex});
    return true;
}

bool FrontServer::Start(std::string& error) {
    const FrontConfig& config = m_broker.Config();
    for (std::size_t i = 0; i < config.tradePorts.size(); ++i) {
        int bound = 0;
        if (!Listen(config.listen, config.tradePorts[i], ctp::wire::Side::Trader, static_cast<int>(i), bound, error)) {
            Stop();
            return false;
        }
        m_tradePorts.push_back(bound);
    }
    for (std::size_t i = 0; i < config.mdPorts.size(); ++i) {
        int bound = 0;
        if (!Listen(config.listen, config.mdPorts[i], ctp::wire::Side::MarketData, static_cast<int>(i), bound, error)) {
            Stop();
            return false;
        }
        m_mdPorts.push_back(bound);
    }
    m_lastSave = std::chrono::steady_clock::now();
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    m_clockThread = std::thread([this] { ClockLoop(); });
    return true;
}

void FrontServer::Stop() {
    m_stopping = true;
    { std::lock_guard lock(m_stopLock); }
    m_stopSignal.notify_all();
    // The clock takes the broker's lock and then the connections' lock; it goes first so that closing connections,
    // which take the broker's lock, cannot meet it.
    if (m_clockThread.joinable()) {
        m_clockThread.join();
    }
    if (m_acceptThread.joinable()) {
        m_acceptThread.join();
    }
    for (Listener& listener : m_listeners) {
        closesocket(listener.socket);
    }
    m_listeners.clear();
    std::vector<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard lock(m_connectionsLock);
        connections.swap(m_connections);
    }
    for (auto& connection : connections) {
        connection->Close();
    }
    connections.clear();
    std::string ignored;
    SaveNow(ignored);
}

void FrontServer::AcceptLoop() {
    while (!m_stopping) {
        fd_set readable;
        FD_ZERO(&readable);
        for (const Listener& listener : m_listeners) {
            FD_SET(listener.socket, &readable);
        }
        timeval wait{0, 100 * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) > 0) {
            for (const Listener& listener : m_listeners) {
                if (FD_ISSET(listener.socket, &readable)) {
                    Accept(listener);
                }
            }
        }
        Reap();
    }
}

void FrontServer::Accept(const Listener& listener) {
    const SOCKET s = accept(listener.socket, nullptr, nullptr);
    if (s == INVALID_SOCKET) {
        return;
    }
    const BOOL noDelay = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    auto connection = std::make_unique<Connection>(s, listener.side, *this);
    const int frontId = listener.frontIndex + 1;
    if (listener.side == ctp::wire::Side::Trader) {
        connection->SetHandler(std::make_unique<TradeSession>(*this, *connection, frontId));
    } else {
        connection->SetHandler(std::make_unique<MdSession>(*this, *connection, frontId));
    }
    connection->Start();
    std::lock_guard lock(m_connectionsLock);
    m_connections.push_back(std::move(connection));
}

void FrontServer::Reap() {
    std::lock_guard lock(m_connectionsLock);
    std::erase_if(m_connections, [](const std::unique_ptr<Connection>& c) { return c->Finished(); });
}

void FrontServer::ClockLoop() {
    const auto interval = std::chrono::milliseconds(m_broker.Config().quoteIntervalMs);
    auto next = std::chrono::steady_clock::now() + interval;
    while (!m_stopping) {
        {
            std::unique_lock lock(m_stopLock);
            m_stopSignal.wait_until(lock, next, [this] { return m_stopping.load(); });
        }
        if (m_stopping) {
            return;
        }
        if (!m_frozen) {
            StepQuotes(1);
        }
        SaveIfDirty();
        next += interval;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) {
            next = now + interval;
        }
    }
}

void FrontServer::StepQuotes(int steps) {
    std::lock_guard lock(m_broker.Mutex());
    for (int i = 0; i < steps; ++i) {
        m_broker.Quotes().Step();
        MatchAndPublishLocked();
    }
}

void FrontServer::MarketChanged() {
    std::lock_guard lock(m_broker.Mutex());
    MatchAndPublishLocked();
}

void FrontServer::MatchAndPublishLocked() {
    Replies fills;
    MatchingEngine(m_broker).MatchResting(fills);
    DeliverPrivate(fills);
    QuoteFrames frames(m_broker.Quotes(), m_broker.TradingDay());
    std::lock_guard lock(m_connectionsLock);
    for (const auto& connection : m_connections) {
        if (connection->GetSide() == ctp::wire::Side::MarketData && !connection->Finished()) {
            static_cast<MdSession*>(connection->Handler())->Publish(frames);
        }
    }
}

void FrontServer::Deliver(SessionLink& requester, const Replies& replies) {
    for (const Replies::Chunk& chunk : replies.Chunks()) {
        if (chunk.toRequester) {
            requester.Send(chunk.frames.Bytes());
        }
    }
    DeliverPrivate(replies);
}

void FrontServer::DeliverPrivate(const Replies& replies) {
    for (const Replies::Chunk& chunk : replies.Chunks()) {
        if (chunk.toRequester) {
            continue;
        }
        const auto found = m_investorSessions.find(chunk.investorId);
        if (found != m_investorSessions.end()) {
            for (SessionLink* session : found->second) {
                session->Send(chunk.frames.Bytes());
            }
        }
    }
}

void FrontServer::JoinInvestor(SessionLink& session, const std::string& investorId) {
    m_investorSessions[investorId].push_back(&session);
}

void FrontServer::LeaveInvestor(SessionLink& session, const std::string& investorId) {
    const auto found = m_investorSessions.find(investorId);
    if (found == m_investorSessions.end()) {
        return;
    }
    std::erase(found->second, &session);
    if (found->second.empty()) {
        m_investorSessions.erase(found);
    }
}

int FrontServer::TakeLoginRefusal() {
    std::lock_guard lock(m_refusalLock);
    if (m_refusals == 0) {
        return 0;
    }
    --m_refusals;
    return m_refusalError;
}

void FrontServer::RefuseLogins(int count, int errorId) {
    std::lock_guard lock(m_refusalLock);
    m_refusals = count;
    m_refusalError = errorId;
}

int FrontServer::Drop(DropTarget target, const std::string& investorId) {
    int dropped = 0;
    if (!investorId.empty()) {
        std::lock_guard lock(m_broker.Mutex());
        const auto found = m_investorSessions.find(investorId);
        if (found != m_investorSessions.end()) {
            for (SessionLink* session : found->second) {
                session->Close();
                ++dropped;
            }
        }
        return dropped;
    }
    std::lock_guard lock(m_connectionsLock);
    for (const auto& connection : m_connections) {
        const bool trade = connection->GetSide() == ctp::wire::Side::Trader;
        if (!connection->Finished() && (target == DropTarget::All || (target == DropTarget::Trade) == trade)) {
            connection->Close();
            ++dropped;
        }
    }
    return dropped;
}

bool FrontServer::RollDay(const std::string& day, std::string& error) {
    {
        std::lock_guard lock(m_broker.Mutex());
        const std::string next = day.empty() ? TradingCalendar::NextTradingDay(m_broker.TradingDay()) : day;
        if (!TradingCalendar::IsDate(next) || next <= m_broker.TradingDay()) {
            error = "the next trading day must be a date after " + m_broker.TradingDay();
            return false;
        }
        DaySettlement(m_broker).Roll(next);
    }
    Drop(DropTarget::All, {});
    return SaveNow(error);
}

bool FrontServer::SaveNow(std::string& error) {
    if (!m_state) {
        return true;
    }
    std::lock_guard saving(m_saveLock);
    std::string text;
    {
        std::lock_guard lock(m_broker.Mutex());
        m_broker.TakeDirty();
        text = StateStore::Serialize(m_broker);
    }
    m_lastSave = std::chrono::steady_clock::now();
    return m_state->Write(text, error);
}

void FrontServer::SaveIfDirty() {
    if (!m_state || std::chrono::steady_clock::now() - m_lastSave < kSavePeriod) {
        return;
    }
    std::lock_guard saving(m_saveLock);
    std::string text;
    {
        std::lock_guard lock(m_broker.Mutex());
        if (!m_broker.TakeDirty()) {
            return;
        }
        text = StateStore::Serialize(m_broker);
    }
    m_lastSave = std::chrono::steady_clock::now();
    std::string error;
    if (!m_state->Write(text, error)) {
        std::fprintf(stderr, "frontsim: %s\n", error.c_str());
    }
}

std::string FrontServer::Status() {
    int trade = 0;
    int md = 0;
    {
        std::lock_guard lock(m_connectionsLock);
        for (const auto& connection : m_connections) {
            if (!connection->Finished()) {
                ++(connection->GetSide() == ctp::wire::Side::Trader ? trade : md);
            }
        }
    }
    std::lock_guard lock(m_broker.Mutex());
    std::string investors;
    for (const auto& [investorId, sessions] : m_investorSessions) {
        investors += (investors.empty() ? "" : ",") + investorId;
    }
    return "day=" + m_broker.TradingDay() + " trade_connections=" + std::to_string(trade) +
           " md_connections=" + std::to_string(md) + " logged_in=" + (investors.empty() ? "-" : investors) +
           " delay_ms=" + std::to_string(m_delayMs.load()) + " stalled=" + (m_stalled ? "1" : "0") +
           " ignored=" + std::to_string(m_ignored.load()) + " quotes_frozen=" + (m_frozen ? "1" : "0") +
           " bank=" + (m_broker.BankEnabled() ? "1" : "0");
}

} // namespace frontsim
