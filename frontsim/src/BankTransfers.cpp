#include "BankTransfers.h"

#include "Broker.h"
#include "CtpCodes.h"
#include "CtpErrors.h"
#include "GbkText.h"
#include "TradingCalendar.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

namespace frontsim {

using ctp::wire::MessageKind;

namespace {

constexpr const char* kBankToFuture = "202001";
constexpr const char* kFutureToBank = "202002";

bool Matches(std::string_view filter, std::string_view value) {
    return filter.empty() || filter == value;
}

template <class Record> void ClearSecrets(Record& record) {
    std::memset(record.BankPassWord, 0, sizeof record.BankPassWord);
    std::memset(record.Password, 0, sizeof record.Password);
}

// A transfer of an earlier day that every signed account has in its history.
struct EarlierTransfer {
    int daysAgo;
    bool toFuture;
    double amount;
    int error;
    const char* time;
};

// Oldest first; the bank refused the last one. Dated back from the local date, so that a history query over the
// last weeks finds them.
constexpr EarlierTransfer kEarlierTransfers[] = {
    {40, true, 20000, ctp_error::kNone, "10:15:02"},
    {9, true, 5000, ctp_error::kNone, "09:31:44"},
    {6, false, 2000, ctp_error::kNone, "14:05:10"},
    {3, true, 800, ctp_error::kBankPasswordWrong, "11:22:37"},
};

// The local calendar date that many days before today, "YYYYMMDD".
std::string LocalDateDaysAgo(int days) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER ticks;
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    ticks.QuadPart -= static_cast<ULONGLONG>(days) * 24 * 3600 * 10000000ULL;
    file.dwLowDateTime = ticks.LowPart;
    file.dwHighDateTime = ticks.HighPart;
    SYSTEMTIME then;
    FileTimeToSystemTime(&file, &then);
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", then.wYear, then.wMonth, then.wDay);
    return text;
}

} // namespace

int BankTransfers::Check(const SessionIdentity& s, const char* brokerId, const char* accountId, const char* bankId,
                         const char* bankAccount, const char* fundPassword, Signed& found) {
    const std::string_view broker(brokerId);
    const std::string_view account(accountId);
    if ((!broker.empty() && broker != s.brokerId) || (!account.empty() && account != s.investorId)) {
        return ctp_error::kInconsistentSession;
    }
    if (!m_broker.StateKept()) {
        return ctp_error::kNotSynchronized;
    }
    if (!m_broker.BankEnabled()) {
        return ctp_error::kBankUnavailable;
    }
    found.account = m_broker.Accounts().Find(s.investorId);
    for (BankAccount& bank : found.account->banks) {
        if (bank.config.bankId == bankId && bank.config.bankAccount == bankAccount) {
            found.bank = &bank;
        }
    }
    if (!found.bank) {
        return ctp_error::kBankAccountNotSigned;
    }
    if (found.bank->config.fundPassword != fundPassword) {
        return ctp_error::kFundPasswordWrong;
    }
    return ctp_error::kNone;
}

void BankTransfers::QueryBanks(const CThostFtdcQryTransferBankField& q, int requestId, Replies& out) {
    std::vector<CThostFtdcTransferBankField> records;
    for (const BankConfig& bank : m_broker.Config().banks) {
        if (Matches(FieldText(q.BankID), bank.bankId)) {
            CThostFtdcTransferBankField r = {};
            CopyText(r.BankID, bank.bankId);
            CopyText(r.BankBrchID, "0000");
            CopyText(r.BankName, Utf8ToGbk(bank.name));
            r.IsActive = 1;
            records.push_back(r);
        }
    }
    constexpr auto kind = MessageKind::TdOnRspQryTransferBank;
    if (records.empty()) {
        out.Answer<CThostFtdcTransferBankField>(kind, nullptr, requestId, true);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        out.Answer(kind, &records[i], requestId, i + 1 == records.size());
    }
}

