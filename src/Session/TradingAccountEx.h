#pragma once

#include "CtpRecords.h"

// The trading account of the last account answer followed by what the session derives from it and from the
// positions. Deriving keeps every account field in place, so the record reads like the CTP one.
struct TradingAccountEx : CThostFtdcTradingAccountField {
    double PreEquity = 0.0;
    double StaticEquity = 0.0;
    double DynamicEquity = 0.0;
    double RiskRatio = 0.0;
    double FuturesMarketValue = 0.0;
    double MarketValueMarginRatio = 0.0;
    double LongOptionMarketValue = 0.0;
    double ShortOptionMarketValue = 0.0;
};

static_assert(sizeof(TradingAccountEx) == sizeof(CThostFtdcTradingAccountField) + 8 * sizeof(double),
              "the eight derived values follow the account record without a gap");
