#include "QuoteRecord.h"

#include "CtpFieldText.h"

QuoteRecord::QuoteRecord() {
    Instrument("cu2702");
    Last(86010);
    Bid(86000, 7);
    Ask(86020, 9);
    Limits(92000, 79000);
    PreSettlement(85900);
    PreClose(85950);
    Volume(1234);
    Interest(210010, 210000);
    Updated("20261216", "10:02:33", 500);
}

QuoteRecord QuoteRecord::Bare(const std::string& instrument, double lastPrice) {
    QuoteRecord record{Empty{}};
    SetFieldText(record.m_record.InstrumentID, instrument);
    return record.Last(lastPrice);
}

QuoteRecord& QuoteRecord::Instrument(const std::string& instrument, const std::string& exchange) {
    SetFieldText(m_record.InstrumentID, instrument);
    SetFieldText(m_record.ExchangeID, exchange);
    return *this;
}

QuoteRecord& QuoteRecord::Last(double lastPrice) {
    m_record.LastPrice = lastPrice;
    return *this;
}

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

QuoteRecord& QuoteRecord::Updated(const std::string& tradingDay, const std::string& time, int millisecond) {
    SetFieldText(m_record.TradingDay, tradingDay);
    SetFieldText(m_record.UpdateTime, time);
    m_record.UpdateMillisec = millisecond;
    return *this;
}
