#pragma once

#include "CtpRecords.h"

#include <string>

// A quote as the market-data front sends it, of an instrument at its last price. The book, yesterday's prices, the
// limits, the volumes, the exchange and the time stay empty until a test names them, so that a test that names only
// the last price sees nothing else.
class QuoteRecord {
public:
    QuoteRecord(const std::string& instrument, double lastPrice);

    QuoteRecord& Exchange(const std::string& exchange);
    QuoteRecord& Last(double lastPrice);
    QuoteRecord& Bid(double price, int volume);
    QuoteRecord& Ask(double price, int volume);
    QuoteRecord& Limits(double upper, double lower);
    QuoteRecord& PreSettlement(double preSettlementPrice);
    QuoteRecord& PreClose(double preClosePrice);
    QuoteRecord& Volume(int volume);
    QuoteRecord& Interest(double openInterest, double preOpenInterest);
    QuoteRecord& Updated(const std::string& tradingDay, const std::string& time, int millisecond);

    operator CThostFtdcDepthMarketDataField() const { return m_record; }

private:
    CThostFtdcDepthMarketDataField m_record = {};
};
