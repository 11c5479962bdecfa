#pragma once

#include "MarketCode.h"

#include "CStringT.h"

// A contract's latest quote as the trade library's quote centre hands it out. A price the market has not given
// (no trade yet, an empty side of the book) is 0.
struct QuoteStockInfo {
    MarketCode code;
    CString name;
    int decimals = 2;
    double lastPrice = 0.0;
    double preSettlementPrice = 0.0;
    double preClosePrice = 0.0;
    double openPrice = 0.0;
    double bidPrice1 = 0.0;
    double askPrice1 = 0.0;
    int bidVolume1 = 0;
    int askVolume1 = 0;
    double upperLimitPrice = 0.0;
    double lowerLimitPrice = 0.0;
    int volume = 0;
    double openInterest = 0.0;
};
