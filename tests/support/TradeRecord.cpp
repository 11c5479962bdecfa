/*
 * Builds a trade record from defaults that the constructor sets through the setters, which a test
 * chains again to replace. Its account, instrument, side and hedge defaults equal those of
 * OrderRecord, so the two describe the same holding unless a test changes one of them.
 */
#include "TradeRecord.h"

#include "CtpCodes.h"
#include "CtpFieldText.h"

TradeRecord::TradeRecord() {
    Account("9999", "000001");
    Instrument("cu2702");
    Id("1");
    // OrderRef 1 equals OrderRecord's default. The OrderSysID is twelve characters with six
    // leading spaces while an order's stays empty, so matching by it needs SysId given the same
    // padded text.
    Order("1", "      123456");
    Side(THOST_FTDC_D_Buy, THOST_FTDC_OF_Open);
    Hedge(THOST_FTDC_HF_Speculation);
    Price(86010);
    Volume(2);
    Traded("20261216", "10:02:33");
}

TradeRecord& TradeRecord::Account(const std::string& broker, const std::string& investor) {
    SetFieldText(m_record.BrokerID, broker);
    SetFieldText(m_record.InvestorID, investor);
    return *this;
}

TradeRecord& TradeRecord::Instrument(const std::string& instrument, const std::string& exchange) {
    SetFieldText(m_record.InstrumentID, instrument);
    SetFieldText(m_record.ExchangeID, exchange);
    return *this;
}

TradeRecord& TradeRecord::Id(const std::string& tradeId) {
    SetFieldText(m_record.TradeID, tradeId);
    return *this;
}

TradeRecord& TradeRecord::Order(const std::string& ref, const std::string& sysId) {
    SetFieldText(m_record.OrderRef, ref);
    SetFieldText(m_record.OrderSysID, sysId);
    return *this;
}

TradeRecord& TradeRecord::Side(char direction, char offset) {
    m_record.Direction = direction;
    // A single character here, where the order record keeps its offset in the first place of an
    // array.
    m_record.OffsetFlag = offset;
    return *this;
}

TradeRecord& TradeRecord::Hedge(char hedge) {
    m_record.HedgeFlag = hedge;
    return *this;
}

TradeRecord& TradeRecord::Price(double price) {
    m_record.Price = price;
    return *this;
}

TradeRecord& TradeRecord::Volume(int volume) {
    m_record.Volume = volume;
    return *this;
}

TradeRecord& TradeRecord::Traded(const std::string& date, const std::string& time) {
    SetFieldText(m_record.TradeDate, date);
    SetFieldText(m_record.TradeTime, time);
    return *this;
}
