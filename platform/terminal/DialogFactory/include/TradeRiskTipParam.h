#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace OrderConfirm {

// What the terminal's risk-tip function ("Position.Risk.Tip.Dialog") is run with, boxed in a CPackager.
struct TradeRiskTipParam {
    HWND hOwner = nullptr;
    int nKind = 0;          // 0 the positions' risk tips, 1 the conditional orders'
    uint16_t wReserved = 0; // set by no caller
    std::string strText;    // GBK; set by no caller
};

} // namespace OrderConfirm
