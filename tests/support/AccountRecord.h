#pragma once

#include "CtpRecords.h"

#include <string>

// A trading account as the front answers it: account 000001 at broker 9999 on the trading day, yesterday's balance,
// the day's deposit and withdrawal, the balance, the margins, the profits, the available funds and the withdrawal
// quota all apart from one another. Credit and mortgages stay zero until a test names them.
class AccountRecord {
public:
    AccountRecord();
    // Nothing but the AccountID: for the tests whose every figure starts from zero.
    static AccountRecord Bare(const std::string& accountId);

    AccountRecord& Account(const std::string& broker, const std::string& accountId);
    AccountRecord& Day(const std::string& tradingDay);
    AccountRecord& PreBalance(double preBalance);
    AccountRecord& Moves(double deposit, double withdraw);
    AccountRecord& Credit(double preCredit, double preMortgage, double mortgage);
    AccountRecord& Balance(double balance);
    AccountRecord& Margins(double current, double frozen);
    AccountRecord& Profits(double closeProfit, double positionProfit);
    AccountRecord& Available(double available);
    AccountRecord& WithdrawQuota(double withdrawQuota);

    operator CThostFtdcTradingAccountField() const { return m_record; }

private:
    struct Empty {};
    explicit AccountRecord(Empty) {}

    CThostFtdcTradingAccountField m_record = {};
};