void BankTransfers::QueryRegistrations(const SessionIdentity& s, const CThostFtdcQryAccountregisterField& q,
                                       int requestId, Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQryAccountregister;
    const std::string_view account = FieldText(q.AccountID);
    if (!account.empty() && account != s.investorId) {
        const CThostFtdcRspInfoField info = CtpErrors::RspInfo(ctp_error::kInconsistentSession);
        out.Answer<CThostFtdcAccountregisterField>(kind, nullptr, requestId, true, &info);
        return;
    }
    const Account* investor = m_broker.Accounts().Find(s.investorId);
    std::vector<CThostFtdcAccountregisterField> records;
    for (const BankAccount& bank : investor->banks) {
        if (!Matches(FieldText(q.BankID), bank.config.bankId)) {
            continue;
        }
        CThostFtdcAccountregisterField r = {};
        CopyText(r.TradeDay, m_broker.TradingDay());
        CopyText(r.BankID, bank.config.bankId);
        CopyText(r.BankBranchID, "0000");
        CopyText(r.BankAccount, bank.config.bankAccount);
        CopyText(r.BrokerID, s.brokerId);
        CopyText(r.AccountID, s.investorId);
        r.IdCardType = THOST_FTDC_ICT_IDCard;
        CopyText(r.IdentifiedCardNo, investor->Config().idCard);
        CopyText(r.CustomerName, investor->NameGbk());
        CopyText(r.CurrencyID, "CNY");
        r.OpenOrDestroy = '1';
        CopyText(r.RegDate, investor->Config().openDate);
        r.CustType = THOST_FTDC_CUSTT_Person;
        r.BankAccType = THOST_FTDC_BAT_SavingCard;
        CopyText(r.LongCustomerName, investor->NameGbk());
        records.push_back(r);
    }
    if (records.empty()) {
        out.Answer<CThostFtdcAccountregisterField>(kind, nullptr, requestId, true);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        out.Answer(kind, &records[i], requestId, i + 1 == records.size());
    }
}

void BankTransfers::QuerySerials(const SessionIdentity& s, const CThostFtdcQryTransferSerialField& q, int requestId,
                                 Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQryTransferSerial;
    const std::string_view account = FieldText(q.AccountID);
    if (!account.empty() && account != s.investorId) {
        const CThostFtdcRspInfoField info = CtpErrors::RspInfo(ctp_error::kInconsistentSession);
        out.Answer<CThostFtdcTransferSerialField>(kind, nullptr, requestId, true, &info);
        return;
    }
    const std::vector<CThostFtdcTransferSerialField> earlier = EarlierSerials(s);
    std::vector<const CThostFtdcTransferSerialField*> records;
    for (const CThostFtdcTransferSerialField& serial : earlier) {
        if (Matches(FieldText(q.BankID), FieldText(serial.BankID)) &&
            Matches(FieldText(q.CurrencyID), FieldText(serial.CurrencyID))) {
            records.push_back(&serial);
        }
    }
    for (const CThostFtdcTransferSerialField& serial : m_broker.Serials()) {
        if (FieldText(serial.AccountID) == s.investorId && Matches(FieldText(q.BankID), FieldText(serial.BankID)) &&
            Matches(FieldText(q.CurrencyID), FieldText(serial.CurrencyID))) {
            records.push_back(&serial);
        }
    }
    if (records.empty()) {
        out.Answer<CThostFtdcTransferSerialField>(kind, nullptr, requestId, true);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        out.Answer(kind, records[i], requestId, i + 1 == records.size());
    }
}

