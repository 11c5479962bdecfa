#include "CMemDC.h"

#include "CWnd.h"

#include <algorithm>

namespace {

// A 32-bit DIB section: its bits are the system's pages and go back to it when the buffer is deleted; under Wine a
// compatible bitmap's bits come from the C heap, which keeps them resident after a large buffer has been freed.
HBITMAP CreateBuffer(int width, int height) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
}

} // namespace

CMemDC::CMemDC(CDC* pDC, const CRect* pRect) : m_pDC(pDC) {
    Init(pRect);
}

CMemDC::CMemDC(CDC& dc, const CRect& rect) : m_pDC(&dc) {
    Init(&rect);
}

CMemDC::CMemDC(CDC& dc, CWnd* pWnd) : m_pDC(&dc) {
    CRect client;
    pWnd->GetClientRect(&client);
    Init(&client);
}

void CMemDC::Init(const CRect* pRect) {
    m_bPrinting = m_pDC->IsPrinting();
    if (pRect != nullptr) {
        m_rect = *pRect;
    } else {
        m_pDC->GetClipBox(&m_rect);
    }
    if (m_bPrinting) {
        m_hDC = m_pDC->GetSafeHdc();
        return;
    }
    if (!CreateCompatibleDC(m_pDC) ||
        !m_bitmap.Attach(CreateBuffer(std::max(1, m_rect.Width()), std::max(1, m_rect.Height())))) {
        DeleteDC();
        m_hDC = m_pDC->GetSafeHdc();
        return;
    }
    m_bMemDC = true;
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
    // Only what the target shows is drawn: a window that repaints a small part (a progress bar at 30 ms) would
    // otherwise fill its whole buffer, fresh pages of memory each time, for pixels the copy back never shows.
    CRect visible;
    const int kind = m_pDC->GetClipBox(&visible);
    if ((kind == SIMPLEREGION || kind == COMPLEXREGION) && visible.IntersectRect(&visible, &m_rect)) {
        ::IntersectClipRect(m_hDC, visible.left, visible.top, visible.right, visible.bottom);
    }
}

CMemDC::~CMemDC() {
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
        ::SelectObject(m_hDC, m_hOldBitmap);
    } else {
        // Drawing went straight to the target, whose DC this object does not own.
        Detach();
    }
}
