/*
 * Builds a position record: the constructor runs setters with defaults, and a test chains further
 * calls to replace them. The setters do not derive one field from another, so total, today's and
 * yesterday's lots, costs and profit agree only as far as the test makes them. The conversion
 * operator returns a copy of the record.
 */
#include "PositionRecord.h"

#include "CtpCodes.h"
#include "CtpFieldText.h"

PositionRecord::PositionRecord() {
    Account("9999", "000001");
    Instrument("cu2702");
    Side(THOST_FTDC_PD_Long);
    Date(THOST_FTDC_PSD_Today);
    Hedge(THOST_FTDC_HF_Speculation);
    Volume(4);
    // The two costs differ by 1000, so a check that reads the wrong one sees another number.
    Costs(1720000, 1719000);
}

PositionRecord& PositionRecord::Account(const std::string& broker, const std::string& investor) {
    SetFieldText(m_record.BrokerID, broker);
    SetFieldText(m_record.InvestorID, investor);
    return *this;
}

PositionRecord& PositionRecord::Instrument(const std::string& instrument, const std::string& exchange) {
    SetFieldText(m_record.InstrumentID, instrument);
    SetFieldText(m_record.ExchangeID, exchange);
    return *this;
}

PositionRecord& PositionRecord::Side(char posiDirection) {
    m_record.PosiDirection = posiDirection;
    return *this;
}

// Sets the date code only; TodayPosition keeps its value, which is zero by default even though the
// default date is today.
PositionRecord& PositionRecord::Date(char positionDate) {
    m_record.PositionDate = positionDate;
    return *this;
}

PositionRecord& PositionRecord::Hedge(char hedge) {
    m_record.HedgeFlag = hedge;
    return *this;
}

PositionRecord& PositionRecord::Volume(int position) {
    m_record.Position = position;
    return *this;
}

PositionRecord& PositionRecord::TodayVolume(int todayPosition) {
    m_record.TodayPosition = todayPosition;
    return *this;
}

PositionRecord& PositionRecord::YesterdayVolume(int ydPosition) {
    m_record.YdPosition = ydPosition;
    return *this;
}

PositionRecord& PositionRecord::Costs(double openCost, double positionCost) {
    m_record.OpenCost = openCost;
    m_record.PositionCost = positionCost;
    return *this;
}

PositionRecord& PositionRecord::CostOffset(double positionCostOffset) {
    m_record.PositionCostOffset = positionCostOffset;
    return *this;
}

PositionRecord& PositionRecord::Settlement(double settlementPrice) {
    m_record.SettlementPrice = settlementPrice;
    return *this;
}

// Both sides are written together; pass zero for the side with nothing frozen.
PositionRecord& PositionRecord::Frozen(int longFrozen, int shortFrozen) {
    m_record.LongFrozen = longFrozen;
    m_record.ShortFrozen = shortFrozen;
    return *this;
}

PositionRecord& PositionRecord::Profit(double positionProfit) {
    m_record.PositionProfit = positionProfit;
    return *this;
}
