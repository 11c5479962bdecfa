#include "AccountRecord.h"

#include "CtpFieldText.h"

AccountRecord::AccountRecord() {
    Account("9999", "000001");
    Day("20261216");
    PreBalance(1000000);
    Moves(5000, 1000);
    Balance(1010000);
    Margins(12345.68, 654.32);
    Profits(2047, 2500);
    Available(1234567.891);
    WithdrawQuota(987654.321);
}

AccountRecord AccountRecord::Bare(const std::string& accountId) {
    AccountRecord record{Empty{}};
    SetFieldText(record.m_record.AccountID, accountId);
    return record;
}

AccountRecord& AccountRecord::Account(const std::string& broker, const std::string& accountId) {
    SetFieldText(m_record.BrokerID, broker);
    SetFieldText(m_record.AccountID, accountId);
    return *this;
}

AccountRecord& AccountRecord::Day(const std::string& tradingDay) {
    SetFieldText(m_record.TradingDay, tradingDay);
    return *this;
}

AccountRecord& AccountRecord::PreBalance(double preBalance) {
    m_record.PreBalance = preBalance;
    return *this;
}

AccountRecord& AccountRecord::Moves(double deposit, double withdraw) {
    m_record.Deposit = deposit;
    m_record.Withdraw = withdraw;
    return *this;
}

AccountRecord& AccountRecord::Credit(double preCredit, double preMortgage, double mortgage) {
    m_record.PreCredit = preCredit;
    m_record.PreMortgage = preMortgage;
    m_record.Mortgage = mortgage;
    return *this;
}

AccountRecord& AccountRecord::Balance(double balance) {
    m_record.Balance = balance;
    return *this;
}

AccountRecord& AccountRecord::Margins(double current, double frozen) {
    m_record.CurrMargin = current;
    m_record.FrozenMargin = frozen;
    return *this;
}

AccountRecord& AccountRecord::Profits(double closeProfit, double positionProfit) {
    m_record.CloseProfit = closeProfit;
    m_record.PositionProfit = positionProfit;
    return *this;
}

AccountRecord& AccountRecord::Available(double available) {
    m_record.Available = available;
    return *this;
}

AccountRecord& AccountRecord::WithdrawQuota(double withdrawQuota) {
    m_record.WithdrawQuota = withdrawQuota;
    return *this;
}
