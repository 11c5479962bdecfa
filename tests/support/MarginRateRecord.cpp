/*
 * Builds a margin-rate record from an instrument and two by-money ratios; fields without a setter
 * remain zero.
 */
#include "MarginRateRecord.h"

#include "CtpFieldText.h"

MarginRateRecord::MarginRateRecord(const std::string& instrument) {
    SetFieldText(m_record.InstrumentID, instrument);
}

MarginRateRecord& MarginRateRecord::ByMoney(double longRatio, double shortRatio) {
    m_record.LongMarginRatioByMoney = longRatio;
    m_record.ShortMarginRatioByMoney = shortRatio;
    return *this;
}
