/*
 * Runs the CTP queries one after another from a queue. A query enters as WAITING, PopPendingQuery
 * hands out the first waiting one unless another is still in flight, and SendQuery passes it to
 * the function for its kind. That function marks it SENT once the API accepts the request, and
 * MarkQueryDone closes it when the answer is complete, which frees the queue for the next. A
 * refused send leaves the entry WAITING, so a later pop offers it again. Where a send function
 * holds a data lock, the queue lock is taken inside it.
 */
#include "CCtpTradeDataMgr.h"

#include "CTradeHandler.h"
#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"
#include "SendTrace.h"

#include <utility>

namespace {

// SecureZeroMemory is used because the compiler may drop an ordinary memset on a buffer that is
// not read again.
void WipePasswords(CThostFtdcReqQueryAccountField& record) {
    SecureZeroMemory(record.BankPassWord, sizeof record.BankPassWord);
    SecureZeroMemory(record.Password, sizeof record.Password);
}

} // namespace

// Keeps at most one unfinished entry per kind. The parameter is not compared, so a margin rate
// query for a second contract is dropped while one for the first is waiting or in flight. A
// finished entry does not stand in the way, even before PurgeDoneQueries removes it.
void CCtpTradeDataMgr::EnqueueQuery(CtpQueryKind kind, std::string param) {
    const std::lock_guard lock(m_lockQueryQueue);
    for (const CtpQueryRequest& entry : m_vecQueries) {
        if (entry.kind == kind && entry.state != CTP_QUERY_STATE_DONE) {
            return;
        }
    }
    m_vecQueries.push_back({kind, CTP_QUERY_STATE_WAITING, std::move(param)});
}

// Returns the first waiting query, or false with out untouched. Finished entries are passed over,
// but a sent one ahead stops the search: DONE, SENT, WAITING gives false, while DONE, WAITING,
// WAITING gives the second entry.
bool CCtpTradeDataMgr::PopPendingQuery(CtpQueryRequest& out) {
    const std::lock_guard lock(m_lockQueryQueue);
    for (const CtpQueryRequest& entry : m_vecQueries) {
        if (entry.state == CTP_QUERY_STATE_SENT) {
            return false;
        }
        if (entry.state == CTP_QUERY_STATE_WAITING) {
            // Handed out as a copy with the entry still WAITING. The caller can send it without
            // the queue lock, which MarkQuerySent needs for itself, and a failed send needs no
            // undoing.
            out = entry;
            return true;
        }
    }
    return false;
}

void CCtpTradeDataMgr::MarkQuerySent(CtpQueryKind kind) {
    const std::lock_guard lock(m_lockQueryQueue);
    for (CtpQueryRequest& entry : m_vecQueries) {
        // An answer may arrive on another thread before the sender gets here. Skipping DONE
        // entries keeps such a query finished; turning it back to SENT would block the queue with
        // nothing left to complete it.
        if (entry.kind == kind && entry.state != CTP_QUERY_STATE_DONE) {
            entry.state = CTP_QUERY_STATE_SENT;
        }
    }
}

// Closes the entries of this kind whatever their state, so a query that is settled without being
// sent can go straight from WAITING to DONE. Does nothing if the kind is not queued.
void CCtpTradeDataMgr::MarkQueryDone(CtpQueryKind kind) {
    const std::lock_guard lock(m_lockQueryQueue);
    for (CtpQueryRequest& entry : m_vecQueries) {
        if (entry.kind == kind) {
            entry.state = CTP_QUERY_STATE_DONE;
        }
    }
}

void CCtpTradeDataMgr::PurgeDoneQueries() {
    const std::lock_guard lock(m_lockQueryQueue);
    std::erase_if(m_vecQueries, [](const CtpQueryRequest& entry) { return entry.state == CTP_QUERY_STATE_DONE; });
}

// Only the contract, margin rate and option cost queries use the parameter. A new kind needs a
// case here: without one nothing is sent, the entry stays WAITING and holds up those behind it.
void CCtpTradeDataMgr::SendQuery(const CtpQueryRequest& request) {
    switch (request.kind) {
    case CTP_QUERY_POSITION:
        return SendQueryPositions();
    case CTP_QUERY_ORDER:
        return SendQueryOrders();
    case CTP_QUERY_CONTRACTS:
        return SendQueryContracts(request.param);
    case CTP_QUERY_TRADING_ACCOUNT:
        return SendQueryTradingAccount();
    case CTP_QUERY_TRADE:
        return SendQueryTrades();
    case CTP_QUERY_SETTLEMENT_CONFIRM:
        return SendQuerySettlementConfirm();
    case CTP_QUERY_SETTLEMENT_INFO:
        return SendQuerySettlementInfo();
    case CTP_QUERY_INVESTOR:
        return SendQueryInvestor();
    case CTP_QUERY_TRANSFER_BANK:
        return SendQueryTransferBanks();
    case CTP_QUERY_TRANSFER_SERIAL:
        return SendQueryTransferSerials();
    case CTP_QUERY_BANK_BALANCE:
        return SendQueryBankBalance();
    case CTP_QUERY_ACCOUNT_REGISTER:
        return SendQueryAccountRegister();
    case CTP_QUERY_MARGIN_RATE:
        return SendQueryMarginRate(request.param);
    case CTP_QUERY_OPTION_TRADE_COST:
        return SendQueryOptionTradeCost(request.param);
    }
}

