#include "CCtpTradeDataMgr.h"

#include "CTradeAnswerSink.h"
#include "CTraderSpi.h"
#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"
#include "FuturesText.h"
#include "Reorder.h"
#include "TradeDataId.h"
#include "TextHelpers.h"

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
    if (pInstance == nullptr) {
        pInstance = new CCtpTradeDataMgr();
        g_pInstance = pInstance;
    }
    return pInstance;
}

CCtpTradeDataMgr* CCtpTradeDataMgr::ReplaceInstance(CCtpTradeDataMgr* pInstance) {
    return g_pInstance.exchange(pInstance);
}

void CCtpTradeDataMgr::StoreOrders(const CThostFtdcOrderField* pOrder, bool bIsLast) {
    const std::lock_guard lock(m_lockOrder);
    if (pOrder != nullptr) {
        m_vecOrdersGather.push_back(*pOrder);
    }
    if (!bIsLast) {
        return;
    }
    m_vecOrders.swap(m_vecOrdersGather);
    m_vecOrdersGather.clear();
    MarkQueryDone(CTP_QUERY_ORDER);
    ++m_nOrdersVersion;
    m_vecTodayOrders = m_vecOrders;
    m_todayOrderIndex.Rebuild(m_vecTodayOrders);
    RebuildWorkingOrders();
    PushRspInfo(FT_RSP_QUERY_ORDERS, 0, "");
}

bool CCtpTradeDataMgr::UpdateOrderFromReturn(const CThostFtdcOrderField& order) {
    const std::lock_guard lock(m_lockOrder);
    ++m_nOrdersVersion;
    KeepWorkingOrder(order);
    if (const std::size_t known = m_todayOrderIndex.Find(order); known != OrderIndex::npos) {
        m_vecTodayOrders[known] = order;
        return true;
    }
    m_todayOrderIndex.Add(order);
    m_vecTodayOrders.push_back(order);
    return true;
}

CLockedRef<const std::vector<CThostFtdcOrderField>> CCtpTradeDataMgr::GetOrderList() {
    return {m_lockOrder, m_vecOrders};
}

CLockedRef<const std::vector<CThostFtdcOrderField>> CCtpTradeDataMgr::AllOrders() {
    return {m_lockOrder, m_vecTodayOrders};
}

void CCtpTradeDataMgr::SortTodayOrders(const RecordOrder<CThostFtdcOrderField>& orderOf) {
    const std::lock_guard lock(m_lockOrder);
    const std::vector<size_t> order = orderOf(m_vecTodayOrders);
    if (Reorder(m_vecTodayOrders, order)) {
        m_todayOrderIndex.FollowReorder(order);
    }
}

CLockedRef<const std::vector<CThostFtdcOrderField>> CCtpTradeDataMgr::WorkingOrders() {
    return {m_lockOrder, m_vecWorkingOrders};
}

int CCtpTradeDataMgr::GetOrdersVersion() const {
    const std::lock_guard lock(m_lockOrder);
    return m_nOrdersVersion;
}

bool CCtpTradeDataMgr::IsWorkingStatus(char orderStatus, char orderSubmitStatus) {
    return FUTURES::IsOrderStatusCanCanceledByName(FUTURES::GetOrderStatusName(orderStatus, orderSubmitStatus));
}

void CCtpTradeDataMgr::StoreTrades(const CThostFtdcTradeField* pTrade, bool bIsLast) {
    const std::lock_guard lock(m_lockTrade);
    if (pTrade != nullptr) {
        m_vecTradesGather.push_back(*pTrade);
    }
    if (!bIsLast) {
        return;
    }
    m_vecTrades.swap(m_vecTradesGather);
    m_vecTradesGather.clear();
    MarkQueryDone(CTP_QUERY_TRADE);
    ++m_nTradesVersion;
    m_vecTodayTrades = m_vecTrades;
    PushRspInfo(FT_RSP_QUERY_TRADES, 0, "");
}

void CCtpTradeDataMgr::GetTrades(std::vector<CThostFtdcTradeField>& out) const {
    const std::lock_guard lock(m_lockTrade);
    out = m_vecTrades;
}

CLockedRef<const std::vector<CThostFtdcTradeField>> CCtpTradeDataMgr::TodayTrades() {
    return {m_lockTrade, m_vecTodayTrades};
}

void CCtpTradeDataMgr::SortTodayTrades(const RecordOrder<CThostFtdcTradeField>& orderOf) {
    const std::lock_guard lock(m_lockTrade);
    Reorder(m_vecTodayTrades, orderOf(m_vecTodayTrades));
}

int CCtpTradeDataMgr::GetTradesVersion() const {
    const std::lock_guard lock(m_lockTrade);
    return m_nTradesVersion;
}

void CCtpTradeDataMgr::StoreInvestor(const CThostFtdcInvestorField* pInvestor, bool bIsLast) {
    const std::lock_guard lock(m_lockInvestor);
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
    m_mapMarginRates[instrumentId] = *pRate;
    PushRspInfo(FT_RSP_QUERY_MARGIN_RATE, 0, "");
}

bool CCtpTradeDataMgr::GetLongMarginRatio(const std::string& code, double& ratio) const {
    const std::lock_guard lock(m_lockMarginRate);
    const auto found = m_mapMarginRates.find(code);
    if (found == m_mapMarginRates.end()) {
        return false;
    }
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

void CCtpTradeDataMgr::SetSelectedPosition(const FUTURES::MoxCCHZCXRes_FT30014& position) {
    m_selectedPosition = position;
    m_strSelectedInvestor = LoggedInInvestor();
}

const FUTURES::MoxCCHZCXRes_FT30014* CCtpTradeDataMgr::GetSelectedPosition() {
    // The new investor may hold the same contract: a close must not take the side chosen for the one before.
    if (!m_selectedPosition.InstrumentID.IsEmpty() && LoggedInInvestor() != m_strSelectedInvestor) {
        ClearSelectedPosition();
    }
    return &m_selectedPosition;
}

void CCtpTradeDataMgr::ClearSelectedPosition() {
    m_selectedPosition.InstrumentID.Empty();
}

int CCtpTradeDataMgr::GetAccountVersion() const {
    const std::lock_guard lock(m_lockAccount);
    return m_nAccountVersion;
}

bool CCtpTradeDataMgr::IsFundsReady() const {
    return m_bAccountStored && m_bPositionsBuilt;
}
