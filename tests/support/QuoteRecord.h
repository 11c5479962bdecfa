#pragma once

#include "CtpRecords.h"

#include <string>

// A quote as the market-data front sends it: cu2702 on the trading day, its last price apart from yesterday's
// settlement and close, bid and ask apart in price and lots, the day's limits, volume and open interest apart from
// yesterday's. The deeper levels of the book stay zero.
class QuoteRecord {
public:
    QuoteRecord();
    // Nothing but the instrument and its last price: for the tests that must see every other field empty.
    static QuoteRecord Bare(const std::string& instrument, double lastPrice);

    QuoteRecord& Instrument(const std::string& instrument, const std::string& exchange = "SHFE");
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
    struct Empty {};
    explicit QuoteRecord(Empty) {}

    CThostFtdcDepthMarketDataField m_record = {};
};
