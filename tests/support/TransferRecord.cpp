/*
 * Builds a transfer request with chained setters over ready defaults. Branch and currency are
 * written straight to the record, as they have no setter, so every transfer built here has branch
 * 0000 and CNY.
 */
#include "TransferRecord.h"

#include "CtpFieldText.h"

TransferRecord::TransferRecord() {
    TradeCode("202001");
    Bank("1", "6222021001000000001");
    SetFieldText(m_record.BankBranchID, "0000");
    Investor("9999", "000001");
    SetFieldText(m_record.CurrencyID, "CNY");
    Amount(1000);
}

TransferRecord& TransferRecord::TradeCode(const std::string& tradeCode) {
    SetFieldText(m_record.TradeCode, tradeCode);
    return *this;
}

TransferRecord& TransferRecord::Bank(const std::string& bankId, const std::string& bankAccount) {
    SetFieldText(m_record.BankID, bankId);
    SetFieldText(m_record.BankAccount, bankAccount);
    return *this;
}

TransferRecord& TransferRecord::Investor(const std::string& broker, const std::string& accountId) {
    SetFieldText(m_record.BrokerID, broker);
    SetFieldText(m_record.AccountID, accountId);
    // AccountID and UserID come from one value, so they change together.
    SetFieldText(m_record.UserID, accountId);
    return *this;
}

// The bank's password comes first; both are plain strings, so swapped arguments still compile.
TransferRecord& TransferRecord::Passwords(const std::string& bankPassword, const std::string& fundPassword) {
    SetFieldText(m_record.BankPassWord, bankPassword);
    SetFieldText(m_record.Password, fundPassword);
    return *this;
}

TransferRecord& TransferRecord::Amount(double tradeAmount) {
    m_record.TradeAmount = tradeAmount;
    return *this;
}
