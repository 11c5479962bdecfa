#pragma once

#include "CStringT.h"

#include <cstddef>

namespace OrderConfirm {

// What the order-confirmation dialog (DLG_ORDER_CONFIRM, 23) shows, boxed in a CPackager. The field order and
// widths are shared with the dialog module; texts are UTF-16.
struct OrderConfirmParam {
    int nSide = 0;            // 0 buy, 1 sell, 2 close
    int nMode = 0;            // 0 an ordinary order, 2 a close-and-reverse
    int nReserved1 = 0;       // set by no caller
    CString strTitle;         // the dialog's title; empty: "下单确认"
    CString strFundAccount;   // the fund account
    CString strSecondAccount; // shown as its own line when bShowSecondAccount is set and it differs
    CString strInstrumentName;
    CString strContractCode;
    CString strOperation; // "买入开仓", "卖出平仓", "多反空" ...
    CString strPrice;
    CString strVolume;
    CString strCostEstimate; // margin or premium
    CString strRiskTipUrl;   // an http(s) address with the risk tip's details
    CString strReserved2;    // set by no caller
    bool bHasRiskTip = false;
    CString strRiskTip;
    int nReserved3 = 0;                            // set by no caller
    unsigned char cReserved4 = 0;                  // set by no caller
    alignas(4) unsigned char abReserved5[16] = {}; // set by no caller
    // The dialog opens centred over its owner; false: at the mouse cursor, where the action was started.
    bool bCenterOnOwner = true;
    bool bShowSecondAccount = true;
    // Enter cancels instead of confirming.
    bool bDefaultCancel = false;
};

static_assert(offsetof(OrderConfirmParam, strTitle) == 16);
static_assert(offsetof(OrderConfirmParam, bHasRiskTip) == 104);
static_assert(offsetof(OrderConfirmParam, abReserved5) == 128);
static_assert(offsetof(OrderConfirmParam, bCenterOnOwner) == 144);
static_assert(sizeof(OrderConfirmParam) == 152);

} // namespace OrderConfirm
