#pragma once

#include "MarketCode.h"
#include "MoxCCHZCXRes_FT30014.h"

#include "CStringT.h"

#include <string>

// A contract as the trade library's order helpers take it, from the terminal's contract table.
struct tagFuturesContractItem {
    CString strCode;  // the dictionary code; the asked code when the table does not hold it
    CString strCode2; // the CTP code; empty when the table does not hold the contract
    CString strName;
    int nDecimals = 2;
    int nVolumeMultiple = 1;
    MarketCode marketCode; // market 0 and an empty code when the table does not hold it
    bool bOption = false;
};

namespace FUTURES {

// The contract of a CTP code (GBK or UTF-16).
tagFuturesContractItem GetFuturesContractItem(const std::string& instrumentId);
tagFuturesContractItem GetFuturesContractItem(const CString& instrumentId);
// The market and dictionary code of a CTP code; an empty code when the table does not hold it.
MarketCode GetMarketCodeFromInstrumentID(const std::string& instrumentId);
MarketCode GetMarketCodeFromInstrumentID(const CString& instrumentId);

// The closable volumes of today and of earlier days of the futures service's position (instrument, direction,
// hedge flag); both 0 without one.
void GetAvaiableNumber(const CString& instrumentId, char posiDirection, char hedgeFlag, int& today, int& earlier);
// The position held from earlier days.
int GetYestodayNumber(const MoxCCHZCXRes_FT30014& position);

} // namespace FUTURES

// Whether a code (CTP or dictionary code, GBK or UTF-16) is an option contract of the contract table.
bool IsOption(const std::string& code);
bool IsOption(const CString& code);
