#pragma once

#include "Broker.h"
#include "Connection.h"
#include "FrontHost.h"
#include "StateStore.h"

#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace frontsim {

// The fronts on the network: listening sockets for every trading and market-data port, the connections, the quote
// clock that walks the market and publishes it, the state file, and the faults a test can ask for.
class FrontServer : public FrontHost, public ConnectionPolicy {
public:
    enum class DropTarget { All, Trade, Md };

    // state may be null: nothing is saved.
    FrontServer(Broker& broker, StateStore* state);
    ~FrontServer() override;
    FrontServer(const FrontServer&) = delete;
    FrontServer& operator=(const FrontServer&) = delete;

    // Binds every port (a configured 0 takes a free one) and starts the threads.
    bool Start(std::string& error);
    void Stop();

    const std::vector<int>& TradePorts() const { return m_tradePorts; }
    const std::vector<int>& MdPorts() const { return m_mdPorts; }

    // Closes connections; investorId narrows it to that investor's trading sessions. Answers how many.
    int Drop(DropTarget target, const std::string& investorId);
    void RefuseLogins(int count, int errorId);
    void SetReplyDelay(int milliseconds) { m_delayMs = milliseconds; }
    void SetStalled(bool stalled) { m_stalled = stalled; }
    void SetQuotesFrozen(bool frozen) { m_frozen = frozen; }
    // Walks the market now, whether or not the clock is frozen.
    void StepQuotes(int steps);
    // After a change to the book made under the broker's lock: resting orders meet it, subscribers see it.
    void MarketChanged();
    // Settles the day and starts the next (the next weekday when day is empty); trading sessions are dropped, as a
    // front restarts between trading days.
    bool RollDay(const std::string& day, std::string& error);
    bool SaveNow(std::string& error);
    std::string Status();

    // ConnectionPolicy
    int ReplyDelayMs() const override { return m_delayMs; }
    bool Stalled() const override { return m_stalled; }
    void CountIgnored() override { ++m_ignored; }
    int IdleTimeoutMs() const override { return m_broker.Config().idleTimeoutMs; }

    // FrontHost
    Broker& GetBroker() override { return m_broker; }
    void Deliver(SessionLink& requester, const Replies& replies) override;
    void JoinInvestor(SessionLink& session, const std::string& investorId) override;
    void LeaveInvestor(SessionLink& session, const std::string& investorId) override;
    int TakeLoginRefusal() override;

private:
    struct Listener {
        SOCKET socket = INVALID_SOCKET;
        ctp::wire::Side side = ctp::wire::Side::Trader;
        int frontIndex = 0;
    };

    bool Listen(const std::string& address, int port, ctp::wire::Side side, int frontIndex, int& bound,
                std::string& error);
    void AcceptLoop();
    void Accept(const Listener& listener);
    void Reap();
    void ClockLoop();
    // Under the broker's lock.
    void DeliverPrivate(const Replies& replies);
    void MatchAndPublishLocked();
    void SaveIfDirty();

    Broker& m_broker;
    StateStore* m_state;
    std::vector<Listener> m_listeners;
    std::vector<int> m_tradePorts;
    std::vector<int> m_mdPorts;
    std::thread m_acceptThread;
    std::thread m_clockThread;
    std::atomic<bool> m_stopping{false};
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;

    std::mutex m_connectionsLock;
    std::vector<std::unique_ptr<Connection>> m_connections;
    // Under the broker's lock: the trading sessions logged in as each investor.
    std::map<std::string, std::vector<SessionLink*>> m_investorSessions;

    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_stalled{false};
    std::atomic<int> m_ignored{0};
    std::atomic<bool> m_frozen{false};
    std::mutex m_refusalLock;
    int m_refusals = 0;
    int m_refusalError = 0;
    std::mutex m_saveLock;
    std::chrono::steady_clock::time_point m_lastSave;
};

} // namespace frontsim
