#pragma once

#include "CtpRecords.h"

#include <string>

// An investor as the front answers it: a name, in GBK as the front writes it. The InvestorID stays empty until a
// test names it.
class InvestorRecord {
public:
    explicit InvestorRecord(const std::string& gbkName);

    InvestorRecord& Id(const std::string& investorId);

    operator CThostFtdcInvestorField() const { return m_record; }

private:
    CThostFtdcInvestorField m_record = {};
};
