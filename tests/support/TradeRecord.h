#pragma once

#include "CtpRecords.h"

#include <string>

// A trade record as the front sends it: two lots of a buy-open of cu2702 filled at 86010 on the trading day, its
// price apart from the order records' 86000 and its volume apart from their five lots.
class TradeRecord {
public:
    TradeRecord();

    TradeRecord& Account(const std::string& broker, const std::string& investor);
    TradeRecord& Instrument(const std::string& instrument, const std::string& exchange = "SHFE");
    TradeRecord& Id(const std::string& tradeId);
    // The order the trade fills: its OrderRef and the exchange's OrderSysID.
    TradeRecord& Order(const std::string& ref, const std::string& sysId);
    TradeRecord& Side(char direction, char offset);
    TradeRecord& Hedge(char hedge);
    TradeRecord& Price(double price);
    TradeRecord& Volume(int volume);
    TradeRecord& Traded(const std::string& date, const std::string& time);

    operator CThostFtdcTradeField() const { return m_record; }

private:
    CThostFtdcTradeField m_record = {};
};