void BankTransfers::QueryBankBalance(const SessionIdentity& s, const CThostFtdcReqQueryAccountField& req, int requestId,
                                     Replies& out) {
    CThostFtdcReqQueryAccountField echo = req;
    ClearSecrets(echo);
    Signed found;
    int error = Check(s, req.BrokerID, req.AccountID, req.BankID, req.BankAccount, req.Password, found);
    if (error == ctp_error::kNone && found.bank->config.bankPassword != FieldText(req.BankPassWord)) {
        error = ctp_error::kBankPasswordWrong;
    }
    if (error != ctp_error::kNone) {
        const CThostFtdcRspInfoField info = CtpErrors::RspInfo(error);
        out.Answer(MessageKind::TdOnRspQueryBankAccountMoneyByFuture, &echo, requestId, true, &info);
        out.Private(s.investorId, MessageKind::TdOnErrRtnQueryBankBalanceByFuture, &echo, &info);
        return;
    }
    CThostFtdcNotifyQueryAccountField n = {};
    std::memcpy(n.TradeCode, req.TradeCode, sizeof n.TradeCode);
    std::memcpy(n.BankID, req.BankID, sizeof n.BankID);
    std::memcpy(n.BankBranchID, req.BankBranchID, sizeof n.BankBranchID);
    CopyText(n.BrokerID, s.brokerId);
    CopyText(n.TradeDate, TradingCalendar::Today());
    CopyText(n.TradeTime, TradingCalendar::TimeOfDay());
    CopyText(n.TradingDay, m_broker.TradingDay());
    n.PlateSerial = ++m_broker.Counters().plateSerial;
    n.LastFragment = THOST_FTDC_YNI_Yes;
    n.SessionID = s.sessionId;
    CopyText(n.CustomerName, found.account->NameGbk());
    n.IdCardType = THOST_FTDC_ICT_IDCard;
    CopyText(n.IdentifiedCardNo, found.account->Config().idCard);
    n.CustType = THOST_FTDC_CUSTT_Person;
    std::memcpy(n.BankAccount, req.BankAccount, sizeof n.BankAccount);
    CopyText(n.AccountID, s.investorId);
    CopyText(n.UserID, s.userId);
    CopyText(n.CurrencyID, "CNY");
    n.BankAccType = THOST_FTDC_BAT_SavingCard;
    n.RequestID = requestId;
    n.BankUseAmount = found.bank->balance;
    n.BankFetchAmount = found.bank->balance;
    const CThostFtdcRspInfoField ok = CtpErrors::RspInfo(ctp_error::kNone);
    std::memcpy(n.ErrorMsg, ok.ErrorMsg, sizeof n.ErrorMsg);
    CopyText(n.LongCustomerName, found.account->NameGbk());
    m_broker.MarkDirty();
    out.Private(s.investorId, MessageKind::TdOnRtnQueryBankBalanceByFuture, &n);
}

std::vector<CThostFtdcTransferSerialField> BankTransfers::EarlierSerials(const SessionIdentity& s) {
    std::vector<CThostFtdcTransferSerialField> serials;
    const Account* investor = m_broker.Accounts().Find(s.investorId);
    int number = 0;
    for (const EarlierTransfer& earlier : kEarlierTransfers) {
        std::string tradingDay = m_broker.TradingDay();
        for (int day = 0; day < earlier.daysAgo; ++day) {
            tradingDay = TradingCalendar::PreviousTradingDay(tradingDay);
        }
        for (const BankAccount& bank : investor->banks) {
            CThostFtdcTransferSerialField serial = {};
            serial.PlateSerial = kEarlierPlateSerials + ++number;
            CopyText(serial.TradeDate, LocalDateDaysAgo(earlier.daysAgo));
            CopyText(serial.TradingDay, tradingDay);
            CopyText(serial.TradeTime, earlier.time);
            CopyText(serial.TradeCode, earlier.toFuture ? kBankToFuture : kFutureToBank);
            CopyText(serial.BankID, bank.config.bankId);
            CopyText(serial.BankBranchID, "0000");
            serial.BankAccType = THOST_FTDC_BAT_SavingCard;
            CopyText(serial.BankAccount, bank.config.bankAccount);
            CopyText(serial.BrokerID, s.brokerId);
            serial.FutureAccType = THOST_FTDC_BAT_BankBook;
            CopyText(serial.AccountID, s.investorId);
            CopyText(serial.InvestorID, s.investorId);
            serial.IdCardType = THOST_FTDC_ICT_IDCard;
            CopyText(serial.IdentifiedCardNo, investor->Config().idCard);
            CopyText(serial.CurrencyID, "CNY");
            serial.TradeAmount = earlier.amount;
            serial.AvailabilityFlag =
                earlier.error == ctp_error::kNone ? THOST_FTDC_AVAF_Valid : THOST_FTDC_AVAF_Invalid;
            const CThostFtdcRspInfoField info = CtpErrors::RspInfo(earlier.error);
            serial.ErrorID = info.ErrorID;
            std::memcpy(serial.ErrorMsg, info.ErrorMsg, sizeof serial.ErrorMsg);
            serials.push_back(serial);
        }
    }
    return serials;
}

