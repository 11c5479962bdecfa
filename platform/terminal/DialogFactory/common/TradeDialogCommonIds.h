#pragma once

// Dialog templates of TradeDialogCommonFactory.dll: each dialog's template has the dialog's factory id. Shared
// with the resource script, hence plain defines.
#define IDD_SOFT_KEYBOARD 8
#define IDD_FORGOT_ACCOUNT 21
#define IDD_ORDER_CONFIRM 23
#define IDD_MODIFY_PRICE 25
#define IDD_CLOSE_BTN_POPUP 52
#define IDD_RESULT_219 74
#define IDD_RISK_AGREEMENT 88
#define IDD_POSITION_MENU 109
#define IDD_POSITION_LIST_MENU 112
#define IDD_CHASE_PRICE 126
