#pragma once

#include "CtpRecords.h"
#include "FrontConfig.h"
#include "PositionBook.h"

#include <string>
#include <vector>

namespace frontsim {

class MarginCalculator;
class QuoteGenerator;

// A signed bank account with the money the simulated bank holds on it.
struct BankAccount {
    BankAccountConfig config;
    double balance = 0;
};

// The money figures of an account at the current prices.
struct AccountFigures {
    double currMargin = 0;
    double positionProfit = 0;
    double closeProfit = 0;
    double commission = 0;
    double cashIn = 0;
    double balance = 0;
    double available = 0;
    double withdrawQuota = 0;
};

// One investor: identity, login state, settlement confirmation, funds and holdings. The day's commission, close
// profit and premium flows live in the position legs, so that the account and its positions always agree.
class Account {
public:
    // inSettings false: an account only the state file still knows; it keeps its money and holdings, not its login.
    explicit Account(const AccountConfig& config, bool inSettings = true);

    const AccountConfig& Config() const { return m_config; }
    const std::string& InvestorId() const { return m_config.investorId; }
    const std::string& NameGbk() const { return m_nameGbk; }
    bool InSettings() const { return m_inSettings; }

    bool CheckPassword(const std::string& password) const;
    void SetPassword(const std::string& password);
    const std::string& PasswordHashText() const { return m_passwordHash; }
    void SetPasswordHashText(const std::string& hash) { m_passwordHash = hash; }

    AccountFigures Figures(const QuoteGenerator& quotes, const MarginCalculator& margins) const;
    CThostFtdcTradingAccountField ToRecord(const std::string& brokerId, const std::string& tradingDay,
                                           const QuoteGenerator& quotes, const MarginCalculator& margins) const;
    CThostFtdcInvestorField ToInvestor(const std::string& brokerId) const;

    // Freezes (amount > 0) or releases (amount < 0) what a working order holds.
    void Freeze(double margin, double cash, double commission);
    // With no working order left the frozen figures go back to exactly zero.
    void ClearFrozen();

    bool firstLogin = false;
    std::string confirmedDay; // trading day of the last settlement confirmation
    std::string confirmTime;
    int loginFailures = 0;
    double preBalance = 0;
    double preMargin = 0;
    double deposit = 0;
    double withdraw = 0;
    double frozenMargin = 0;
    double frozenCash = 0;
    double frozenCommission = 0;
    PositionBook positions;
    std::vector<BankAccount> banks;

private:
    AccountConfig m_config;
    std::string m_nameGbk;
    std::string m_passwordHash;
    bool m_inSettings;
};

} // namespace frontsim
