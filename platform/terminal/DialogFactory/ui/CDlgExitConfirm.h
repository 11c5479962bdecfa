#pragma once

#include "CDlgMessageBox.h"

// The exit confirmation (DUIDLG_EXIT_CONFIRM, 14): kind 1 asks whether to leave the trading login, any other
// kind whether to close the trading window. 退出 ends it with 1.
class CDlgExitConfirm : public CDlgMessageBox {
public:
    explicit CDlgExitConfirm(int nKind);
};
