/*
 * A dialog that never opens: DoModal reports IDCANCEL at once.
 */
#pragma once
#include "CNrvDialog.h"
class CDlgSimMoxInstrument : public CNrvDialog {
public:
    explicit CDlgSimMoxInstrument(CWnd* parent) : CNrvDialog(10, parent) {}
    INT_PTR DoModal() override { return IDCANCEL; }
};
