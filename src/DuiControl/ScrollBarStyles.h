/*
 * Hands out one fixed attribute string; the argument has no influence.
 */
#pragma once
#include "CDuiString.h"
inline CDuiString MakeVScrollBarAttributes(bool) {
    return CDuiString(L"");
}
