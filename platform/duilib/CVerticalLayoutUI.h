#pragma once

#include "CLinearLayoutUI.h"

// Stacks its children top to bottom; childalign places the narrower ones: left, center or right.
class CVerticalLayoutUI : public CLinearLayoutUI {
public:
    CVerticalLayoutUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
};
