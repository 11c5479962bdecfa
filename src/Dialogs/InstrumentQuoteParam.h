/*
 * Holds an instrument code and two integers that start at zero.
 */
#pragma once
#include "CStringT.h"
struct _PARAM_INSTRUMENT_QUOTE_ {
    CString strCode;
    int nFirst = 0;
    int nSecond = 0;
};
