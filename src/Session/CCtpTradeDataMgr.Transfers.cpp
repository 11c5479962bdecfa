/*
 * Handles bank transfers: sends the transfer requests, stores the answers for account registers,
 * banks and transfer records, and keeps the latest bank balance notice. The three lists share one
 * scheme, in which parts gather in a buffer, the last part swaps the whole list in, and a loaded
 * flag, cleared when a new query is sent, says whether it is current. Each list and the notice has
 * its own lock. Passwords are wiped from request copies and from the stored notice.
 */
#include "CCtpTradeDataMgr.h"

#include "CTradeHandler.h"
#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"

namespace {

// Passwords must not outlive their request in any buffer: the caller's record and the copy the request went out
// with are both wiped.
void WipePasswords(CThostFtdcReqTransferField& request) {
    SecureZeroMemory(request.BankPassWord, sizeof request.BankPassWord);
    SecureZeroMemory(request.Password, sizeof request.Password);
}

// Adds one part of an answer and, on the last, publishes the list, closes the query and sets the
// flag under one lock. A null record on the last call with nothing gathered gives an empty list
// that still counts as loaded.
template <class Record>
void StoreListPart(SlimMutex& lock, std::vector<Record>& gathering, std::vector<Record>& current, bool& loaded,
                   const Record* pRecord, bool bIsLast, CCtpTradeDataMgr& manager, CtpQueryKind kind, int* pVersion) {
    const std::lock_guard guard(lock);
    if (pRecord != nullptr) {
        gathering.push_back(*pRecord);
    }
    if (!bIsLast) {
        return;
    }
    current.swap(gathering);
    // After the swap this holds the previous list, which must not run into the next answer.
    gathering.clear();
    manager.MarkQueryDone(kind);
    loaded = true;
    // Only the transfer records pass a counter; it rises once per complete list, not per part.
    if (pVersion != nullptr) {
        ++*pVersion;
    }
}

// out is replaced even when the result is false, and then holds the older list. loaded is a
// reference so that it is read under the lock and matches the copied records.
template <class Record>
bool CopyList(SlimMutex& lock, const std::vector<Record>& current, const bool& loaded, std::vector<Record>& out) {
    const std::lock_guard guard(lock);
    out = current;
    return loaded;
}

} // namespace

// The caller's passwords are gone on return, sent or not, so another attempt needs a freshly
// filled record.
void CCtpTradeDataMgr::RequestBankToFuture(CThostFtdcReqTransferField& request) {
    if (m_pTradeHandler == nullptr) {
        WipePasswords(request);
        return;
    }
    CThostFtdcReqTransferField sent = request;
    WipePasswords(request);
    m_pTradeHandler->GetApi()->ReqFromBankToFutureByFuture(&sent, 1);
    WipePasswords(sent);
}

void CCtpTradeDataMgr::RequestFutureToBank(CThostFtdcReqTransferField& request) {
    if (m_pTradeHandler == nullptr) {
        WipePasswords(request);
        return;
    }
    // Written before the copy is made, so both the request and the caller's record carry the
    // login's broker.
    SetFieldText(request.BrokerID, CtpLoginIdentity::Get().BrokerID);
    CThostFtdcReqTransferField sent = request;
    WipePasswords(request);
    m_pTradeHandler->GetApi()->ReqFromFutureToBankByFuture(&sent, 1);
    WipePasswords(sent);
}

void CCtpTradeDataMgr::StoreAccountRegisters(const CThostFtdcAccountregisterField* pRegister, bool bIsLast) {
    StoreListPart(m_lockAccountRegister, m_vecAccountRegistersGather, m_vecAccountRegisters, m_bRegistersLoaded,
                  pRegister, bIsLast, *this, CTP_QUERY_ACCOUNT_REGISTER, nullptr);
}

