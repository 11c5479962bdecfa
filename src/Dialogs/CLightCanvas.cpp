/*
 * Draws on a device context it borrows and remembers the first value it replaces of each
 * attribute, so that Restore can bring back the caller's state. Pens, brushes and fonts pass
 * through SelectOwned and PutBack; mode and colours are saved as plain values, with 0 and
 * CLR_INVALID meaning nothing saved. The context must outlive the canvas, because the destructor
 * restores it. DrawImageFrame needs no canvas and draws through GDI+.
 */
#include "CLightCanvas.h"

#include "CPaletteAccess.h"
#include "CSysDPI.h"
#include "ScopedGdiObject.h"
#include "ScopedSelection.h"

#include <gdiplus.h>

#include <cmath>

CLightCanvas::CLightCanvas(CDC* pDC) : m_pDC(pDC) {}

CLightCanvas::~CLightCanvas() {
    Restore();
}

// Selecting the saved object first frees the canvas's own one from the DC; GDI does not delete a
// pen, brush or font properly while it is selected.
void CLightCanvas::PutBack(HDC hdc, HGDIOBJ& saved) {
    if (saved != nullptr) {
        ::DeleteObject(::SelectObject(hdc, saved));
        saved = nullptr;
    }
}

void CLightCanvas::Restore() {
    if (m_pDC == nullptr || m_pDC->GetSafeHdc() == nullptr) {
        return;
    }
    const HDC hdc = m_pDC->GetSafeHdc();
    PutBack(hdc, m_hSavedPen);
    PutBack(hdc, m_hSavedBrush);
    PutBack(hdc, m_hSavedFont);
    // Zero is no valid background mode, so it can stand for "unchanged". Clearing each saved value
    // lets the canvas be used again after a Restore.
    if (m_nSavedBkMode != 0) {
        ::SetBkMode(hdc, m_nSavedBkMode);
        m_nSavedBkMode = 0;
    }
    if (m_savedTextColour != CLR_INVALID) {
        ::SetTextColor(hdc, m_savedTextColour);
        m_savedTextColour = CLR_INVALID;
    }
    if (m_savedBkColour != CLR_INVALID) {
        ::SetBkColor(hdc, m_savedBkColour);
        m_savedBkColour = CLR_INVALID;
    }
}

// If the DC came with pen P, a first pen A saves P, and a second pen B deletes A. Restore then
// selects P and deletes B.
void CLightCanvas::SelectOwned(HGDIOBJ object, HGDIOBJ& saved) {
    const HGDIOBJ replaced = ::SelectObject(m_pDC->GetSafeHdc(), object);
    if (saved == nullptr) {
        saved = replaced;
    } else {
        ::DeleteObject(replaced);
    }
}

// The copy is needed because SelectOwned and PutBack delete what the canvas selected, which would
// destroy the caller's font. A handle GetObject cannot read leaves the font as it was.
void CLightCanvas::SetFont(HFONT hFont) {
    if (hFont == nullptr || m_pDC == nullptr || m_pDC->GetSafeHdc() == nullptr) {
        return;
    }
    LOGFONTW logFont{};
    if (::GetObjectW(hFont, sizeof(logFont), &logFont) == 0) {
        return;
    }
    if (HFONT copy = ::CreateFontIndirectW(&logFont)) {
        SelectOwned(copy, m_hSavedFont);
    }
}

void CLightCanvas::SetTextColor(COLORREF colour) {
    if (m_pDC == nullptr) {
        return;
    }
    const COLORREF previous = m_pDC->SetTextColor(colour);
    if (m_savedTextColour == CLR_INVALID) {
        m_savedTextColour = previous;
    }
}

void CLightCanvas::SetTransparent() {
    if (m_pDC != nullptr && m_nSavedBkMode == 0) {
        m_nSavedBkMode = m_pDC->SetBkMode(TRANSPARENT);
    }
}

void CLightCanvas::DrawText(const CString& text, const CRect& rect, UINT flags, HFONT hFont) {
    if (m_pDC == nullptr || m_pDC->GetSafeHdc() == nullptr) {
        return;
    }
    SetTransparent();
    const ScopedSelection font(m_pDC->GetSafeHdc(), hFont);
    // DrawText may write to its rectangle, for example with DT_CALCRECT, so it gets a copy.
    CRect area = rect;
    m_pDC->DrawText(text, &area, flags);
}

