/*
 * Holds the session's orders, trades, investor, rates, option costs and quotes between the CTP
 * callbacks that write them and the windows that read them, and makes the process-wide manager.
 * Order and trade answers come one record per call: the records gather aside until the call
 * flagged as last puts them in place, marks the query done, raises the version and queues a result
 * for the windows. Between answers, single order returns are merged into today's orders through an
 * index. Rates, costs and quotes are map entries that a newer record overwrites. Readers get a
 * copy or a view that comes with the store's lock; the selected position has no lock and stays on
 * the UI thread.
 */
#include "CCtpTradeDataMgr.h"

#include "CTradeAnswerSink.h"
#include "CTraderSpi.h"
#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"
#include "FuturesText.h"
#include "TradeDataId.h"
#include "TextHelpers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

namespace {

std::string LoggedInInvestor() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    return FieldText(identity.InvestorID);
}

} // namespace

namespace {

std::atomic<CCtpTradeDataMgr*> g_pInstance{nullptr};

} // namespace

CCtpTradeDataMgr::CCtpTradeDataMgr() {
    CTraderSpi::HandAnswersTo(&CTradeAnswerSink::Instance());
}

CCtpTradeDataMgr* CCtpTradeDataMgr::GetInstance() {
    CCtpTradeDataMgr* pInstance = g_pInstance.load();
    // The test and the store below are two separate steps, so the first call must have finished
    // before a second thread calls; otherwise each could make a manager of its own.
    if (pInstance == nullptr) {
        pInstance = new CCtpTradeDataMgr();
        g_pInstance = pInstance;
    }
    return pInstance;
}

// Nothing is deleted here: the caller takes over the pointer it gets back. After a null is put in
// place, the next GetInstance makes a new manager.
CCtpTradeDataMgr* CCtpTradeDataMgr::ReplaceInstance(CCtpTradeDataMgr* pInstance) {
    return g_pInstance.exchange(pInstance);
}

namespace {

// A new answer is gathered in room for one as large as the last: it does not move while it grows.
template <class Record> void GatherRecord(std::vector<Record>& gather, const Record* pRecord, std::size_t lastSize) {
    if (pRecord == nullptr) {
        return;
    }
    // Room is reserved only at the first record of an answer: after a last answer of 500 records
    // there is room for 516, so 16 new ones fit before the vector has to grow.
    if (gather.empty()) {
        gather.reserve(lastSize + 16);
    }
    gather.push_back(*pRecord);
}

} // namespace

// A null record adds nothing, but its last flag still counts: a last call with nothing gathered
// replaces the current orders, their index and the working orders with empty ones.
void CCtpTradeDataMgr::StoreOrders(const CThostFtdcOrderField* pOrder, bool bIsLast) {
    const std::lock_guard lock(m_lockOrder);
    if (pOrder != nullptr) {
        GatherOrder(*pOrder);
    }
    if (!bIsLast) {
        return;
    }
    // The gathered records become the current orders and today's orders at once, without a copy; the lists and the
    // cancels still reading the previous answer keep it until they let go.
    m_todayOrders.TakeAnswer(std::exchange(m_vecOrdersGather, {}));
    // The index and the working list refer to orders by slot, so they have to change under the
    // same lock hold as the records they were built from. Each exchange also leaves its gathering
    // member empty, so the next answer starts at slot 0 again.
    m_todayOrderIndex = std::exchange(m_gatheredOrderIndex, {});
    m_workingOrders = std::exchange(m_gatheredWorkingOrders, {});
    MarkQueryDone(CTP_QUERY_ORDER);
    ++m_nOrdersVersion;
    PushRspInfo(FT_RSP_QUERY_ORDERS, 0, "");
}

