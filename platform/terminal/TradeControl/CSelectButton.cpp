/*
 * Paints and toggles a check box on the window behaviour of CTcButtonBase. The base turns a mouse
 * click, the space key or BM_CLICK into OnClicked, which flips the flag, repaints and notifies the
 * parent. Code can set the same flag through SetCheck or BM_SETCHECK, which notify nobody.
 * DrawButton reads the flag and the three colours afresh on each paint, so a setter only stores
 * its value and invalidates.
 */
#include "CSelectButton.h"

#include "InvalidateIfShown.h"
#include "TradeControlMsg.h"

#include <algorithm>

void CSelectButton::SetCheck(BOOL bCheck) {
    m_bChecked = bCheck != FALSE;
    InvalidateIfShown(*this, FALSE);
}

void CSelectButton::SetTextColor(COLORREF color) {
    m_text = color;
    InvalidateIfShown(*this, FALSE);
}

void CSelectButton::SetAccentColor(COLORREF color) {
    m_accent = color;
    InvalidateIfShown(*this, FALSE);
}

void CSelectButton::SetBoxColor(COLORREF color) {
    m_box = color;
    InvalidateIfShown(*this, FALSE);
}

void CSelectButton::DrawButton(CDC& dc, const CRect& rcClient, State state) {
    PaintParentBackground(dc, rcClient);
    const int box = ScaleValue(12);
    CRect rcBox(rcClient.left, rcClient.top + (rcClient.Height() - box) / 2, 0, 0);
    rcBox.right = rcBox.left + box;
    rcBox.bottom = rcBox.top + box;
    const bool disabled = state == State::Disabled;
    const COLORREF frame = disabled                                 ? RGB(210, 210, 210)
                           : (m_bChecked || state != State::Normal) ? m_accent
                                                                    : RGB(190, 195, 204);
    if (m_bChecked) {
        dc.FillSolidRect(&rcBox, disabled ? RGB(210, 210, 210) : m_accent);
        CPen tick(PS_SOLID, std::max(1, ScaleValue(2)), RGB(255, 255, 255));
        CPen* oldPen = dc.SelectObject(&tick);
        // The tick is laid out in twelfths of the box, multiplying before dividing to keep
        // precision: at 150 % the box is 18 pixels and the points are (4,9), (7,12) and (13,6).
        dc.MoveTo(rcBox.left + box * 3 / 12, rcBox.top + box * 6 / 12);
        dc.LineTo(rcBox.left + box * 5 / 12, rcBox.top + box * 8 / 12);
        dc.LineTo(rcBox.left + box * 9 / 12, rcBox.top + box * 4 / 12);
        dc.SelectObject(oldPen);
    } else {
        dc.FillSolidRect(&rcBox, m_box);
    }
    // Drawn after the fill, which would otherwise cover the frame.
    CBrush frameBrush(frame);
    dc.FrameRect(&rcBox, &frameBrush);

    CString caption;
    GetWindowText(caption);
    CRect rcText = rcClient;
    rcText.left = rcBox.right + ScaleValue(5);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(disabled ? RGB(170, 170, 170) : m_text);
    HGDIOBJ oldFont = dc.SelectObject(GetCaptionFont());
    dc.DrawText(caption, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(oldFont);
}

void CSelectButton::OnClicked() {
    // Flipped before the parent hears of it, so a handler that asks for the state gets the new
    // one.
    m_bChecked = !m_bChecked;
    Invalidate(FALSE);
    CWnd* pParent = GetParent();
    if (pParent != nullptr) {
        pParent->SendMessage(WM_TC_BUTTON_CLICK, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
    // The parent may destroy this window while handling the first message; the second is then
    // skipped.
    if (m_hWnd != nullptr) {
        CTcButtonBase::OnClicked();
    }
}

LRESULT CSelectButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BM_SETCHECK) {
        // Any value but BST_CHECKED, BST_INDETERMINATE included, unticks the box.
        SetCheck(wParam == BST_CHECKED);
        return 0;
    }
    if (message == BM_GETCHECK) {
        return m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    }
    return CTcButtonBase::WindowProc(message, wParam, lParam);
}
