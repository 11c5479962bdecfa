/*
 * Draws one key inside its owner's window and tracks its hover and press. It has no window of its
 * own, so the owner passes in mouse points in the coordinates of the key's rectangle and repaints
 * when a method returns TRUE. Create has to run first, as it supplies the rectangle, colours and
 * callback target the other methods use.
 */
#include "CTextButton.h"

namespace {

// Blends each channel in whole numbers: 255 with 25 % of 55 gives (255 * 75 + 55 * 25) / 100 =
// 205, and with 55 % gives 145.
COLORREF Mix(COLORREF a, COLORREF b, int percentOfB) {
    auto channel = [percentOfB](int x, int y) { return (x * (100 - percentOfB) + y * percentOfB) / 100; };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

} // namespace

BOOL CTextButton::Create(LPCWSTR lpszText, ITextBtnInterface* pOwner, COLORREF textNormal, COLORREF textHover,
                         COLORREF textPressed, COLORREF border, COLORREF bk, CFont* pFont, UINT nFormat,
                         const CRect& rect) {
    m_strText = lpszText != nullptr ? lpszText : L"";
    m_pOwner = pOwner;
    m_text[0] = textNormal;
    m_text[1] = textHover;
    m_text[2] = textPressed;
    m_border = border;
    m_bk = bk;
    m_pFont = pFont;
    m_nFormat = nFormat;
    m_rect = rect;
    // Calling Create again for a new label or place starts the key in its normal look.
    m_bHot = false;
    m_bPressed = false;
    return TRUE;
}

void CTextButton::Draw(CDC* pDC) const {
    COLORREF bk = m_bk;
    COLORREF text = m_text[0];
    if (m_bPressed) {
        bk = Mix(m_bk, m_border, 55);
        text = m_text[2];
    } else if (m_bHot) {
        bk = Mix(m_bk, m_border, 25);
        text = m_text[1];
    }
    pDC->FillSolidRect(&m_rect, bk);
    CBrush frame(m_border);
    pDC->FrameRect(&m_rect, &frame);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(text);
    HGDIOBJ oldFont = nullptr;
    if (m_pFont != nullptr && m_pFont->GetSafeHandle() != nullptr) {
        oldFont = pDC->SelectObject(m_pFont->GetSafeHandle());
    }
    CRect rcText = m_rect;
    pDC->DrawText(m_strText, &rcText, m_nFormat);
    if (oldFont != nullptr) {
        pDC->SelectObject(oldFont);
    }
}

BOOL CTextButton::OnLButtonDown(CPoint point) {
    if (!m_rect.PtInRect(point)) {
        return FALSE;
    }
    m_bPressed = true;
    if (m_pOwner != nullptr) {
        // The click is reported on the press; the release only restores the look.
        m_pOwner->OnTextBtnMsg(TEXTBTN_CLICK, m_strText);
    }
    return TRUE;
}

BOOL CTextButton::OnLButtonUp(CPoint point) {
    const bool hot = m_rect.PtInRect(point);
    // A pressed key changes even when the release falls outside it, so the owner must offer
    // releases to keys no longer under the mouse.
    const bool changed = m_bPressed || hot != m_bHot;
    m_bPressed = false;
    m_bHot = hot;
    return changed ? TRUE : FALSE;
}

BOOL CTextButton::OnMouseMove(CPoint point) {
    const bool hot = m_rect.PtInRect(point);
    if (hot == m_bHot) {
        return FALSE;
    }
    m_bHot = hot;
    // Told once on entry; further moves inside return early above.
    if (hot && m_pOwner != nullptr) {
        m_pOwner->OnTextBtnMsg(TEXTBTN_HOVER, m_strText);
    }
    return TRUE;
}

BOOL CTextButton::Reset() {
    const bool changed = m_bHot || m_bPressed;
    m_bHot = false;
    m_bPressed = false;
    return changed ? TRUE : FALSE;
}
