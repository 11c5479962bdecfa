#pragma once

#include "CtpRecords.h"

#include <string>

// An option's trade cost as the front answers it. The margins and the royalty stay zero until a test names them.
class OptionCostRecord {
public:
    explicit OptionCostRecord(const std::string& instrument);

    OptionCostRecord& Costs(double fixedMargin, double royalty, double miniMargin);

    operator CThostFtdcOptionInstrTradeCostField() const { return m_record; }

private:
    CThostFtdcOptionInstrTradeCostField m_record = {};
};