void CCtpTradeDataMgr::GatherOrder(const CThostFtdcOrderField& order) {
    const std::size_t lastSize = m_todayOrders.AnswerRecords()->size();
    // Taken before the record is pushed, the size is the position the record is about to get: with
    // 3 records gathered, the new one goes to slot 3.
    const std::size_t slot = m_vecOrdersGather.size();
    if (slot == 0) {
        m_gatheredOrderIndex.Reserve(lastSize + 16);
    }
    GatherRecord(m_vecOrdersGather, &order, lastSize);
    // Indexed while the record is at hand: a busy day's answer is not read through again, under the lock, at its end.
    m_gatheredOrderIndex.Add(order, slot);
    if (IsOrderActive(order)) {
        m_gatheredWorkingOrders.Append(order, slot);
    }
}

// Merges one order return into today's orders. A known order is overwritten in its slot, so the
// index needs no change; an unknown one is added and indexed. The working list is brought up to
// date in both cases, as a return may change whether the order still works. The result is true in
// either case.
bool CCtpTradeDataMgr::UpdateOrderFromReturn(const CThostFtdcOrderField& order) {
    const std::lock_guard lock(m_lockOrder);
    ++m_nOrdersVersion;
    std::size_t slot = FindTodayOrder(order);
    if (slot != OrderIndex::npos) {
        m_todayOrders.Replace(slot, order);
    } else {
        slot = m_todayOrders.Add(order);
        m_todayOrderIndex.Add(order, slot);
    }
    KeepWorkingOrder(order, slot);
    return true;
}

std::size_t CCtpTradeDataMgr::FindTodayOrder(const CThostFtdcOrderField& order) const {
    const OrderIndex::Found found = m_todayOrderIndex.Find(order);
    if (found.ambiguous) {
        // The order is held twice: the return goes to the record nearer the front of the list as it stands now.
        const auto rows = m_todayOrders.RowsView();
        const auto first = std::find_if(rows.begin(), rows.end(), [&order](const CThostFtdcOrderField& o) {
            return OrderIndex::IsSameOrder(o, order);
        });
        // The search ran over rows, whose order the lists can change, so the row number is turned
        // back into a slot before it is handed out.
        return first == rows.end() ? OrderIndex::npos : rows.SlotAt(static_cast<std::size_t>(first - rows.begin()));
    }
    // The index only proposes a slot; the record there is compared with the order before it is
    // accepted. The npos test must come first, as npos is no slot to read.
    if (found.slot == OrderIndex::npos || !OrderIndex::IsSameOrder(m_todayOrders.AtSlot(found.slot), order)) {
        return OrderIndex::npos;
    }
    return found.slot;
}

CLockedRef<const std::vector<CThostFtdcOrderField>> CCtpTradeDataMgr::GetOrderList() {
    return {m_lockOrder, *m_todayOrders.AnswerRecords()};
}

CLockedRef<const CCtpTradeDataMgr::TodayOrders> CCtpTradeDataMgr::AllOrders() {
    return {m_lockOrder, m_todayOrders};
}

CLockedRef<CCtpTradeDataMgr::TodayOrders> CCtpTradeDataMgr::ArrangeTodayOrders() {
    return {m_lockOrder, m_todayOrders};
}

// The view pairs the working list with today's orders, so both are read under the one order lock
// that guards them.
CLockedView<WorkingOrderList::View> CCtpTradeDataMgr::WorkingOrders() {
    return {m_lockOrder, m_workingOrders.Of(m_todayOrders)};
}

int CCtpTradeDataMgr::GetOrdersVersion() const {
    const std::lock_guard lock(m_lockOrder);
    return m_nOrdersVersion;
}

