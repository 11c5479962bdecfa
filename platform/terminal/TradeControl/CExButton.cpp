/*
 * Paints a text button in three layers, background, frame and caption, each with the colour that
 * Pick returns for the current state. The setters replace a whole set of four colours and ask for
 * a repaint.
 */
#include "CExButton.h"

#include "InvalidateIfShown.h"

void CExButton::SetBkColors(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled) {
    m_bk = {normal, hot, pressed, disabled};
    InvalidateIfShown(*this, FALSE);
}

void CExButton::SetTextColors(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled) {
    m_text = {normal, hot, pressed, disabled};
    InvalidateIfShown(*this, FALSE);
}

void CExButton::SetFrameColors(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled) {
    m_frame = {normal, hot, pressed, disabled};
    InvalidateIfShown(*this, FALSE);
}

void CExButton::DrawButton(CDC& dc, const CRect& rcClient, State state) {
    const COLORREF bk = Pick(m_bk, state);
    if (bk == TC_NO_COLOR) {
        // The parent's background also wipes the previous caption, which would otherwise show
        // through the new one.
        PaintParentBackground(dc, rcClient);
    } else {
        dc.FillSolidRect(&rcClient, bk);
    }
    const COLORREF frame = Pick(m_frame, state);
    if (frame != TC_NO_COLOR) {
        CBrush brush(frame);
        dc.FrameRect(&rcClient, &brush);
    }
    CString caption;
    GetWindowText(caption);
    const COLORREF text = Pick(m_text, state);
    dc.SetBkMode(TRANSPARENT);
    // TC_NO_COLOR is a marker and not a colour to draw with, so a dark grey stands in.
    dc.SetTextColor(text != TC_NO_COLOR ? text : RGB(51, 51, 51));
    HGDIOBJ oldFont = dc.SelectObject(GetCaptionFont());
    CRect rcText = rcClient;
    // Only the caption moves down a pixel; background and frame stay in place.
    if (state == State::Pressed) {
        rcText.OffsetRect(0, 1);
    }
    dc.DrawText(caption, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(oldFont);
}