CThostFtdcTransferSerialField BankTransfers::Record(const SessionIdentity& s, const CThostFtdcReqTransferField& req,
                                                    const Signed& found, int error) {
    BrokerCounters& counters = m_broker.Counters();
    CThostFtdcTransferSerialField serial = {};
    serial.PlateSerial = ++counters.plateSerial;
    CopyText(serial.TradeDate, TradingCalendar::Today());
    CopyText(serial.TradingDay, m_broker.TradingDay());
    CopyText(serial.TradeTime, TradingCalendar::TimeOfDay());
    std::memcpy(serial.TradeCode, req.TradeCode, sizeof serial.TradeCode);
    serial.SessionID = s.sessionId;
    std::memcpy(serial.BankID, req.BankID, sizeof serial.BankID);
    std::memcpy(serial.BankBranchID, req.BankBranchID, sizeof serial.BankBranchID);
    serial.BankAccType = THOST_FTDC_BAT_SavingCard;
    std::memcpy(serial.BankAccount, req.BankAccount, sizeof serial.BankAccount);
    char bankSerial[16];
    std::snprintf(bankSerial, sizeof bankSerial, "B%08d", serial.PlateSerial);
    CopyText(serial.BankSerial, bankSerial);
    CopyText(serial.BrokerID, s.brokerId);
    serial.FutureAccType = THOST_FTDC_BAT_BankBook;
    CopyText(serial.AccountID, s.investorId);
    CopyText(serial.InvestorID, s.investorId);
    serial.FutureSerial = ++counters.futureSerial;
    serial.IdCardType = THOST_FTDC_ICT_IDCard;
    CopyText(serial.IdentifiedCardNo, found.account->Config().idCard);
    CopyText(serial.CurrencyID, "CNY");
    serial.TradeAmount = req.TradeAmount;
    serial.AvailabilityFlag = error == ctp_error::kNone ? THOST_FTDC_AVAF_Valid : THOST_FTDC_AVAF_Invalid;
    const CThostFtdcRspInfoField info = CtpErrors::RspInfo(error);
    serial.ErrorID = info.ErrorID;
    std::memcpy(serial.ErrorMsg, info.ErrorMsg, sizeof serial.ErrorMsg);
    return serial;
}

