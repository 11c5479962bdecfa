#pragma once

#include "CButtonUI.h"

// The query container's close button: besides its click it tells the window's notifiers when the mouse comes onto
// it ("mouseenter") and leaves it ("mouseleave"), so that its popup can follow the mouse.
class DTradeCloseBtn : public CButtonUI {
public:
    void DoEvent(TEventUI& event) override;
};
