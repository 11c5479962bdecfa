#pragma once

#include "CTcButtonBase.h"

// A check box: a small square with a tick and the caption to its right, over the parent's background. A click
// toggles it and then sends WM_TC_BUTTON_CLICK (wParam: the id) and WM_COMMAND/BN_CLICKED to the parent.
// BM_SETCHECK / BM_GETCHECK work as on a BUTTON check box.
class CSelectButton : public CTcButtonBase {
public:
    void SetCheck(BOOL bCheck);
    BOOL GetCheck() const { return m_bChecked ? TRUE : FALSE; }
    void SetTextColor(COLORREF color);
    // The colour of the ticked box and of the box's frame under the mouse.
    void SetAccentColor(COLORREF color);
    // The fill of the unticked box, white unless a dark skin asks for its own.
    void SetBoxColor(COLORREF color);

protected:
    void DrawButton(CDC& dc, const CRect& rcClient, State state) override;
    void OnClicked() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_bChecked = false;
    COLORREF m_text = RGB(102, 102, 102);
    COLORREF m_accent = RGB(253, 107, 58);
    COLORREF m_box = RGB(255, 255, 255);
};