bool CCtpTradeDataMgr::IsWorkingStatus(char orderStatus, char orderSubmitStatus) {
    // The two codes alone decide, and an answer asks for each of a day's orders: every pair is worked out once.
    // 0 not yet known, 1 not working, 2 working.
    static std::array<std::atomic<std::uint8_t>, 256 * 256> s_known{};
    // The casts to unsigned char keep the index within the table where char is signed. Status '3'
    // (51) with submit status '0' (48) gives 51 * 256 + 48 = 13104.
    std::atomic<std::uint8_t>& known =
        s_known[static_cast<unsigned char>(orderStatus) * 256u + static_cast<unsigned char>(orderSubmitStatus)];
    std::uint8_t value = known.load(std::memory_order_relaxed);
    if (value == 0) {
        const bool working =
            FUTURES::IsOrderStatusCanCanceledByName(FUTURES::GetOrderStatusName(orderStatus, orderSubmitStatus));
        value = working ? 2 : 1;
        // Relaxed order is enough: the entry stands alone and guards no other data. Two threads
        // that meet an unknown pair at once both work it out and store the same value.
        known.store(value, std::memory_order_relaxed);
    }
    return value == 2;
}

// Works like StoreOrders, but trades have no index and no working list, so the records alone are
// swapped. A last call with nothing gathered leaves today's trades empty.
void CCtpTradeDataMgr::StoreTrades(const CThostFtdcTradeField* pTrade, bool bIsLast) {
    const std::lock_guard lock(m_lockTrade);
    GatherRecord(m_vecTradesGather, pTrade, m_todayTrades.AnswerRecords()->size());
    if (!bIsLast) {
        return;
    }
    m_todayTrades.TakeAnswer(std::exchange(m_vecTradesGather, {}));
    MarkQueryDone(CTP_QUERY_TRADE);
    ++m_nTradesVersion;
    PushRspInfo(FT_RSP_QUERY_TRADES, 0, "");
}

// Replaces the caller's vector with a copy, so the trade lock is free again once the call returns.
void CCtpTradeDataMgr::GetTrades(std::vector<CThostFtdcTradeField>& out) const {
    const std::lock_guard lock(m_lockTrade);
    out = *m_todayTrades.AnswerRecords();
}

CLockedRef<const CCtpTradeDataMgr::TodayTradeRecords> CCtpTradeDataMgr::TodayTrades() {
    return {m_lockTrade, m_todayTrades};
}

CLockedRef<CCtpTradeDataMgr::TodayTradeRecords> CCtpTradeDataMgr::ArrangeTodayTrades() {
    return {m_lockTrade, m_todayTrades};
}

int CCtpTradeDataMgr::GetTradesVersion() const {
    const std::lock_guard lock(m_lockTrade);
    return m_nTradesVersion;
}

void CCtpTradeDataMgr::StoreInvestor(const CThostFtdcInvestorField* pInvestor, bool bIsLast) {
    const std::lock_guard lock(m_lockInvestor);
    // A last call without a record still completes the query, but the investor stored earlier
    // stays.
    if (pInvestor != nullptr) {
        m_investor = *pInvestor;
    }
    if (bIsLast) {
        MarkQueryDone(CTP_QUERY_INVESTOR);
    }
}

CString CCtpTradeDataMgr::GetInvestorName() const {
    const std::lock_guard lock(m_lockInvestor);
    return GbkToWide(FieldText(m_investor.InvestorName));
}

void CCtpTradeDataMgr::StoreMarginRate(const std::string& instrumentId,
                                       const CThostFtdcInstrumentMarginRateField* pRate) {
    if (pRate == nullptr) {
        return;
    }
    const std::lock_guard lock(m_lockMarginRate);
    // The key is the id passed in, not the one inside the record, so GetLongMarginRatio and
    // HasMarginRate find the rate only under that same id.
    m_mapMarginRates[instrumentId] = *pRate;
    PushRspInfo(FT_RSP_QUERY_MARGIN_RATE, 0, "");
}

bool CCtpTradeDataMgr::GetLongMarginRatio(const std::string& code, double& ratio) const {
    const std::lock_guard lock(m_lockMarginRate);
    const auto found = m_mapMarginRates.find(code);
    if (found == m_mapMarginRates.end()) {
        return false;
    }
    // Only the ratio by money is handed out; the record's amount by volume is not part of the
    // answer. When no rate is stored, ratio keeps the value the caller gave it.
    ratio = found->second.LongMarginRatioByMoney;
    return true;
}

