#pragma once

#include "AccountBook.h"
#include "ContractTable.h"
#include "CtpRecords.h"
#include "FrontConfig.h"
#include "MarginCalculator.h"
#include "OrderBook.h"
#include "QuoteGenerator.h"

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace frontsim {

class StateStore;

// The numbers the front hands out; kept in the state file so that a restart never hands one out twice.
struct BrokerCounters {
    int sessionId = 100000;
    long long orderSysId = 0;
    long long orderLocalId = 0;
    long long tradeId = 0;
    int sequenceNo = 0;
    int brokerOrderSeq = 0;
    int plateSerial = 0;
    int futureSerial = 0;

    bool operator==(const BrokerCounters&) const = default;
};

// What changed since the journal's last entry.
struct BrokerChanges {
    bool front = false; // the bank service switch
    std::set<std::string> accounts;
    std::set<std::size_t> orders; // indexes into the order book
    std::size_t tradesJournaled = 0;
    std::size_t serialsJournaled = 0;
    BrokerCounters countersJournaled;
};

// What a trade cost and earned, for the statement.
struct TradeCosts {
    double commission = 0;
    double closeProfit = 0;
    double cashIn = 0;
};

// A settlement statement of one trading day, in GBK.
struct Statement {
    std::string tradingDay;
    std::string text;
};

// Everything the simulated broker and exchange know, behind one lock: whoever reads or changes it holds Mutex().
class Broker {
public:
    Broker(const FrontConfig& config, const ContractTable& contracts);

    // Builds the accounts and the statements of the day before the first trading day.
    bool Init(std::string& error);

    std::mutex& Mutex() { return m_mutex; }

    const FrontConfig& Config() const { return m_config; }
    const ContractTable& Contracts() const { return m_contracts; }
    QuoteGenerator& Quotes() { return m_quotes; }
    const QuoteGenerator& Quotes() const { return m_quotes; }
    const MarginCalculator& Margins() const { return m_margins; }
    AccountBook& Accounts() { return m_accounts; }
    const AccountBook& Accounts() const { return m_accounts; }
    OrderBook& Orders() { return m_orders; }
    const OrderBook& Orders() const { return m_orders; }
    std::vector<CThostFtdcTradeField>& Trades() { return m_trades; }
    const std::vector<CThostFtdcTradeField>& Trades() const { return m_trades; }
    // One entry per trade, in the same order.
    std::vector<TradeCosts>& TradeCostList() { return m_tradeCosts; }
    const std::vector<TradeCosts>& TradeCostList() const { return m_tradeCosts; }
    std::vector<CThostFtdcTransferSerialField>& Serials() { return m_serials; }
    const std::vector<CThostFtdcTransferSerialField>& Serials() const { return m_serials; }
    BrokerCounters& Counters() { return m_counters; }
    const BrokerCounters& Counters() const { return m_counters; }

    const std::string& TradingDay() const { return m_tradingDay; }
    void SetTradingDay(std::string day) { m_tradingDay = std::move(day); }

    // The statements of each investor, oldest first; a few days are kept.
    std::map<std::string, std::deque<Statement>>& Statements() { return m_statements; }
    const std::map<std::string, std::deque<Statement>>& Statements() const { return m_statements; }
    void AddStatement(const std::string& investorId, Statement statement);
    const Statement* FindStatement(const std::string& investorId, const std::string& tradingDay) const;

    // The pre-margin of every account from its holdings at the pre-settlement prices.
    void ComputePreMargins();

    // The store the front keeps the state in; null keeps nothing.
    void KeepStateIn(const StateStore* state) { m_state = state; }
    // Whether the store holds every change so far. While it cannot, the front takes no change: a client is told
    // nothing that a restart could lose.
    bool StateKept() const;

    bool BankEnabled() const { return m_bankEnabled; }
    void SetBankEnabled(bool enabled) { m_bankEnabled = enabled; }

    // A fault for tests: the exchange refuses the next count orders that pass the broker's checks.
    void RejectNextOrders(int count) { m_ordersToReject = count; }
    bool TakeOrderRejection() {
        if (m_ordersToReject == 0) {
            return false;
        }
        --m_ordersToReject;
        return true;
    }

    // Every change that the state file keeps is marked: front-wide ones, an investor's account, an order. Trades,
    // transfers and the numbers handed out are compared with what the journal has.
    void MarkDirty();
    void MarkDirty(const std::string& investorId);
    void MarkOrderChanged(std::size_t index);
    BrokerChanges& Changes() { return m_changes; }
    // Whether anything changed since the last save.
    bool TakeDirty();

private:
    std::mutex m_mutex;
    const FrontConfig& m_config;
    const ContractTable& m_contracts;
    QuoteGenerator m_quotes;
    MarginCalculator m_margins;
    AccountBook m_accounts;
    OrderBook m_orders;
    std::vector<CThostFtdcTradeField> m_trades;
    std::vector<TradeCosts> m_tradeCosts;
    std::vector<CThostFtdcTransferSerialField> m_serials;
    std::map<std::string, std::deque<Statement>> m_statements;
    BrokerCounters m_counters;
    std::string m_tradingDay;
    const StateStore* m_state = nullptr;
    bool m_bankEnabled = true;
    int m_ordersToReject = 0;
    bool m_dirty = false;
    BrokerChanges m_changes;
};

} // namespace frontsim
