#pragma once

#include "CStringT.h"

namespace FUTURES {

// The contract a list row chose, as the trade library's quote centre follows it.
struct MoxSelectParam {
    CString InstrumentID; // CTP code
    int Market = 0;
    CString Text;
    char PosiDirection = 0;
    char HedgeFlag = 0;
    int Value = 0;
};

} // namespace FUTURES
