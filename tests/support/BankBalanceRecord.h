#pragma once

#include "CtpRecords.h"

#include <string>

// A bank-balance notice as the front sends it: a bank's answer with the amount that may be fetched. The bank
// account, the password echoed back and the error stay empty until a test names them.
class BankBalanceRecord {
public:
    BankBalanceRecord(const std::string& bankId, double fetchAmount);

    BankBalanceRecord& Account(const std::string& bankAccount);
    BankBalanceRecord& Password(const std::string& bankPassword);
    // GBK text, as the front writes it.
    BankBalanceRecord& Error(int errorId, const std::string& gbkMessage);

    operator CThostFtdcNotifyQueryAccountField() const { return m_record; }

private:
    CThostFtdcNotifyQueryAccountField m_record = {};
};
