/*
 * Builds a market-data quote from an instrument and a last price, with chained setters for the
 * rest. Whatever is not set stays zero or empty text. No setter touches a field of another or
 * compares values, so a quote can carry a last price outside its limits or its book.
 */
#include "QuoteRecord.h"

#include "CtpFieldText.h"

QuoteRecord::QuoteRecord(const std::string& instrument, double lastPrice) {
    SetFieldText(m_record.InstrumentID, instrument);
    Last(lastPrice);
}

QuoteRecord& QuoteRecord::Exchange(const std::string& exchange) {
    SetFieldText(m_record.ExchangeID, exchange);
    return *this;
}

QuoteRecord& QuoteRecord::Last(double lastPrice) {
    m_record.LastPrice = lastPrice;
    return *this;
}

// Fills the first level of the book only; the deeper levels stay zero.
QuoteRecord& QuoteRecord::Bid(double price, int volume) {
    m_record.BidPrice1 = price;
    m_record.BidVolume1 = volume;
    return *this;
}

QuoteRecord& QuoteRecord::Ask(double price, int volume) {
    m_record.AskPrice1 = price;
    m_record.AskVolume1 = volume;
    return *this;
}

QuoteRecord& QuoteRecord::Limits(double upper, double lower) {
    m_record.UpperLimitPrice = upper;
    m_record.LowerLimitPrice = lower;
    return *this;
}

QuoteRecord& QuoteRecord::PreSettlement(double preSettlementPrice) {
    m_record.PreSettlementPrice = preSettlementPrice;
    return *this;
}

QuoteRecord& QuoteRecord::PreClose(double preClosePrice) {
    m_record.PreClosePrice = preClosePrice;
    return *this;
}

QuoteRecord& QuoteRecord::Volume(int volume) {
    m_record.Volume = volume;
    return *this;
}

QuoteRecord& QuoteRecord::Interest(double openInterest, double preOpenInterest) {
    m_record.OpenInterest = openInterest;
    m_record.PreOpenInterest = preOpenInterest;
    return *this;
}

// The milliseconds go in a field of their own: 09:31:02 with 500 means half a second past that
// time.
QuoteRecord& QuoteRecord::Updated(const std::string& tradingDay, const std::string& time, int millisecond) {
    SetFieldText(m_record.TradingDay, tradingDay);
    SetFieldText(m_record.UpdateTime, time);
    m_record.UpdateMillisec = millisecond;
    return *this;
}
