#include "BankBalanceRecord.h"

#include "CtpFieldText.h"

BankBalanceRecord::BankBalanceRecord(const std::string& bankId, double fetchAmount) {
    SetFieldText(m_record.BankID, bankId);
    m_record.BankFetchAmount = fetchAmount;
}

BankBalanceRecord& BankBalanceRecord::Account(const std::string& bankAccount) {
    SetFieldText(m_record.BankAccount, bankAccount);
    return *this;
}

BankBalanceRecord& BankBalanceRecord::Password(const std::string& bankPassword) {
    SetFieldText(m_record.BankPassWord, bankPassword);
    return *this;
}

BankBalanceRecord& BankBalanceRecord::Error(int errorId, const std::string& gbkMessage) {
    m_record.ErrorID = errorId;
    SetFieldText(m_record.ErrorMsg, gbkMessage);
    return *this;
}
