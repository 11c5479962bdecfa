#pragma once

#include "DGridCtrl.h"
#include "tagGridEvent.h"

// Notification code of a click on the list-settings icon (row 0, the last column).
inline constexpr int GRID_CODE_SETTINGS_ICON = GRID_CODE_ICON;

// The positions grid: the plain grid whose last column is the settings column, with the list-settings icon in its
// header cell. That column holds no data, cannot be hit, dragged onto, or lined off at its right.
class DPositionList : public DGridCtrl {
public:
    using DGridCtrl::DGridCtrl;

    GridCellID GetCellFromPt(POINT pt) override;
    void DrawVerticalLine(HDC hDC, int nCol, int x, int top, int bottom) override;
    GridCellRange GetTitleDragFixedCellRange(RECT* rect = nullptr) override;
    void OnDrawExtern(HDC hDC) override;
    bool OnLButtonUp(UINT nFlags, POINT pt) override;
    bool OnLButtonDown(UINT nFlags, POINT pt) override;
    bool OnMouseMove(UINT nFlags, POINT pt) override;
    bool OnMouseLeave() override;
    bool OnSetCursor(POINT pt) override;

    RECT GetIconRect() const { return m_rcIcon; }

private:
    static constexpr int kHover = 8;
    static constexpr int kPressed = 16;

    bool InIcon(POINT pt) const { return PtInRect(&m_rcIcon, pt) != FALSE; }
    void SetState(int flag, bool on);

    RECT m_rcIcon = {};
    int m_nState = 0;
};
