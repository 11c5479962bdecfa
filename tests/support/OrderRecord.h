#pragma once

#include "CtpRecords.h"

#include <string>

// An order record as the front sends it, built up from a working order of the day: a buy-open of cu2702 at 86000,
// five lots of which two are traded, so that the original, traded and remaining volumes tell themselves apart.
// The exchange's keys (trader, local and system IDs) stay empty until a test names them.
class OrderRecord {
public:
    OrderRecord();

    OrderRecord& Account(const std::string& broker, const std::string& investor);
    OrderRecord& Instrument(const std::string& instrument, const std::string& exchange = "SHFE");
    // The session's key of the order: FrontID, SessionID and OrderRef.
    OrderRecord& Key(int front, int session, const std::string& ref);
    // The exchange's key of the order: TraderID and OrderLocalID.
    OrderRecord& ExchangeKey(const std::string& traderId, const std::string& localId);
    OrderRecord& SysId(const std::string& sysId);
    OrderRecord& Side(char direction, char offset);
    OrderRecord& Hedge(char hedge);
    OrderRecord& Status(char status, char submitStatus);
    OrderRecord& Price(double limitPrice);
    // The remaining volume is what is not traded.
    OrderRecord& Volume(int original, int traded);
    OrderRecord& Inserted(const std::string& date, const std::string& time);
    // GBK text, as the front writes it.
    OrderRecord& StatusText(const std::string& gbk);
    OrderRecord& Type(char orderType);

    operator CThostFtdcOrderField() const { return m_record; }

private:
    CThostFtdcOrderField m_record = {};
};
