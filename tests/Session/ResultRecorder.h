#pragma once

#include "CCtpTradeDataMgr.h"

#include <vector>

// Watches the session's callback results the way the windows do: registered with the manager for every data id the
// session hands out, it keeps each result the manager dispatches to it.
class ResultRecorder {
public:
    explicit ResultRecorder(CCtpTradeDataMgr& manager);
    ~ResultRecorder();
    ResultRecorder(const ResultRecorder&) = delete;
    ResultRecorder& operator=(const ResultRecorder&) = delete;

    // Dispatches what the session queued, as the trading window does on WM_TRADE_RSP_INFO, and answers the results
    // that came since the last call, oldest first.
    std::vector<RspInfo> Take();

private:
    void OnResult(const RspInfo& info);

    CCtpTradeDataMgr& m_manager;
    std::vector<RspInfo> m_results;
};
