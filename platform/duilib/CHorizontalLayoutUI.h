#pragma once

#include "CLinearLayoutUI.h"

// Lines its children up left to right; childvalign places the lower ones: top, vcenter or bottom.
class CHorizontalLayoutUI : public CLinearLayoutUI {
public:
    CHorizontalLayoutUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
};
