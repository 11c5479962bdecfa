#pragma once

#include "CButtonUI.h"

// A button whose clickable and painted part is only a strip at its right end, so that a wide button box can carry
// a small cancel control beside other content.
class DButtonCancel : public CButtonUI {
public:
    // The box narrowed by the width W of its painted part: above 84 pixels the right-most part with its left edge
    // moved right by W - 84, else the box less its right-most 15 pixels.
    RECT GetActiveRect() const;

    void DoEvent(TEventUI& event) override;
    void PaintBkColor(HDC hDC) override;
    void PaintBorder(HDC hDC) override;
    void PaintText(HDC hDC) override;

private:
    bool IsInActiveRect(POINT pt) const;
};
