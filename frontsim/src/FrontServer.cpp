/*
 * Runs the simulated fronts: it binds the ports, gives each connection a trading or market-data
 * session, and moves the market on a clock thread. Sessions hand their replies to Deliver, while
 * quote steps go through MatchAndPublishLocked; both record changes in the journal before frames
 * go out, and drop the sessions concerned when that fails. The broker's mutex guards the broker,
 * the map of logged-in sessions and the save time. Start comes first, and Stop ends the threads in
 * a fixed order before the last save.
 */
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
#include <set>

namespace frontsim {
namespace {

// The least time between two saves made by the clock. RollDay, SaveNow and Stop do not wait for
// it.
constexpr auto kSavePeriod = std::chrono::seconds(1);

} // namespace

FrontServer::FrontServer(Broker& broker, StateStore* state) : m_broker(broker), m_state(state) {
    m_broker.KeepStateIn(state);
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

// Stop comes first because its last save still needs the state store, and its loops still need
// Winsock.
FrontServer::~FrontServer() {
    Stop();
    m_broker.KeepStateIn(nullptr);
    WSACleanup();
}

// Opens one port and starts its loop. Only dotted IPv4 addresses pass inet_pton, so a host name
// such as "localhost" is refused.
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
    // getsockname overwrites local with the address really bound. With port 0 that is the only way
    // to learn which port the system picked.
    int length = sizeof local;
    if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 || listen(s, SOMAXCONN) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        closesocket(s);
        error = "cannot listen on " + address + ":" + std::to_string(port) + " (in use?)";
        return false;
    }
    bound = ntohs(local.sin_port);
    const bool trade = side == ctp::wire::Side::Trader;
    // Counted from 1 within each side, so the first trading port and the first market-data port
    // both get 1.
    const int frontId = frontIndex + 1;
    // The handler's type follows the side of the port. MatchAndPublishLocked relies on this when
    // it casts handlers to MdSession.
    auto makeHandler = [this, trade, frontId](Connection& connection) -> std::unique_ptr<FrameHandler> {
        if (trade) {
            return std::make_unique<TradeSession>(*this, connection, frontId);
        }
        return std::make_unique<MdSession>(*this, connection, frontId);
    };
    const std::string name =
        std::string(trade ? "trading" : "market-data") + " front " + address + ":" + std::to_string(bound);
    // The loop joins m_loops before it starts, so when its start fails the Stop called by Start
    // still reaches it.
    m_loops.push_back(
        std::make_unique<PortLoop>(s, side, name, m_broker.Config().maxConnections, *this, std::move(makeHandler)));
    return m_loops.back()->Start(error);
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
    // Started last: the clock thread walks m_loops without a lock, so the list must be complete by
    // now.
    m_clockThread = std::thread([this] { ClockLoop(); });
    return true;
}

// A second call, such as the destructor's, does no work and repeats the first result. The stop
// flags are not reset, so a front that has stopped, or failed to start, cannot be started again.
bool FrontServer::Stop() {
    if (m_stopped) {
        return m_finalSaveOk;
    }
    m_stopped = true;
    // The flag is set before m_stopLock is taken and released. The clock thread has then either
    // seen the flag or is already waiting, so the signal cannot fall between its check and its
    // sleep and get lost.
    m_stopping = true;
    { std::lock_guard lock(m_stopLock); }
    m_stopSignal.notify_all();
    if (m_clockThread.joinable()) {
        m_clockThread.join();
    }
    // The logins being checked are answered first: their sessions wait on their loops for it.
    m_passwords.Stop();
    for (auto& loop : m_loops) {
        loop->Stop();
    }
    // The clock thread was joined above, so nothing of it walks the list any more. Saving after
    // the loops have stopped takes in the last changes their sessions made.
    m_loops.clear();
    std::string error;
    m_finalSaveOk = SaveNow(error);
    if (!m_finalSaveOk) {
        std::fprintf(stderr, "frontsim: %s\n", error.c_str());
    }
    return m_finalSaveOk;
}

void FrontServer::ForEachConnection(ctp::wire::Side side, const std::function<void(Connection&)>& fn) {
    for (const auto& loop : m_loops) {
        if (loop->GetSide() == side) {
            loop->ForEach(fn);
        }
    }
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
        // Freezing stops only the quotes; saving goes on.
        if (!m_frozen) {
            StepQuotes(1);
        }
        SaveIfDirty();
        // Adding to the due time, not to the present, keeps the pace even. After a long step the
        // missed ticks are skipped: with an interval of 500 ms, a tick due at 1000 that ends at
        // 1700 would give 1500, so the next is set to 2200.
        next += interval;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) {
            next = now + interval;
        }
    }
}

