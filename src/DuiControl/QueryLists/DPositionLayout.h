#pragma once

#include "CVerticalLayoutUI.h"

// The positions page's layout: a band at its bottom with a coloured button strip, a divider at the strip's right
// and a line across the page on top of the band.
class DPositionLayout : public CVerticalLayoutUI {
public:
    // "borderpadding": the band's height; "btnbk": the strip's ARGB colour (hex, "#" optional).
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintBorder(HDC hDC) override;

    int GetBandHeight() const { return m_nBandHeight; }
    DWORD GetStripColor() const { return m_dwStripColor; }

private:
    int m_nBandHeight = 0;
    DWORD m_dwStripColor = 0;
};
