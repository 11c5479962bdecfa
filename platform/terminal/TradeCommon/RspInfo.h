#pragma once

#include "CStringT.h"

// The result record handed to data callbacks, by the trade library and by the program's own trade-data manager.
struct RspInfo {
    CString strText;    // not read by the receivers of the program
    int nDataId = 0;    // selects the callbacks that receive the record
    int nResult = 0;    // 0 success, else the error code
    int nRequestId = 0; // compared by receivers with the number of their own request
    int nValue1 = 0;
    int nValue2 = 0;
    CString strMessage; // the text shown to the user
};
