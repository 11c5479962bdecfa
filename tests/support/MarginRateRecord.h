#pragma once

#include "CtpRecords.h"

#include <string>

// An instrument's margin rate as the front answers it. The ratios stay zero until a test names them, so that a test
// that names only the long ratio sees a short one of nothing.
class MarginRateRecord {
public:
    explicit MarginRateRecord(const std::string& instrument);

    MarginRateRecord& ByMoney(double longRatio, double shortRatio);

    operator CThostFtdcInstrumentMarginRateField() const { return m_record; }

private:
    CThostFtdcInstrumentMarginRateField m_record = {};
};
