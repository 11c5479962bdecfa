#pragma once

#include "CEditUI.h"

// The edit that the terminal's windows use for codes, prices and volumes; it behaves as CEditUI
// and answers to its own class name.
class CEditCtrlUI : public CEditUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
};