void BankTransfers::Transfer(const SessionIdentity& s, const CThostFtdcReqTransferField& req, int requestId,
                             bool toFuture, Replies& out) {
    CThostFtdcReqTransferField echo = req;
    ClearSecrets(echo);
    Signed found;
    int error = Check(s, req.BrokerID, req.AccountID, req.BankID, req.BankAccount, req.Password, found);
    const double amount = req.TradeAmount;
    if (error == ctp_error::kNone && (!std::isfinite(amount) || amount <= 0 || amount > 1e12)) {
        error = ctp_error::kBadTransferAmount;
    }
    if (error == ctp_error::kNone && !toFuture &&
        amount > found.account->Figures(m_broker.Quotes(), m_broker.Margins()).withdrawQuota + 1e-6) {
        error = ctp_error::kInsufficientMoney;
    }
    if (error != ctp_error::kNone) {
        const CThostFtdcRspInfoField info = CtpErrors::RspInfo(error);
        out.Answer(toFuture ? MessageKind::TdOnRspFromBankToFutureByFuture
                            : MessageKind::TdOnRspFromFutureToBankByFuture,
                   &echo, requestId, true, &info);
        out.Private(s.investorId,
                    toFuture ? MessageKind::TdOnErrRtnBankToFutureByFuture
                             : MessageKind::TdOnErrRtnFutureToBankByFuture,
                    &echo, &info);
        return;
    }
    // The bank's own answer.
    if (found.bank->config.bankPassword != FieldText(req.BankPassWord)) {
        error = ctp_error::kBankPasswordWrong;
    } else if (toFuture && found.bank->balance < amount - 1e-6) {
        error = ctp_error::kBankBalanceLow;
    }
    CThostFtdcReqTransferField tagged = req;
    CopyText(tagged.TradeCode, toFuture ? kBankToFuture : kFutureToBank);
    const CThostFtdcTransferSerialField serial = Record(s, tagged, found, error);
    if (error == ctp_error::kNone) {
        found.bank->balance += toFuture ? -amount : amount;
        (toFuture ? found.account->deposit : found.account->withdraw) += amount;
    }
    m_broker.Serials().push_back(serial);
    m_broker.MarkDirty(s.investorId);

    CThostFtdcRspTransferField r = {};
    std::memcpy(r.TradeCode, serial.TradeCode, sizeof r.TradeCode);
    std::memcpy(r.BankID, req.BankID, sizeof r.BankID);
    std::memcpy(r.BankBranchID, req.BankBranchID, sizeof r.BankBranchID);
    CopyText(r.BrokerID, s.brokerId);
    std::memcpy(r.BrokerBranchID, req.BrokerBranchID, sizeof r.BrokerBranchID);
    std::memcpy(r.TradeDate, serial.TradeDate, sizeof r.TradeDate);
    std::memcpy(r.TradeTime, serial.TradeTime, sizeof r.TradeTime);
    std::memcpy(r.BankSerial, serial.BankSerial, sizeof r.BankSerial);
    std::memcpy(r.TradingDay, serial.TradingDay, sizeof r.TradingDay);
    r.PlateSerial = serial.PlateSerial;
    r.LastFragment = THOST_FTDC_YNI_Yes;
    r.SessionID = s.sessionId;
    CopyText(r.CustomerName, found.account->NameGbk());
    r.IdCardType = THOST_FTDC_ICT_IDCard;
    CopyText(r.IdentifiedCardNo, found.account->Config().idCard);
    r.CustType = THOST_FTDC_CUSTT_Person;
    std::memcpy(r.BankAccount, req.BankAccount, sizeof r.BankAccount);
    CopyText(r.AccountID, s.investorId);
    r.InstallID = req.InstallID;
    r.FutureSerial = serial.FutureSerial;
    CopyText(r.UserID, s.userId);
    r.VerifyCertNoFlag = THOST_FTDC_YNI_No;
    CopyText(r.CurrencyID, "CNY");
    r.TradeAmount = amount;
    r.FutureFetchAmount = toFuture ? 0 : amount;
    r.FeePayFlag = THOST_FTDC_FPF_OUR;
    r.BankAccType = THOST_FTDC_BAT_SavingCard;
    r.BankPwdFlag = THOST_FTDC_BPWDF_BlankCheck;
    r.SecuPwdFlag = THOST_FTDC_BPWDF_BlankCheck;
    r.RequestID = requestId;
    r.TransferStatus = '0';
    r.ErrorID = serial.ErrorID;
    std::memcpy(r.ErrorMsg, serial.ErrorMsg, sizeof r.ErrorMsg);
    CopyText(r.LongCustomerName, found.account->NameGbk());
    out.Private(s.investorId,
                toFuture ? MessageKind::TdOnRtnFromBankToFutureByFuture : MessageKind::TdOnRtnFromFutureToBankByFuture,
                &r);
}

void BankTransfers::BankToFuture(const SessionIdentity& s, const CThostFtdcReqTransferField& req, int requestId,
                                 Replies& out) {
    Transfer(s, req, requestId, true, out);
}

void BankTransfers::FutureToBank(const SessionIdentity& s, const CThostFtdcReqTransferField& req, int requestId,
                                 Replies& out) {
    Transfer(s, req, requestId, false, out);
}

} // namespace frontsim
