/*
 * Builds an order record by chained calls: the constructor fills the defaults through the same
 * setters a test then calls to replace them. The setters write into one zeroed record, so the last
 * call for a field wins. Converting to the library's type hands out a copy, which later setter
 * calls leave unchanged.
 */
#include "OrderRecord.h"

#include "CtpCodes.h"
#include "CtpFieldText.h"

OrderRecord::OrderRecord() {
    Account("9999", "000001");
    Instrument("cu2702");
    Key(1, 7, "1");
    Side(THOST_FTDC_D_Buy, THOST_FTDC_OF_Open);
    Hedge(THOST_FTDC_HF_Speculation);
    Status(THOST_FTDC_OST_PartTradedQueueing, THOST_FTDC_OSS_Accepted);
    Price(86000);
    Volume(5, 2);
    Inserted("20261216", "09:31:02");
    Type(THOST_FTDC_ORDT_Normal);
    // These four have no setter, so every order built here is a limit order with these conditions.
    m_record.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    m_record.TimeCondition = THOST_FTDC_TC_GFD;
    m_record.VolumeCondition = THOST_FTDC_VC_AV;
    m_record.ContingentCondition = THOST_FTDC_CC_Immediately;
}

OrderRecord& OrderRecord::Account(const std::string& broker, const std::string& investor) {
    SetFieldText(m_record.BrokerID, broker);
    SetFieldText(m_record.InvestorID, investor);
    // InvestorID and UserID come from one value, so they change together.
    SetFieldText(m_record.UserID, investor);
    return *this;
}

// A call without an exchange puts SHFE back, even after an earlier call named another.
OrderRecord& OrderRecord::Instrument(const std::string& instrument, const std::string& exchange) {
    SetFieldText(m_record.InstrumentID, instrument);
    SetFieldText(m_record.ExchangeID, exchange);
    return *this;
}

OrderRecord& OrderRecord::Key(int front, int session, const std::string& ref) {
    m_record.FrontID = front;
    m_record.SessionID = session;
    SetFieldText(m_record.OrderRef, ref);
    return *this;
}

OrderRecord& OrderRecord::ExchangeKey(const std::string& traderId, const std::string& localId) {
    SetFieldText(m_record.TraderID, traderId);
    SetFieldText(m_record.OrderLocalID, localId);
    return *this;
}

OrderRecord& OrderRecord::SysId(const std::string& sysId) {
    SetFieldText(m_record.OrderSysID, sysId);
    return *this;
}

OrderRecord& OrderRecord::Side(char direction, char offset) {
    m_record.Direction = direction;
    // Only the first character is written; the rest stay zero, so the field reads as a
    // one-character text.
    m_record.CombOffsetFlag[0] = offset;
    return *this;
}

OrderRecord& OrderRecord::Hedge(char hedge) {
    m_record.CombHedgeFlag[0] = hedge;
    return *this;
}

// Leaves the volumes as they are, so an all-traded order needs Volume called as well.
OrderRecord& OrderRecord::Status(char status, char submitStatus) {
    m_record.OrderStatus = status;
    m_record.OrderSubmitStatus = submitStatus;
    return *this;
}

OrderRecord& OrderRecord::Price(double limitPrice) {
    m_record.LimitPrice = limitPrice;
    return *this;
}

OrderRecord& OrderRecord::Volume(int original, int traded) {
    m_record.VolumeTotalOriginal = original;
    m_record.VolumeTraded = traded;
    // The defaults of 5 and 2 leave 3 lots; computing it here keeps the three volumes in step.
    m_record.VolumeTotal = original - traded;
    return *this;
}

OrderRecord& OrderRecord::Inserted(const std::string& date, const std::string& time) {
    SetFieldText(m_record.InsertDate, date);
    SetFieldText(m_record.InsertTime, time);
    return *this;
}

OrderRecord& OrderRecord::StatusText(const std::string& gbk) {
    SetFieldText(m_record.StatusMsg, gbk);
    return *this;
}

OrderRecord& OrderRecord::Type(char orderType) {
    m_record.OrderType = orderType;
    return *this;
}
