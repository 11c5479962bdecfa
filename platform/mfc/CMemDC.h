#pragma once

#include "CDC.h"

// Double buffer over a target DC: drawing goes to a memory DC whose bitmap covers the rectangle (logical
// coordinates of the target; by default its clip box, or the window's client area), with the window origin at the
// rectangle's corner so the same coordinates work; the destructor copies the bitmap back with one BitBlt and
// restores the old bitmap. Over a printer DC it draws straight through.
class CMemDC : public CDC {
public:
    explicit CMemDC(CDC* pDC, const CRect* pRect = nullptr);
    CMemDC(CDC& dc, const CRect& rect);
    CMemDC(CDC& dc, CWnd* pWnd);
    ~CMemDC() override;

    // The DC to draw into: this memory DC, or the target when drawing straight through.
    CDC& GetDC() { return m_bMemDC ? *this : *m_pDC; }
    bool IsMemDC() const { return m_bMemDC; }
    const CRect& GetRect() const { return m_rect; }

private:
    void Init(const CRect* pRect);

    CDC* m_pDC = nullptr;
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
    CRect m_rect;
    bool m_bMemDC = false;
};
