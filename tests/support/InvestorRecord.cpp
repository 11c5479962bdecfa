/*
 * Fills a zeroed investor record with text; the setter returns the object for chaining.
 */
#include "InvestorRecord.h"

#include "CtpFieldText.h"

InvestorRecord::InvestorRecord(const std::string& gbkName) {
    SetFieldText(m_record.InvestorName, gbkName);
}

InvestorRecord& InvestorRecord::Id(const std::string& investorId) {
    SetFieldText(m_record.InvestorID, investorId);
    return *this;
}
