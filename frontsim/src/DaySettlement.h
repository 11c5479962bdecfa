#pragma once

#include "SettlementStatement.h"

#include <string>

namespace frontsim {

class Account;
class Broker;

// The end of a trading day: every account is marked to the last prices, its statement written, its positions carried
// into the next day, and the day's orders, trades and transfers closed. The caller holds the broker's lock.
class DaySettlement {
public:
    explicit DaySettlement(Broker& broker) : m_broker(broker) {}

    // The statements of the day before the first trading day, from the accounts as configured.
    void WriteOpeningStatements();
    // Settles the current trading day and starts nextDay.
    void Roll(const std::string& nextDay);

    // The statement of an account: atClose, the day now ending at the last prices; otherwise the previous day as
    // the account opened today.
    StatementInput Describe(const Account& account, bool atClose) const;

private:
    void AddTransfers(const Account& account, StatementInput& input) const;
    void AddTrades(const Account& account, StatementInput& input) const;
    void AddPositions(const Account& account, bool atClose, StatementInput& input) const;
    void WriteStatement(const Account& account, const std::string& tradingDay, bool atClose);

    Broker& m_broker;
};

} // namespace frontsim