void FrontServer::StepQuotes(int steps) {
    for (int i = 0; i < steps; ++i) {
        {
            std::lock_guard lock(m_broker.Mutex());
            m_broker.Quotes().Step();
            MatchAndPublishLocked();
        }
        // Releasing a mutex does not by itself hand it to a waiting thread; this gives the others
        // a chance before the next step locks it again.
        std::this_thread::yield();
    }
}

void FrontServer::MarketChanged() {
    std::lock_guard lock(m_broker.Mutex());
    MatchAndPublishLocked();
}

// Needs the broker's lock. Fills are flushed to the journal here before they are sent, and go to
// no one if that fails. The quotes are published either way, with one QuoteFrames shared by all
// market-data connections.
void FrontServer::MatchAndPublishLocked() {
    Replies fills;
    MatchingEngine(m_broker).MatchResting(fills);
    if (MakeDurable()) {
        SendPrivate(fills);
    } else {
        Withhold(nullptr, fills);
    }
    QuoteFrames frames(m_broker.Quotes(), m_broker.TradingDay());
    ForEachConnection(ctp::wire::Side::MarketData,
                      [&](Connection& connection) { static_cast<MdSession*>(connection.Handler())->Publish(frames); });
}

bool FrontServer::RecordChanges() {
    // Without a state store there is nothing to keep, which counts as success here and in
    // FlushJournal.
    std::string error;
    if (!m_state || m_state->Record(m_broker, error)) {
        return true;
    }
    std::fprintf(stderr, "frontsim: %s\n", error.c_str());
    return false;
}

bool FrontServer::MakeDurable() {
    return RecordChanges() && FlushJournal();
}

bool FrontServer::FlushJournal() {
    std::string error;
    if (!m_state || m_state->Flush(error)) {
        return true;
    }
    std::fprintf(stderr, "frontsim: %s\n", error.c_str());
    return false;
}

// The journal is flushed by the connections, before the first of these frames leaves: one flush for all that the
// connection answers from one read.
void FrontServer::Deliver(SessionLink& requester, const Replies& replies) {
    // Recording comes before the first frame, so a failure leaves neither the requester nor the
    // private flow with part of the replies.
    if (!RecordChanges()) {
        Withhold(&requester, replies);
        return;
    }
    // The requester's own answers go first, then the streamed rest, then the private flow, which
    // reaches the requester too when it is logged in as that investor.
    for (const Replies::Chunk& chunk : replies.Chunks()) {
        if (chunk.toRequester) {
            requester.Send(chunk.frames.Bytes());
        }
    }
    if (replies.StreamedRest()) {
        requester.Stream(replies.StreamedRest());
    }
    SendPrivate(replies);
}

void FrontServer::SendPrivate(const Replies& replies) {
    for (const Replies::Chunk& chunk : replies.Chunks()) {
        if (chunk.toRequester) {
            continue;
        }
        const auto found = m_investorSessions.find(chunk.investorId);
        // Frames for an investor with no session logged in are not held here for a later login.
        if (found != m_investorSessions.end()) {
            for (SessionLink* session : found->second) {
                session->Send(chunk.frames.Bytes());
            }
        }
    }
}

void FrontServer::Withhold(SessionLink* requester, const Replies& replies) {
    // A set, since the requester is usually also in an investor's list and must be abandoned once.
    std::set<SessionLink*> told;
    if (requester) {
        told.insert(requester);
    }
    for (const auto& [investorId, sessions] : m_investorSessions) {
        const bool named = std::any_of(replies.Chunks().begin(), replies.Chunks().end(), [&](const auto& chunk) {
            return !chunk.toRequester && chunk.investorId == investorId;
        });
        // Takes all sessions of an investor that a private chunk names, or that the requester is
        // logged in as. If a requester of A causes a fill for B, the sessions of both go. A null
        // requester matches no list.
        if (named || std::find(sessions.begin(), sessions.end(), requester) != sessions.end()) {
            told.insert(sessions.begin(), sessions.end());
        }
    }
    for (SessionLink* session : told) {
        session->Abandon();
    }
}

// The map holds plain pointers and owns no session, so a session must leave before it is
// destroyed.
void FrontServer::JoinInvestor(SessionLink& session, const std::string& investorId) {
    m_investorSessions[investorId].push_back(&session);
}

void FrontServer::LeaveInvestor(SessionLink& session, const std::string& investorId) {
    const auto found = m_investorSessions.find(investorId);
    if (found == m_investorSessions.end()) {
        return;
    }
    std::erase(found->second, &session);
    // Empty lists are removed so that Status names only investors with a session.
    if (found->second.empty()) {
        m_investorSessions.erase(found);
    }
}

