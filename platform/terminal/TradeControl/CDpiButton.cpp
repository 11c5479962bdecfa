/*
 * Draws a button from one strip of frames and reports its clicks. The setters store values and ask
 * for a repaint; DrawButton reads them later and looks the image up by name on each paint.
 */
#include "CDpiButton.h"

#include "CPaletteAccess.h"
#include "InvalidateIfShown.h"
#include "TradeControlMsg.h"

#include <gdiplus.h>

void CDpiButton::SetImage(const wchar_t* name, int nSize, int nFrames) {
    m_strImage = name;
    m_nSize = nSize;
    // At least 1, because DrawButton divides the image width by it.
    m_nFrames = nFrames > 0 ? nFrames : 1;
    InvalidateIfShown(*this, FALSE);
}

void CDpiButton::SetBkColors(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled) {
    m_bk = {normal, hot, pressed, disabled};
    InvalidateIfShown(*this, FALSE);
}

void CDpiButton::DrawButton(CDC& dc, const CRect& rcClient, State state) {
    const COLORREF bk = Pick(m_bk, state);
    if (bk == TC_NO_COLOR) {
        PaintParentBackground(dc, rcClient);
    } else {
        dc.FillSolidRect(&rcClient, bk);
    }
    Gdiplus::Image* image = m_strImage.IsEmpty() ? nullptr : CPaletteAccess::Image(m_strImage);
    if (image == nullptr) {
        return;
    }
    int frame = 0;
    if (state == State::Hot) {
        frame = 1;
    } else if (state == State::Pressed) {
        frame = 2;
    }
    // A strip with fewer frames uses its last one: with two frames, a pressed button asks for 2
    // and gets 1.
    frame = frame < m_nFrames ? frame : m_nFrames - 1;
    // An image 48 wide with 3 frames gives 16, so the hover frame starts at x = 16.
    const int frameWidth = static_cast<int>(image->GetWidth()) / m_nFrames;
    const int frameHeight = static_cast<int>(image->GetHeight());
    const int drawn = ScaleValue(m_nSize);
    const int x = rcClient.left + (rcClient.Width() - drawn) / 2;
    const int y = rcClient.top + (rcClient.Height() - drawn) / 2;
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::ImageAttributes dim;
    // Multiplies the alpha by 0.4 and leaves the colours alone.
    Gdiplus::ColorMatrix matrix = {
        {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0.4f, 0}, {0, 0, 0, 0, 1}}};
    dim.SetColorMatrix(&matrix);
    graphics.DrawImage(image, Gdiplus::Rect(x, y, drawn, drawn), frame * frameWidth, 0, frameWidth, frameHeight,
                       Gdiplus::UnitPixel, state == State::Disabled ? &dim : nullptr);
}

void CDpiButton::OnClicked() {
    CWnd* pParent = GetParent();
    if (pParent != nullptr) {
        pParent->SendMessage(WM_TC_BUTTON_CLICK, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
    // The parent's handler has run by now and may have destroyed this window, in which case the
    // base class must not go on.
    if (m_hWnd != nullptr) {
        CTcButtonBase::OnClicked();
    }
}
