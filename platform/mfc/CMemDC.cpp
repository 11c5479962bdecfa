#include "CMemDC.h"

#include "CWnd.h"

#include <algorithm>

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
        !m_bitmap.CreateCompatibleBitmap(m_pDC, std::max(1, m_rect.Width()), std::max(1, m_rect.Height()))) {
        DeleteDC();
        m_hDC = m_pDC->GetSafeHdc();
        return;
    }
    m_bMemDC = true;
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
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