// Uses its own lock, not the broker's. After RefuseLogins(2, 7) the next two calls answer 7 and
// the third 0.
int FrontServer::TakeLoginRefusal() {
    std::lock_guard lock(m_refusalLock);
    if (m_refusals == 0) {
        return 0;
    }
    --m_refusals;
    return m_refusalError;
}

// Replaces what is left of an earlier request; a count of 0 cancels it.
void FrontServer::RefuseLogins(int count, int errorId) {
    std::lock_guard lock(m_refusalLock);
    m_refusals = count;
    m_refusalError = errorId;
}

void FrontServer::RejectOrders(int count) {
    std::lock_guard lock(m_broker.Mutex());
    m_broker.RejectNextOrders(count);
}

int FrontServer::Drop(DropTarget target, const std::string& investorId) {
    int dropped = 0;
    // With an investor given, target plays no part.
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
    for (const auto& loop : m_loops) {
        const bool trade = loop->GetSide() == ctp::wire::Side::Trader;
        // Trade matches trading loops as true == true, and Md matches the others as false ==
        // false.
        if (target == DropTarget::All || (target == DropTarget::Trade) == trade) {
            loop->ForEach([&](Connection& connection) {
                connection.Close();
                ++dropped;
            });
        }
    }
    return dropped;
}

bool FrontServer::RollDay(const std::string& day, std::string& error) {
    bool saved = true;
    {
        std::lock_guard lock(m_broker.Mutex());
        const std::string next = day.empty() ? TradingCalendar::NextTradingDay(m_broker.TradingDay()) : day;
        // The days are compared as text, which relies on a fixed-width form with the year first.
        if (!TradingCalendar::IsDate(next) || next <= m_broker.TradingDay()) {
            error = "the next trading day must be a date after " + m_broker.TradingDay();
            return false;
        }
        DaySettlement(m_broker).Roll(next);
        // The new day is saved whole before anyone can change it: the journal holds no roll.
        saved = SaveLocked(error);
    }
    // Connections on both sides are closed even when the save failed. The roll is not undone then;
    // the result tells only of the save.
    Drop(DropTarget::All, {});
    return saved;
}

bool FrontServer::SaveLocked(std::string& error) {
    if (!m_state) {
        return true;
    }
    // The mark and the time are set before the outcome is known. After a failed save the clock
    // finds the need through Kept(), and waits kSavePeriod before it tries again.
    m_broker.TakeDirty();
    m_lastSave = std::chrono::steady_clock::now();
    return m_state->Save(m_broker, error);
}

bool FrontServer::SaveNow(std::string& error) {
    std::lock_guard lock(m_broker.Mutex());
    return SaveLocked(error);
}

void FrontServer::SaveIfDirty() {
    std::lock_guard lock(m_broker.Mutex());
    if (!m_state || std::chrono::steady_clock::now() - m_lastSave < kSavePeriod || !m_state->SaveDue()) {
        return;
    }
    // A journal as large as the state is folded whatever filled it: a login changes only the numbers handed out,
    // which leaves the broker clean. A state that is not kept is saved again until it is: the front takes no change
    // meanwhile.
    if (m_state->Kept() && !m_broker.TakeDirty() && !m_state->JournalHoldsEntries()) {
        return;
    }
    std::string error;
    if (!SaveLocked(error)) {
        std::fprintf(stderr, "frontsim: %s\n", error.c_str());
    }
}

std::string FrontServer::Status() {
    // Connections are counted before the broker's lock is taken, so these counts and the investors
    // below may be from slightly different moments.
    int trade = 0;
    int md = 0;
    int refused = 0;
    for (const auto& loop : m_loops) {
        loop->ForEach([&](Connection&) { ++(loop->GetSide() == ctp::wire::Side::Trader ? trade : md); });
        refused += loop->Refused();
    }
    std::lock_guard lock(m_broker.Mutex());
    std::string investors;
    for (const auto& [investorId, sessions] : m_investorSessions) {
        investors += (investors.empty() ? "" : ",") + investorId;
    }
    // One line of key=value pairs split by spaces. The "-" keeps logged_in from being blank when
    // no one is logged in.
    return "day=" + m_broker.TradingDay() + " trade_connections=" + std::to_string(trade) +
           " md_connections=" + std::to_string(md) + " logged_in=" + (investors.empty() ? "-" : investors) +
           " delay_ms=" + std::to_string(m_delayMs.load()) + " stalled=" + (m_stalled ? "1" : "0") +
           " ignored=" + std::to_string(m_ignored.load()) + " quotes_frozen=" + (m_frozen ? "1" : "0") +
           " bank=" + (m_broker.BankEnabled() ? "1" : "0") + " refused=" + std::to_string(refused) + " state=" +
           (!m_state          ? "off"
            : m_state->Kept() ? "ok"
                              : "failed");
}

} // namespace frontsim
