/*
 * Registers one member function with the manager for each id in a fixed table and takes it back in
 * the destructor, so the manager must outlive the recorder. Results gather in m_results during a
 * dispatch until Take hands them over.
 */
#include "ResultRecorder.h"

#include "TradeDataId.h"
#include "TradeMessages.h"

#include <utility>

namespace {

// Every data id the session pushes a result for.
constexpr int kSessionResultIds[] = {FT_RSP_QUERY_ORDERS,    FT_RSP_QUERY_TRADES,      FT_RSP_QUERY_FUNDS,
                                     FT_RSP_QUERY_POSITIONS, FT_RSP_QUERY_MARGIN_RATE, CTP_RSP_BANK_TO_FUTURE,
                                     CTP_RSP_FUTURE_TO_BANK};

} // namespace

ResultRecorder::ResultRecorder(CCtpTradeDataMgr& manager) : m_manager(manager) {
    for (const int dataId : kSessionResultIds) {
        m_manager.RegisterCallback(dataId, relay::delegate(this, &ResultRecorder::OnResult, false));
    }
}

ResultRecorder::~ResultRecorder() {
    for (const int dataId : kSessionResultIds) {
        m_manager.UnregisterCallback(dataId, relay::delegate(this, &ResultRecorder::OnResult, false));
    }
}

std::vector<RspInfo> ResultRecorder::Take() {
    m_manager.DispatchCallbacks();
    // The exchange leaves m_results empty, so no result is answered twice.
    return std::exchange(m_results, {});
}

void ResultRecorder::OnResult(const RspInfo& info) {
    m_results.push_back(info);
}
