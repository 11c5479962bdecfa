#pragma once

// Resources of CtpTrade.rc: the frame's icon and menu, the login road's dialog templates and their control ids.

// Icon, menu and title string of the main frame (LoadFrame).
#define IDR_MAINFRAME 128

// Dialog templates.
#define IDD_FUND_LIST 9              // drop-down list of remembered accounts (CFundListWnd)
#define IDD_HOST_POPUP 10            // empty popup whose content the hosting dialog creates (CDlgConfirm, DuiLib hosts)
#define IDD_FUND_ACCOUNT_BOX 20108   // account box inside the login dialog (CFundLogonDlg)
#define IDD_FUND_LOGON 30036         // login dialog (CDlgFundLogon)
#define IDD_SOFT_KEYBOARD 30112      // on-screen password keyboard (CDlgSoftKey)
#define IDD_SETTLEMENT_CONFIRM 32727 // settlement confirmation (CDlgSettlementConfirm)

// Controls of the login dialog (30036). The two edits are created at run time.
#define IDC_LOGON_PASSWORD 2012
#define IDC_LOGON_OPEN_ACCOUNT 20032
#define IDC_LOGON_REFRESH_CODE 3525
#define IDC_LOGON_SOFT_KEYBOARD 3526
#define IDC_LOGON_FORGOT_ACCOUNT 3527
#define IDC_LOGON_FORGOT_PASSWORD 3528
#define IDC_LOGON_AGREE 3826
#define IDC_LOGON_RISK_DISCLOSURE 3828
#define IDC_LOGON_HIDE_ACCOUNT 30038
#define IDC_LOGON_REMEMBER_ACCOUNT 30039
#define IDC_LOGON_SUBMIT 30046
#define IDC_LOGON_VERIFY_CODE 30076

// The close button of the login and the settlement dialog.
#define IDC_DIALOG_CLOSE 30104

// Controls of the account box (20108), created at run time: the edit and its arrow share the id.
#define IDC_ACCOUNT_BOX 817

// Buttons of the settlement confirmation (32727).
#define IDC_SETTLEMENT_LATER 3353
#define IDC_SETTLEMENT_CONFIRM 3748

// Command of the frame's menu.
#ifndef ID_APP_EXIT
#define ID_APP_EXIT 0xE141
#endif