// The pattern of the plain queries: without a handler nothing happens and the entry stays WAITING;
// otherwise broker and investor come from the current login and every attempt uses up a request
// number.
void CCtpTradeDataMgr::SendQueryPositions() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryInvestorPositionField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    const int result = m_pTradeHandler->GetApi()->ReqQryInvestorPosition(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询投资者持仓......发送成功\n",
                    L"请求查询投资者持仓......发送失败，错误序号=[%d]\n");
    // CTP returns 0 when it takes the request and a negative code otherwise, for instance when
    // queries follow each other too fast. The entry then stays WAITING and is tried again.
    if (result == 0) {
        MarkQuerySent(CTP_QUERY_POSITION);
    }
}

void CCtpTradeDataMgr::SendQueryOrders() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    // Reset before the request goes out, so it cannot overwrite anything that happens after the
    // send; it is reset even if the send is then refused.
    g_nOrderQuerySeq = 0;
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryOrderField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    const int result = m_pTradeHandler->GetApi()->ReqQryOrder(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询报单......发送成功\n", L"请求查询报单......发送失败，序号=[%d]\n");
    if (result == 0) {
        MarkQuerySent(CTP_QUERY_ORDER);
    }
}

// The contract table comes from the terminal's dictionary: nothing goes to the front, the step is done at once.
void CCtpTradeDataMgr::SendQueryContracts(std::string) {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    MarkQueryDone(CTP_QUERY_CONTRACTS);
}

void CCtpTradeDataMgr::SendQueryTradingAccount() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    // Held across the call, so an answer that comes back at once is stored after the clearing, not wiped by it.
    const std::lock_guard lock(m_lockAccount);
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryTradingAccountField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    SetFieldText(request.CurrencyID, "CNY");
    const int result = m_pTradeHandler->GetApi()->ReqQryTradingAccount(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询资金账户......发送成功\n", L"请求查询资金账户......发送失败，序号=[%d]\n");
    // Leaving before the clearing keeps the last known account on view when the request was
    // refused.
    if (result != 0) {
        return;
    }
    // The queue lock is taken here inside m_lockAccount, so a thread holding the queue lock must
    // not wait for the account lock.
    MarkQuerySent(CTP_QUERY_TRADING_ACCOUNT);
    // Readers see no account until the answer is stored.
    m_tradingAccount = {};
    m_tradingAccountEx = {};
}

void CCtpTradeDataMgr::SendQueryTrades() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    // Held until the query is marked, so code that needs m_lockTrade cannot run between the send
    // and the change to SENT.
    const std::lock_guard lock(m_lockTrade);
    if (m_pTradeHandler->SendQryTrade() == 0) {
        MarkQuerySent(CTP_QUERY_TRADE);
    }
}

void CCtpTradeDataMgr::SendQuerySettlementConfirm() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    const std::lock_guard lock(m_lockTrade);
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQrySettlementInfoConfirmField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    SetFieldText(request.CurrencyID, "CNY");
    const int result = m_pTradeHandler->GetApi()->ReqQrySettlementInfoConfirm(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询结算信息确认......发送成功\n",
                    L"请求查询结算信息确认......发送失败，错误序号=[%d]\n");
    if (result == 0) {
        MarkQuerySent(CTP_QUERY_SETTLEMENT_CONFIRM);
    }
}

void CCtpTradeDataMgr::SendQuerySettlementInfo() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    const std::lock_guard lock(m_lockTrade);
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQrySettlementInfoField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    const int result = m_pTradeHandler->GetApi()->ReqQrySettlementInfo(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询投资者结算结果......发送成功\n",
                    L"请求查询投资者结算结果......发送失败，错误序号=[%d]\n");
    if (result == 0) {
        MarkQuerySent(CTP_QUERY_SETTLEMENT_INFO);
    }
}

void CCtpTradeDataMgr::SendQueryInvestor() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    // The handler builds and sends this request itself; its result is read like the API's, with 0
    // meaning accepted.
    if (m_pTradeHandler->SendQryInvestor() == 0) {
        MarkQuerySent(CTP_QUERY_INVESTOR);
    }
}

void CCtpTradeDataMgr::SendQueryTransferBanks() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    // The loaded flags of the transfer stores are cleared under their lock held across the call, so a quick
    // answer is not marked stale after it has arrived.
    const std::lock_guard lock(m_lockTransferBank);
    if (m_pTradeHandler->SendQryTransferBank() == 0) {
        MarkQuerySent(CTP_QUERY_TRANSFER_BANK);
        // Cleared only after an accepted send, so a refused one leaves the old list valid. The old
        // records stay readable meanwhile, but GetTransferBanks returns false until the new list
        // is complete.
        m_bBanksLoaded = false;
    }
}

