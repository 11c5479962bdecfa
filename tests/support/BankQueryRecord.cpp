#include "BankQueryRecord.h"

#include "CtpFieldText.h"

BankQueryRecord::BankQueryRecord() {
    TradeCode("204002");
    Bank("1", "6222021001000000001");
    Branch("0000");
    Investor("9999", "000001");
    Currency("CNY");
}

BankQueryRecord BankQueryRecord::Bare() {
    return BankQueryRecord{Empty{}};
}

BankQueryRecord& BankQueryRecord::TradeCode(const std::string& tradeCode) {
    SetFieldText(m_record.TradeCode, tradeCode);
    return *this;
}

BankQueryRecord& BankQueryRecord::Bank(const std::string& bankId, const std::string& bankAccount) {
    SetFieldText(m_record.BankID, bankId);
    SetFieldText(m_record.BankAccount, bankAccount);
    return *this;
}

BankQueryRecord& BankQueryRecord::Branch(const std::string& bankBranchId) {
    SetFieldText(m_record.BankBranchID, bankBranchId);
    return *this;
}

BankQueryRecord& BankQueryRecord::Investor(const std::string& broker, const std::string& accountId) {
    SetFieldText(m_record.BrokerID, broker);
    SetFieldText(m_record.AccountID, accountId);
    return *this;
}

BankQueryRecord& BankQueryRecord::Passwords(const std::string& bankPassword, const std::string& fundPassword) {
    SetFieldText(m_record.BankPassWord, bankPassword);
    SetFieldText(m_record.Password, fundPassword);
    return *this;
}

BankQueryRecord& BankQueryRecord::Currency(const std::string& currencyId) {
    SetFieldText(m_record.CurrencyID, currencyId);
    return *this;
}
