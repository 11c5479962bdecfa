/*
 * Builds an option cost record; one call sets both margins and the royalty, and fields without a
 * setter remain zero.
 */
#include "OptionCostRecord.h"

#include "CtpFieldText.h"

OptionCostRecord::OptionCostRecord(const std::string& instrument) {
    SetFieldText(m_record.InstrumentID, instrument);
}

OptionCostRecord& OptionCostRecord::Costs(double fixedMargin, double royalty, double miniMargin) {
    m_record.FixedMargin = fixedMargin;
    m_record.Royalty = royalty;
    m_record.MiniMargin = miniMargin;
    return *this;
}
