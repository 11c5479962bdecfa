#pragma once

#include "CStringT.h"

// The instrument chooser's record of its caller, handed in by pointer: strCode receives the picked code; the
// two integers belong to the caller.
struct _PARAM_INSTRUMENT_QUOTE_ {
    CString strCode;
    int nFirst = 0;
    int nSecond = 0;
};
