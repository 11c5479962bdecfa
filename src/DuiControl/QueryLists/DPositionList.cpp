/*
 * Turns the last column of the grid into a place for one icon button and keeps the ordinary grid
 * behaviour away from it. Painting works out the icon's hit rectangle, which the mouse handlers
 * then test, so nothing can hit the icon before the first paint. Hover and press are bits of one
 * state that picks the image frame and the cursor. A finished click goes to the parent as a grid
 * notification.
 */
#include "DPositionList.h"

#include "DuiPalette.h"

#include "CPaintManagerUI.h"

#include <gdiplus.h>

GridCellID DPositionList::GetCellFromPt(POINT pt) {
    GridCellID cell = DGridCtrl::GetCellFromPt(pt);
    if (cell.col == GetColumnCount() - 1) {
        cell.col = -1;
    }
    return cell;
}

void DPositionList::DrawVerticalLine(HDC hDC, int nCol, int x, int top, int bottom) {
    if (nCol != GetColumnCount() - 1) {
        DGridCtrl::DrawVerticalLine(hDC, nCol, x, top, bottom);
    }
}

// The base is asked for the range only, since a rectangle from it would cover the unclipped
// columns; the width is summed anew after clipping. With 6 columns maxCol is at most 4.
GridCellRange DPositionList::GetTitleDragFixedCellRange(RECT* rect) {
    GridCellRange range = DGridCtrl::GetTitleDragFixedCellRange(nullptr);
    range.maxCol = std::min(range.maxCol, GetColumnCount() - 2);
    if (rect != nullptr) {
        int width = 0;
        for (int col = range.minCol; col <= range.maxCol; ++col) {
            width += GetColumnWidth(col);
        }
        RECT header = {};
        GetCellRect(0, 0, header);
        *rect = RECT{0, 0, width, header.bottom - header.top};
    }
    return range;
}

void DPositionList::OnDrawExtern(HDC hDC) {
    const bool dpi = m_pManager != nullptr && m_pManager->IsUseDPIScale();
    const bool blue = _wcsicmp(GetName().GetData(), L"SimPositionListCtrl") == 0;
    Gdiplus::Image* image = DuiPalette::Image(blue ? L"OwnChoice.Setting.Blue" : L"OwnChoice.Setting", dpi);
    RECT cell = {};
    if (image == nullptr || m_pManager == nullptr || !GetCellRect(0, GetColumnCount() - 1, cell)) {
        return;
    }
    const int size = m_pManager->ScaleValue(16);
    const int frame = dpi ? 32 : 16;
    // Press wins over hover. The frames lie side by side in the image, so a pressed icon with DPI
    // scaling is cut from x = 2 * 32 = 64 and drawn at the scaled size.
    const int index = (m_nState & kPressed) != 0 ? 2 : (m_nState & kHover) != 0 ? 1 : 0;
    const int left = cell.left + m_pManager->ScaleValue(26);
    const int top = cell.top + std::max(0, (static_cast<int>(cell.bottom - cell.top) - size) / 2);
    const int widen = m_pManager->ScaleValue(4);
    // The hit area is wider than the picture by 4 scaled units on both sides and takes the full
    // height of the cell.
    m_rcIcon = RECT{left - widen, cell.top, left + size + widen, cell.bottom};
    Gdiplus::Graphics graphics(hDC);
    graphics.DrawImage(image, Gdiplus::Rect(left, top, size, size), index * frame, 0, frame, frame, Gdiplus::UnitPixel);
}

// Repaints only on a real change, because OnMouseMove sets the hover bit again with every move
// over the icon.
void DPositionList::SetState(int flag, bool on) {
    const int state = on ? (m_nState | flag) : (m_nState & ~flag);
    if (state != m_nState) {
        m_nState = state;
        Invalidate();
    }
}

bool DPositionList::OnLButtonDown(UINT nFlags, POINT pt) {
    DGridCtrl::OnLButtonDown(nFlags, pt);
    if (InIcon(pt)) {
        SetState(kPressed, true);
        HideTip();
    }
    return true;
}

bool DPositionList::OnLButtonUp(UINT nFlags, POINT pt) {
    DGridCtrl::OnLButtonUp(nFlags, pt);
    // Read before the bit is cleared: a click counts only when both press and release were on the
    // icon, and a release elsewhere still ends the press.
    const bool pressed = (m_nState & kPressed) != 0;
    SetState(kPressed, false);
    if (pressed && InIcon(pt)) {
        SendMessageToParent(0, GetColumnCount() - 1, GRID_CODE_SETTINGS_ICON, 0);
    }
    return true;
}

bool DPositionList::OnMouseMove(UINT nFlags, POINT pt) {
    if (InIcon(pt)) {
        SetState(kHover, true);
        ShowTip(L"列表设置", pt);
        // Over the icon the base gets a leave in place of the move, so it does not go on tracking
        // the pointer in its cells.
        DGridCtrl::OnMouseLeave();
        return true;
    }
    if ((m_nState & kHover) != 0) {
        SetState(kHover, false);
        HideTip();
    }
    return DGridCtrl::OnMouseMove(nFlags, pt);
}

bool DPositionList::OnMouseLeave() {
    SetState(kHover, false);
    HideTip();
    return DGridCtrl::OnMouseLeave();
}

bool DPositionList::OnSetCursor(POINT pt) {
    // Either bit is enough, so the hand stays while the button is held and the pointer has been
    // dragged off the icon.
    if (m_nState != 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return true;
    }
    return DGridCtrl::OnSetCursor(pt);
}
