#pragma once

#include "CtpRecords.h"

#include <string>

// A position record as the front answers it: four lots of today's long speculation holding of cu2702, its open and
// position costs apart. Yesterday's lots, today's share, the frozen lots, the cost offset and the settlement price
// stay zero until a test names them.
class PositionRecord {
public:
    PositionRecord();

    PositionRecord& Account(const std::string& broker, const std::string& investor);
    PositionRecord& Instrument(const std::string& instrument, const std::string& exchange = "SHFE");
    PositionRecord& Side(char posiDirection);
    PositionRecord& Date(char positionDate);
    PositionRecord& Hedge(char hedge);
    PositionRecord& Volume(int position);
    PositionRecord& TodayVolume(int todayPosition);
    PositionRecord& YesterdayVolume(int ydPosition);
    PositionRecord& Costs(double openCost, double positionCost);
    PositionRecord& CostOffset(double positionCostOffset);
    PositionRecord& Settlement(double settlementPrice);
    PositionRecord& Frozen(int longFrozen, int shortFrozen);
    PositionRecord& Profit(double positionProfit);

    operator CThostFtdcInvestorPositionField() const { return m_record; }

private:
    CThostFtdcInvestorPositionField m_record = {};
};