void CCtpTradeDataMgr::StoreTransferBanks(const CThostFtdcTransferBankField* pBank, bool bIsLast) {
    StoreListPart(m_lockTransferBank, m_vecTransferBanksGather, m_vecTransferBanks, m_bBanksLoaded, pBank, bIsLast,
                  *this, CTP_QUERY_TRANSFER_BANK, nullptr);
}

void CCtpTradeDataMgr::StoreTransferSerials(const CThostFtdcTransferSerialField* pSerial, bool bIsLast) {
    StoreListPart(m_lockTransferSerial, m_vecTransferSerialsGather, m_vecTransferSerials, m_bSerialsLoaded, pSerial,
                  bIsLast, *this, CTP_QUERY_TRANSFER_SERIAL, &m_nSerialsVersion);
}

bool CCtpTradeDataMgr::GetAccountRegisters(std::vector<CThostFtdcAccountregisterField>& out) {
    return CopyList(m_lockAccountRegister, m_vecAccountRegisters, m_bRegistersLoaded, out);
}

bool CCtpTradeDataMgr::GetTransferBanks(std::vector<CThostFtdcTransferBankField>& out) {
    return CopyList(m_lockTransferBank, m_vecTransferBanks, m_bBanksLoaded, out);
}

bool CCtpTradeDataMgr::GetTransferSerials(std::vector<CThostFtdcTransferSerialField>& out) {
    return CopyList(m_lockTransferSerial, m_vecTransferSerials, m_bSerialsLoaded, out);
}

// Lets a caller compare numbers to see whether a new list has come in, without copying it.
int CCtpTradeDataMgr::GetTransferSerialVersion() {
    const std::lock_guard lock(m_lockTransferSerial);
    return m_nSerialsVersion;
}

// A null notice leaves the previous one in place. Copying and wiping happen under one lock, so
// GetBankBalanceNotice cannot return the passwords.
void CCtpTradeDataMgr::StoreBankBalanceNotice(const CThostFtdcNotifyQueryAccountField* pNotice) {
    if (pNotice == nullptr) {
        return;
    }
    const std::lock_guard lock(m_lockBankBalance);
    m_bankBalanceNotice = *pNotice;
    // The front echoes the passwords of the query; the window needs only the bank and the amount.
    SecureZeroMemory(m_bankBalanceNotice.BankPassWord, sizeof m_bankBalanceNotice.BankPassWord);
    SecureZeroMemory(m_bankBalanceNotice.Password, sizeof m_bankBalanceNotice.Password);
}

// Stores a refused query in the form of a notice, so the reader finds success and failure in the
// same place and tells them apart by ErrorID. Without the query the bank fields stay empty.
void CCtpTradeDataMgr::StoreBankBalanceRefusal(const CThostFtdcReqQueryAccountField* pQuery,
                                               const CThostFtdcRspInfoField& info) {
    CThostFtdcNotifyQueryAccountField refusal = {};
    if (pQuery != nullptr) {
        SetFieldText(refusal.BankID, pQuery->BankID);
        SetFieldText(refusal.BankAccount, pQuery->BankAccount);
    }
    refusal.ErrorID = info.ErrorID;
    SetFieldText(refusal.ErrorMsg, info.ErrorMsg);
    const std::lock_guard lock(m_lockBankBalance);
    m_bankBalanceNotice = refusal;
}

void CCtpTradeDataMgr::GetBankBalanceNotice(CThostFtdcNotifyQueryAccountField& out) {
    const std::lock_guard lock(m_lockBankBalance);
    out = m_bankBalanceNotice;
}

// Resets the notice, so a later read cannot take an earlier query's answer for a new one.
void CCtpTradeDataMgr::ClearBankBalanceNotice() {
    const std::lock_guard lock(m_lockBankBalance);
    m_bankBalanceNotice = {};
}

// Keeps the passwords until SendQueryBankBalance succeeds or WipeDroppedBankQuery runs. No lock is
// taken, so this belongs on the UI thread, which owns the record.
void CCtpTradeDataMgr::SetBankQueryRecord(const CThostFtdcReqQueryAccountField& record) {
    m_bankQueryRecord = record;
}
