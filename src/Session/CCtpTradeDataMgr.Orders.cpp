#include "CCtpTradeDataMgr.h"

#include "CTradeHandler.h"
#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"
#include "SendTrace.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBuyOpen = 0;
constexpr int kSellOpen = 1;
constexpr int kBuyClose = 2;
constexpr int kSellClose = 3;

} // namespace

int CCtpTradeDataMgr::BuyOpen(const std::string& code, double price, int volume) {
    if (m_pTradeHandler == nullptr) {
        return 0;
    }
    const std::string instrumentId = GetCtpCode(code);
    CThostFtdcInstrumentField instrument = {};
    GetInstrument(instrumentId, instrument);
    return m_pTradeHandler->SendOrderInsert(instrumentId, price, volume, kBuyOpen, THOST_FTDC_OF_Close,
                                            FieldText(instrument.ExchangeID)) == 0
               ? CTradeHandler::LastOrderRef()
               : 0;
}

int CCtpTradeDataMgr::SellOpen(const std::string& code, double price, int volume) {
    if (m_pTradeHandler == nullptr) {
        return 0;
    }
    const std::string instrumentId = GetCtpCode(code);
    CThostFtdcInstrumentField instrument = {};
    GetInstrument(instrumentId, instrument);
    return m_pTradeHandler->SendOrderInsert(instrumentId, price, volume, kSellOpen, THOST_FTDC_OF_Close,
                                            FieldText(instrument.ExchangeID)) == 0
               ? CTradeHandler::LastOrderRef()
               : 0;
}

std::vector<int> CCtpTradeDataMgr::CloseLong(const std::string& code, double price, int volume) {
    return ClosePosition(code, price, volume, THOST_FTDC_PD_Long, kSellClose);
}

std::vector<int> CCtpTradeDataMgr::CloseShort(const std::string& code, double price, int volume) {
    return ClosePosition(code, price, volume, THOST_FTDC_PD_Short, kBuyClose);
}

std::vector<int> CCtpTradeDataMgr::ClosePosition(const std::string& code, double price, int volume, char posiDirection,
                                                 int kind) {
    std::vector<int> sent;
    if (m_pTradeHandler == nullptr) {
        return sent;
    }
    const std::string instrumentId = GetCtpCode(code);
    CThostFtdcInstrumentField instrument = {};
    if (!GetInstrument(instrumentId, instrument)) {
        return sent;
    }
    const std::string exchangeId = FieldText(instrument.ExchangeID);
    for (const CloseLeg& leg : SplitClose(exchangeId, volume, TodayClosable(instrumentId, posiDirection))) {
        if (m_pTradeHandler->SendOrderInsert(instrumentId, price, leg.volume, kind, leg.offsetFlag, exchangeId) == 0) {
            sent.push_back(CTradeHandler::LastOrderRef());
        }
    }
    return sent;
}

int CCtpTradeDataMgr::TodayClosable(const std::string& instrumentId, char posiDirection) const {
    int today = 0;
    int yesterday = 0;
    GetClosableVolume(today, yesterday, GbkToWide(instrumentId), posiDirection, THOST_FTDC_HF_Speculation);
    return today;
}

std::vector<CCtpTradeDataMgr::CloseLeg> CCtpTradeDataMgr::SplitClose(const std::string& exchangeId, int volume,
                                                                     int todayClosable) {
    if (exchangeId != "SHFE" && exchangeId != "INE") {
        return {{volume, THOST_FTDC_OF_Close}};
    }
    if (volume <= todayClosable) {
        return {{volume, THOST_FTDC_OF_CloseToday}};
    }
    if (todayClosable > 0) {
        return {{todayClosable, THOST_FTDC_OF_CloseToday}, {volume - todayClosable, THOST_FTDC_OF_CloseYesterday}};
    }
    // A negative today figure (more frozen than held) must not enlarge the order: the whole volume is yesterday's.
    return {{volume, THOST_FTDC_OF_CloseYesterday}};
}

