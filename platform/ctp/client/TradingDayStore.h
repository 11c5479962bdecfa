#pragma once

#include "FlowPath.h"

#include <mutex>

namespace ctp::client {

// The trading day of the last successful login, kept in the flow folder so that a new object knows it before it
// logs in. GetTradingDay hands out the address of the buffer, which lives as long as the store.
class TradingDayStore {
public:
    TradingDayStore(const FlowPath& flow, const char* fileName);

    const char* Get() const { return m_day; }
    void Remember(const char* tradingDay);

private:
    const FlowPath& m_flow;
    const char* m_fileName;
    std::mutex m_lock;
    char m_day[9] = {};
};

} // namespace ctp::client
