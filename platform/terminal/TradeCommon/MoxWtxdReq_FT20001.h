#pragma once

#include "CStringT.h"

namespace FUTURES {

// An order request of the terminal's trade library (function 20001): what the terminal sends for a user's order.
// Texts are UTF-16.
struct MoxWtxdReq_FT20001 {
    CString InvestorID;
    CString InstrumentID;
    CString ExchangeID;
    char Direction = 0;     // '0' buy, '1' sell
    CString CombOffsetFlag; // the offset text, e.g. "0" to open
    CString CombHedgeFlag;
    double LimitPrice = 0.0;
    int VolumeTotalOriginal = 0;
};

} // namespace FUTURES