bool CCtpTradeDataMgr::HasMarginRate(const std::string& code) const {
    const std::lock_guard lock(m_lockMarginRate);
    return m_mapMarginRates.count(code) != 0;
}

void CCtpTradeDataMgr::StoreOptionTradeCost(const CThostFtdcOptionInstrTradeCostField* pCost) {
    if (pCost == nullptr) {
        return;
    }
    const std::lock_guard lock(m_lockOptionCost);
    // Filed under the record's own InstrumentID, unlike the margin rates, and no result is queued
    // for the windows.
    m_mapOptionCosts[FieldText(pCost->InstrumentID)] = *pCost;
}

bool CCtpTradeDataMgr::GetOptionTradeCost(const std::string& code, CThostFtdcOptionInstrTradeCostField& out) const {
    const std::lock_guard lock(m_lockOptionCost);
    const auto found = m_mapOptionCosts.find(code);
    if (found == m_mapOptionCosts.end()) {
        return false;
    }
    out = found->second;
    return true;
}

bool CCtpTradeDataMgr::HasOptionTradeCost(const std::string& code) const {
    const std::lock_guard lock(m_lockOptionCost);
    return m_mapOptionCosts.count(code) != 0;
}

void CCtpTradeDataMgr::StoreDepthMarketData(const CThostFtdcDepthMarketDataField* pQuote) {
    if (pQuote == nullptr) {
        return;
    }
    const std::lock_guard lock(m_lockQuote);
    m_mapQuotes[FieldText(pQuote->InstrumentID)] = *pQuote;
}

// Takes the code as the key just as it is, while GetLastPrice first maps its code through the
// dictionary. Without a stored quote, out is left untouched.
bool CCtpTradeDataMgr::GetDepthMarketData(const std::string& code, CThostFtdcDepthMarketDataField& out) const {
    const std::lock_guard lock(m_lockQuote);
    const auto found = m_mapQuotes.find(code);
    if (found == m_mapQuotes.end()) {
        return false;
    }
    out = found->second;
    return true;
}

double CCtpTradeDataMgr::GetLastPrice(const std::string& code) const {
    // Mapped before the quote lock is taken: the quote lock stays innermost.
    const std::string ctpCode = GetCtpCode(code);
    const std::lock_guard lock(m_lockQuote);
    const auto found = m_mapQuotes.find(ctpCode);
    return found != m_mapQuotes.end() ? found->second.LastPrice : 0.0;
}

// The investor is noted beside the position so that GetSelectedPosition can tell a later login by
// someone else.
void CCtpTradeDataMgr::SetSelectedPosition(const FUTURES::MoxCCHZCXRes_FT30014& position) {
    m_selectedPosition = position;
    m_strSelectedInvestor = LoggedInInvestor();
}

// Does not return null: an empty InstrumentID is what says that nothing is selected. The pointer
// leads to the member itself, so a later selection or clearing shows through it.
const FUTURES::MoxCCHZCXRes_FT30014* CCtpTradeDataMgr::GetSelectedPosition() {
    // The new investor may hold the same contract: a close must not take the side chosen for the one before.
    if (!m_selectedPosition.InstrumentID.IsEmpty() && LoggedInInvestor() != m_strSelectedInvestor) {
        ClearSelectedPosition();
    }
    return &m_selectedPosition;
}

void CCtpTradeDataMgr::ClearSelectedPosition() {
    // Only the contract id is emptied; the other fields keep their old values, so test
    // InstrumentID before using them.
    m_selectedPosition.InstrumentID.Empty();
}

int CCtpTradeDataMgr::GetAccountVersion() const {
    const std::lock_guard lock(m_lockAccount);
    return m_nAccountVersion;
}

bool CCtpTradeDataMgr::IsFundsReady() const {
    // Both flags are atomic, so this can be asked without taking the account lock or the position
    // lock, whichever answer came first.
    return m_bAccountStored && m_bPositionsBuilt;
}
