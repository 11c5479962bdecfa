#pragma once

#include "CLabelUI.h"

// A label for running text: it wraps at word ends by default.
class CTextUI : public CLabelUI {
public:
    CTextUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
};
