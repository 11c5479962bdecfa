#pragma once

#include "CtpRecords.h"

#include <string>

// A bank-balance query as the transfer window hands it on: investor 000001 at broker 9999 asks bank 1 for the
// balance of account 6222021001000000001 in yuan. The passwords stay empty until a test names them.
class BankQueryRecord {
public:
    BankQueryRecord();
    // Nothing filled: for the tests that name each field the session must pass on.
    static BankQueryRecord Bare();

    BankQueryRecord& TradeCode(const std::string& tradeCode);
    BankQueryRecord& Bank(const std::string& bankId, const std::string& bankAccount);
    BankQueryRecord& Branch(const std::string& bankBranchId);
    BankQueryRecord& Investor(const std::string& broker, const std::string& accountId);
    BankQueryRecord& Passwords(const std::string& bankPassword, const std::string& fundPassword);
    BankQueryRecord& Currency(const std::string& currencyId);

    operator CThostFtdcReqQueryAccountField() const { return m_record; }

private:
    struct Empty {};
    explicit BankQueryRecord(Empty) {}

    CThostFtdcReqQueryAccountField m_record = {};
};
