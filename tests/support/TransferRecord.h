#pragma once

#include "CtpRecords.h"

#include <string>

// A bank-futures transfer as the transfer window hands it on: 1000 yuan from bank 1, branch 0000, account
// 6222021001000000001, into the futures account of investor 000001 at broker 9999. The passwords stay empty until a
// test names them.
class TransferRecord {
public:
    TransferRecord();

    // 202001 moves money from the bank to futures, 202002 back.
    TransferRecord& TradeCode(const std::string& tradeCode);
    TransferRecord& Bank(const std::string& bankId, const std::string& bankAccount);
    // The investor signs in as its own user.
    TransferRecord& Investor(const std::string& broker, const std::string& accountId);
    TransferRecord& Passwords(const std::string& bankPassword, const std::string& fundPassword);
    TransferRecord& Amount(double tradeAmount);

    operator CThostFtdcReqTransferField() const { return m_record; }

private:
    CThostFtdcReqTransferField m_record = {};
};