void CCtpTradeDataMgr::SendQueryTransferSerials() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    const std::lock_guard lock(m_lockTransferSerial);
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryTransferSerialField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    // The transfer requests identify the customer by account, and the login's investor number is
    // used for it.
    SetFieldText(request.AccountID, identity.InvestorID);
    const int result = m_pTradeHandler->GetApi()->ReqQryTransferSerial(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询转帐流水......发送成功\n", L"请求查询转帐流水......发送失败，错误序号=[%d]\n");
    if (result == 0) {
        MarkQuerySent(CTP_QUERY_TRANSFER_SERIAL);
        m_bSerialsLoaded = false;
    }
}

// Sends the record that SetBankQueryRecord stored, with branch, broker and account overwritten
// here. The passwords exist in two places during the call, the stored record and the local copy,
// and each is wiped on its own terms.
void CCtpTradeDataMgr::SendQueryBankBalance() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcReqQueryAccountField request = m_bankQueryRecord;
    SetFieldText(request.BankBranchID, "0000");
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.AccountID, identity.InvestorID);
    const int result = m_pTradeHandler->GetApi()->ReqQueryBankAccountMoneyByFuture(&request, g_nRequestID++);
    // The local copy is wiped whether or not the send succeeded, since a retry starts again from
    // m_bankQueryRecord.
    WipePasswords(request);
    TraceSendResult(result, L"期货发起查询银行余额请求......发送成功\n",
                    L"期货发起查询银行余额请求......发送失败，错误序号=[%d]\n");
    if (result == 0) {
        // The passwords have done their work; the window prepares the record afresh for the next query. A refused
        // send keeps them for the next tick's try, and a dropped query takes them with it (WipeDroppedBankQuery).
        WipePasswords(m_bankQueryRecord);
        MarkQuerySent(CTP_QUERY_BANK_BALANCE);
    }
}

// Wipes the stored passwords unless a balance query is still waiting to use them. An entry that is
// SENT, DONE or gone no longer needs them, because the send works from its own copy.
void CCtpTradeDataMgr::WipeDroppedBankQuery() {
    {
        const std::lock_guard lock(m_lockQueryQueue);
        for (const CtpQueryRequest& entry : m_vecQueries) {
            if (entry.kind == CTP_QUERY_BANK_BALANCE && entry.state == CTP_QUERY_STATE_WAITING) {
                return;
            }
        }
    }
    // The record is the UI thread's own: the thread that dropped the query leaves it alone, and it is wiped here.
    WipePasswords(m_bankQueryRecord);
}

void CCtpTradeDataMgr::SendQueryAccountRegister() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    const std::lock_guard lock(m_lockAccountRegister);
    if (m_pTradeHandler->SendQryAccountregister() == 0) {
        MarkQuerySent(CTP_QUERY_ACCOUNT_REGISTER);
        // As with the banks, the flag falls only once the request is accepted, and
        // m_lockAccountRegister keeps a quick answer from setting it first.
        m_bRegistersLoaded = false;
    }
}

// param is the instrument ID, and the rate asked for is the one for speculative positions.
void CCtpTradeDataMgr::SendQueryMarginRate(std::string param) {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryInstrumentMarginRateField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    SetFieldText(request.InstrumentID, param);
    request.HedgeFlag = THOST_FTDC_HF_Speculation;
    const int result = m_pTradeHandler->GetApi()->ReqQryInstrumentMarginRate(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询合约保证金率......发送成功\n",
                    L"请求查询合约保证金率......发送失败，错误序号=[%d]\n");
    if (result == 0) {
        MarkQuerySent(CTP_QUERY_MARGIN_RATE);
    }
}

// The request needs the contract's previous settlement price as its input price, so the quote must
// be at hand before anything can be sent.
void CCtpTradeDataMgr::SendQueryOptionTradeCost(std::string param) {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    CThostFtdcDepthMarketDataField quote = {};
    // A missing quote closes the query instead of leaving it WAITING as a refused send does.
    if (!GetDepthMarketData(param, quote)) {
        // Waiting for a quote would hold up every later query; the quote panel asks again on a later refresh.
        MarkQueryDone(CTP_QUERY_OPTION_TRADE_COST);
        return;
    }
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryOptionInstrTradeCostField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    SetFieldText(request.InstrumentID, param);
    request.HedgeFlag = THOST_FTDC_HF_Speculation;
    request.InputPrice = quote.PreSettlementPrice;
    request.UnderlyingPrice = 0.0;
    if (m_pTradeHandler->GetApi()->ReqQryOptionInstrTradeCost(&request, g_nRequestID++) == 0) {
        MarkQuerySent(CTP_QUERY_OPTION_TRADE_COST);
    }
}
