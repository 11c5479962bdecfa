#include "FuturesInterface.h"

#include "CTradeCoperation.h"
#include "CTradeServerManager.h"
#include "TradeDataId.h"

#include <utility>

namespace FUTURES {

FuturesInterface* FuturesInterface::GetInstance() {
    static FuturesInterface instance;
    return &instance;
}

void FuturesInterface::SetSession(IFuturesSession* session) {
    m_session = session;
    m_pending.clear();
}

void FuturesInterface::OnSessionAnswer(const RspInfo& answer) {
    if (answer.nDataId == FT_RSP_QUERY_FUNDS) {
        StoreFunds();
    }
    RspInfo reply = answer;
    reply.nRequestId = 0;
    const auto pending = m_pending.find(answer.nDataId);
    if (pending != m_pending.end()) {
        reply.nRequestId = pending->second.number;
        reply.nDataId = pending->second.replyDataId;
        m_pending.erase(pending);
    }
    CTradeCoperation::GetInstance()->Dispatch(reply);
}

int FuturesInterface::Remember(int answerDataId, int replyDataId) {
    m_pending[answerDataId] = {++m_nLastRequest, replyDataId};
    return m_nLastRequest;
}

int FuturesInterface::Request_FT20001(int source, const MoxWtxdReq_FT20001& request) {
    return m_orderSender ? m_orderSender(source, request) : -1;
}

void FuturesInterface::SetOrderSender(OrderSender sender) {
    m_orderSender = std::move(sender);
}

int FuturesInterface::Request_FT30001(int) {
    if (m_session == nullptr) {
        return 0;
    }
    m_session->QueryOrders();
    return Remember(FT_RSP_QUERY_ORDERS, FT_RSP_QUERY_ORDERS);
}

int FuturesInterface::Request_FT30002(int) {
    if (m_session == nullptr) {
        return 0;
    }
    m_session->QueryTrades();
    return Remember(FT_RSP_QUERY_TRADES, FT_RSP_QUERY_TRADES);
}

int FuturesInterface::Request_FT30009(HWND) {
    if (m_session != nullptr) {
        m_session->QueryTradingAccount();
        return Remember(FT_RSP_QUERY_FUNDS, FT_RSP_QUERY_FUNDS);
    }
    const int requestId = ++m_nLastRequest;
    Answer(FT_RSP_QUERY_FUNDS, requestId, StoreFunds() ? 0 : -2);
    return requestId;
}

int FuturesInterface::Request_FT30014(int, HWND) {
    if (m_session == nullptr) {
        return 0;
    }
    m_session->QueryPositions();
    return Remember(FT_RSP_QUERY_POSITIONS, FT_RSP_QUERY_POSITIONS);
}

int FuturesInterface::Request_FT30020(HWND, const char* instrumentId, int dataId) {
    if (m_session == nullptr || instrumentId == nullptr || *instrumentId == '\0') {
        return 0;
    }
    m_session->QueryMarginRate(instrumentId);
    return Remember(FT_RSP_QUERY_MARGIN_RATE, dataId);
}

bool FuturesInterface::FindMarginRatio(const char* code, double& ratio) const {
    return m_session != nullptr && code != nullptr && m_session->GetMarginRatio(code, ratio);
}

std::vector<MoxCCHZCXRes_FT30014> FuturesInterface::GetPositionList() const {
    return m_session != nullptr ? m_session->GetPositions() : std::vector<MoxCCHZCXRes_FT30014>{};
}

int FuturesInterface::GetTradeServerType() const {
    const int index = m_session != nullptr ? m_session->GetServerIndex() : 0;
    return CTradeServerManager::GetInstance()->GetTradeServerType(index);
}

} // namespace FUTURES
