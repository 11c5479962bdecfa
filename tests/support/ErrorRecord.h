#pragma once

#include "CtpRecords.h"

#include <string>

// The error of an answer as the front sends it: its number and its text, in GBK as the front writes it.
class ErrorRecord {
public:
    ErrorRecord(int errorId, const std::string& gbkMessage);

    operator CThostFtdcRspInfoField() const { return m_record; }

private:
    CThostFtdcRspInfoField m_record = {};
};
