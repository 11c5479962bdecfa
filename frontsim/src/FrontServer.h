#pragma once

#include "Broker.h"
#include "Connection.h"
#include "FrontHost.h"
#include "PasswordWorker.h"
#include "PortLoop.h"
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

// The fronts on the network: one loop for every trading and market-data port with its connections, the quote clock
// that walks the market and publishes it, the password worker, the state file and its journal, and the faults a test
// can ask for.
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
    // Ends every connection and saves; false when the state could not be saved (the reason goes to standard error).
    bool Stop();

    const std::vector<int>& TradePorts() const { return m_tradePorts; }
    const std::vector<int>& MdPorts() const { return m_mdPorts; }

    // Closes connections; investorId narrows it to that investor's trading sessions. Answers how many.
    int Drop(DropTarget target, const std::string& investorId);
    void RefuseLogins(int count, int errorId);
    void RejectOrders(int count);
    void SetReplyDelay(int milliseconds) { m_delayMs = milliseconds; }
    void SetStalled(bool stalled) { m_stalled = stalled; }
    void SetQuotesFrozen(bool frozen) { m_frozen = frozen; }
    // Walks the market now, whether or not the clock is frozen; the broker's lock is let go between two steps, so
    // that the sessions are served meanwhile.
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
    int FrameTimeoutMs() const override { return m_broker.Config().frameTimeoutMs; }
    bool FlushJournal() override;

    // FrontHost
    Broker& GetBroker() override { return m_broker; }
    void Deliver(SessionLink& requester, const Replies& replies) override;
    bool MakeDurable() override;
    void CheckPasswordAside(std::function<void()> job) override { m_passwords.Run(std::move(job)); }
    void JoinInvestor(SessionLink& session, const std::string& investorId) override;
    void LeaveInvestor(SessionLink& session, const std::string& investorId) override;
    int TakeLoginRefusal() override;

private:
    bool Listen(const std::string& address, int port, ctp::wire::Side side, int frontIndex, int& bound,
                std::string& error);
    void ClockLoop();
    // Under the broker's lock: what changed to the journal, not yet flushed; false when it could be kept nowhere.
    bool RecordChanges();
    // Under the broker's lock: replies that tell of changes kept in memory only go to no one, and the sessions they
    // were for, and the requester's investor's, are dropped with what they have queued. Their next login waits for
    // the state to be kept, and the queries after it show what happened.
    void Withhold(SessionLink* requester, const Replies& replies);
    void ForEachConnection(ctp::wire::Side side, const std::function<void(Connection&)>& fn);
    // Under the broker's lock.
    void SendPrivate(const Replies& replies);
    void MatchAndPublishLocked();
    void SaveIfDirty();
    // Under the broker's lock.
    bool SaveLocked(std::string& error);

    Broker& m_broker;
    StateStore* m_state;
    std::vector<std::unique_ptr<PortLoop>> m_loops;
    std::vector<int> m_tradePorts;
    std::vector<int> m_mdPorts;
    PasswordWorker m_passwords;
    std::thread m_clockThread;
    std::atomic<bool> m_stopping{false};
    bool m_stopped = false;
    bool m_finalSaveOk = true;
    std::mutex m_stopLock;
    std::condition_variable m_stopSignal;

    // Under the broker's lock: the trading sessions logged in as each investor.
    std::map<std::string, std::vector<SessionLink*>> m_investorSessions;

    std::atomic<int> m_delayMs{0};
    std::atomic<bool> m_stalled{false};
    std::atomic<int> m_ignored{0};
    std::atomic<bool> m_frozen{false};
    std::mutex m_refusalLock;
    int m_refusals = 0;
    int m_refusalError = 0;
    // Under the broker's lock.
    std::chrono::steady_clock::time_point m_lastSave;
};

} // namespace frontsim
