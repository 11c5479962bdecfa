#pragma once

#include <afxwin.h>

namespace Gdiplus {
class Image;
}

// The paint helper the owner-drawn dialogs wrap around their memory DC: pen, brush, font, text colour, background
// colour and mode change on demand, and whatever a paint changed goes back on Restore (and on destruction), so the
// DC leaves the paint as it came.
class CLightCanvas {
public:
    explicit CLightCanvas(CDC* pDC);
    virtual ~CLightCanvas();
    CLightCanvas(const CLightCanvas&) = delete;
    CLightCanvas& operator=(const CLightCanvas&) = delete;

    // Selects the saved objects back, deleting the canvas's own, and puts mode and colours back. A second call
    // finds nothing saved and does nothing.
    virtual void Restore();

    CDC* GetDC() const { return m_pDC; }

    // Selects a copy of the palette font, which the canvas owns; the palette's own font is never selected for
    // longer than one DrawText.
    void SetFont(HFONT hFont);
    void SetTextColor(COLORREF colour);
    // Text is drawn over the background the paint already laid.
    void SetTransparent();

    // The whole text; with a font, that font only for this call.
    void DrawText(const CString& text, const CRect& rect, UINT flags, HFONT hFont = nullptr);
    // A solid line from (x, y) to (x2, y2); without an end point (x2 or y2 negative) a LineTo(x, y) from the current
    // position.
    void DrawLine(int x, int y, COLORREF colour, int width, int x2 = -1, int y2 = -1);
    void FillSolidRect(const CRect& rect, COLORREF colour);
    // A 1-pixel frame along the inside of rect.
    void FrameRect(const CRect& rect, COLORREF colour);

private:
    // Selects an object the canvas owns from now on; the first object it replaces is kept for Restore, later ones
    // (the canvas's own) are deleted at once.
    void SelectOwned(HGDIOBJ object, HGDIOBJ& saved);
    static void PutBack(HDC hdc, HGDIOBJ& saved);

    CDC* m_pDC;
    HGDIOBJ m_hSavedPen = nullptr;
    HGDIOBJ m_hSavedBrush = nullptr;
    HGDIOBJ m_hSavedFont = nullptr;
    int m_nSavedBkMode = 0;
    COLORREF m_savedTextColour = CLR_INVALID;
    COLORREF m_savedBkColour = CLR_INVALID;
};

// Draws frame `frame` of an image strip of `frames` equal frames side by side, scaled by the terminal's DPI factor,
// centred vertically in rect and, with alignment 0, horizontally (else at its left edge); the frame is neither
// clipped nor shrunk to fit. Returns the drawn size; 0 × 0 without an image.
CSize DrawImageFrame(CDC* pDC, Gdiplus::Image* image, const CRect& rect, int frame, int frames, int alignment);