void CCtpTradeDataMgr::CancelOrderRecord(const CThostFtdcOrderField& order) {
    const std::lock_guard lock(m_lockOrder);
    // A list's copy may be older than the day's record of the same order: that one decides, so an order traded or
    // cancelled meanwhile is not cancelled again. A working order is found at once; only for one that works no longer
    // does the day have to be looked through.
    const CThostFtdcOrderField* current = &order;
    if (const std::size_t working = m_workingOrders.Find(m_todayOrders, order); working != WorkingOrderList::npos) {
        current = &m_workingOrders.Of(m_todayOrders)[working];
    } else {
        const auto known = std::find_if(m_todayOrders.begin(), m_todayOrders.end(),
                                        [&order](const auto& o) { return WorkingOrderList::IsSameOrder(o, order); });
        current = known != m_todayOrders.end() ? &*known : &order;
    }
    if (IsOrderActive(*current) && m_pTradeHandler != nullptr) {
        m_pTradeHandler->SendOrderAction(*current);
    }
}

void CCtpTradeDataMgr::CancelOrderByIndex(int index, const CThostFtdcOrderField& confirmed) {
    const std::lock_guard lock(m_lockOrder);
    const std::vector<CThostFtdcOrderField>& orders = *m_todayOrders.AnswerRecords();
    if (index < 0 || static_cast<size_t>(index) >= orders.size() || m_pTradeHandler == nullptr) {
        return;
    }
    const CThostFtdcOrderField& order = orders[static_cast<size_t>(index)];
    if (WorkingOrderList::IsSameOrder(order, confirmed) && IsOrderActive(order)) {
        m_pTradeHandler->SendOrderAction(order);
    }
}

void CCtpTradeDataMgr::KeepWorkingOrder(const CThostFtdcOrderField& order, std::size_t slot) {
    const std::size_t known = m_workingOrders.Find(m_todayOrders, order);
    if (!IsOrderActive(order)) {
        if (known != WorkingOrderList::npos) {
            m_workingOrders.Erase(order, known);
        }
    } else if (known != WorkingOrderList::npos) {
        m_workingOrders.MoveTo(known, slot);
    } else {
        m_workingOrders.Append(order, slot);
    }
}

bool CCtpTradeDataMgr::IsOrderActive(const CThostFtdcOrderField& order) const {
    return IsWorkingStatus(order.OrderStatus, order.OrderSubmitStatus);
}

void CCtpTradeDataMgr::QueryMaxOrderVolume(const std::string& instrumentId) {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryMaxOrderVolumeField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    SetFieldText(request.InstrumentID, instrumentId);
    request.Direction = THOST_FTDC_D_Buy;
    request.OffsetFlag = THOST_FTDC_OF_Open;
    request.HedgeFlag = THOST_FTDC_HF_Speculation;
    request.MaxVolume = 1;
    const int result = m_pTradeHandler->GetApi()->ReqQryMaxOrderVolume(&request, g_nRequestID++);
    TraceSendResult(result, L"查询最大报单数量请求......发送成功\n",
                    L"查询最大报单数量请求......发送失败，错误序号=[%d]\n");
}

void CCtpTradeDataMgr::StoreMaxOrderVolume(const std::string& instrumentId, int maxVolume,
                                           const CThostFtdcRspInfoField* pRspInfo) {
    // A refused query carries no volume the front would accept.
    if (pRspInfo != nullptr && pRspInfo->ErrorID != 0) {
        return;
    }
    const std::lock_guard lock(m_lockMaxVolume);
    m_mapMaxVolume[instrumentId] = maxVolume;
}

int CCtpTradeDataMgr::GetMaxOrderVolume(const std::string& instrumentId) {
    const std::lock_guard lock(m_lockMaxVolume);
    const auto found = m_mapMaxVolume.find(instrumentId);
    return found != m_mapMaxVolume.end() ? found->second : 0;
}
