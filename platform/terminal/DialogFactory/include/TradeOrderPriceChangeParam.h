#pragma once

#include "CStringT.h"

#include <string>

namespace OrderConfirm {

// The working order that the modify-price (DLG_MODIFY_PRICE, 25) and chase-price (DLG_CHASE_PRICE, 126) dialogs
// show, boxed in a CPackager. Texts are the list's cell texts (UTF-16); the OrderRef is the CTP text.
struct TradeOrderPriceChangeParam {
    int nColorClass = 0; // the colour of the open/close text: 0 buy (rise), 1 sell (fall), 2 close (blue), else plain
    int nDecimals = 0;   // price decimals of the instrument
    // The dialog closes itself (cancelled) when the order leaves the working list; false: it says so and stays.
    bool bAutoClose = false;
    CString strContract;
    CString strName;
    CString strCode;
    CString strOpenClose;
    CString strCancelVolume;
    CString strPrice;
    CString strUpperLimit;
    CString strLowerLimit;
    std::string strOrderRef; // GBK
};

} // namespace OrderConfirm