void CLightCanvas::DrawLine(int x, int y, COLORREF colour, int width, int x2, int y2) {
    if (m_pDC == nullptr || m_pDC->GetSafeHdc() == nullptr) {
        return;
    }
    const HDC hdc = m_pDC->GetSafeHdc();
    const ScopedGdiObject<HPEN> pen(::CreatePen(PS_SOLID, width, colour));
    // Declared after the pen and so destroyed before it, since the pen must be out of the DC when
    // it is deleted.
    const ScopedSelection selected(hdc, pen.Get());
    if (x2 >= 0 && y2 >= 0) {
        ::MoveToEx(hdc, x, y, nullptr);
        ::LineTo(hdc, x2, y2);
    } else {
        ::LineTo(hdc, x, y);
    }
}

void CLightCanvas::FillSolidRect(const CRect& rect, COLORREF colour) {
    if (m_pDC == nullptr || m_pDC->GetSafeHdc() == nullptr) {
        return;
    }
    // CDC::FillSolidRect leaves the background colour set to the fill's.
    const COLORREF previous = m_pDC->GetBkColor();
    m_pDC->FillSolidRect(&rect, colour);
    // Only the first fill saves the colour; a later one would save the colour of the fill before
    // it.
    if (m_savedBkColour == CLR_INVALID) {
        m_savedBkColour = previous;
    }
}

void CLightCanvas::FrameRect(const CRect& rect, COLORREF colour) {
    if (m_pDC == nullptr || m_pDC->GetSafeHdc() == nullptr) {
        return;
    }
    SelectOwned(::CreatePen(PS_SOLID, 1, colour), m_hSavedPen);
    // The null brush leaves the inside unpainted. Being a stock object, it may pass through the
    // deletion in SelectOwned and PutBack without harm.
    SelectOwned(::GetStockObject(NULL_BRUSH), m_hSavedBrush);
    ::Rectangle(m_pDC->GetSafeHdc(), rect.left, rect.top, rect.right, rect.bottom);
}

CSize DrawImageFrame(CDC* pDC, Gdiplus::Image* image, const CRect& rect, int frame, int frames, int alignment) {
    if (pDC == nullptr || image == nullptr || g_pDPI == nullptr || frames <= 0) {
        return CSize(0, 0);
    }
    // Above 100 % the palette hands out its double-resolution images (CPaletteAccess::Image), so they are drawn at
    // half the factor.
    const int percent = CPaletteAccess::ScalePercent();
    // At 150 % the factor becomes 0.75: a double-resolution frame 28 pixels wide is drawn 21 wide,
    // which is 14 * 1.5.
    double factor = percent / 100.0;
    if (percent > 100) {
        factor /= 2;
    }
    // A strip 48 wide with 3 frames has frames of 16, and frame 2, counted from 0, starts at x =
    // 32.
    const int frameWidth = static_cast<int>(image->GetWidth()) / frames;
    const int frameHeight = static_cast<int>(image->GetHeight());
    const int width = static_cast<int>(std::lround(frameWidth * factor));
    const int height = static_cast<int>(std::lround(frameHeight * factor));
    const int x = rect.left + (alignment == 0 ? static_cast<int>((rect.Width() - width) * 0.5) : 0);
    const int y = rect.top + (rect.Height() - height) / 2;
    // GDI+ converts the whole image for every draw, also one that the clip leaves nothing of (the login dialog's
    // banner, on each step of its progress bar).
    const RECT target{x, y, x + width, y + height};
    if (!::RectVisible(pDC->GetSafeHdc(), &target)) {
        // The size is returned as if drawn, so the result does not depend on the clip.
        return CSize(width, height);
    }
    Gdiplus::Graphics graphics(pDC->GetSafeHdc());
    if (width != frameWidth || height != frameHeight) {
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    }
    graphics.DrawImage(image, Gdiplus::Rect(x, y, width, height), frame * frameWidth, 0, frameWidth, frameHeight,
                       Gdiplus::UnitPixel);
    return CSize(width, height);
}
