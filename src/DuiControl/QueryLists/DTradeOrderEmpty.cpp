/*
 * Adds a clickable line of text below the icon and the message, drawn and hit-tested by the
 * control itself. PaintContent records where it drew the link in m_rcLink, and DoEvent tests the
 * mouse against that rectangle, so hits follow the last paint. DoEvent keeps the hot and pressed
 * bits, and these choose the link's colour at the next paint.
 */
#include "DTradeOrderEmpty.h"

#include "CPaintManagerUI.h"
#include "CPaletteAccess.h"
#include "CRenderEngine.h"

#include <algorithm>

LPCTSTR DTradeOrderEmpty::GetClass() const {
    return L"TradeOrderEmptyUI";
}

UINT DTradeOrderEmpty::GetControlFlags() const {
    // The paint manager sends UIEVENT_SETCURSOR only to controls with this flag; DoEvent needs it
    // to show the hand.
    return UIFLAG_SETCURSOR;
}

void DTradeOrderEmpty::ApplyPalette() {
    SetBkColor(CPaletteAccess::Argb(L"FrameBk"));
    SetTextColor(CPaletteAccess::Argb(L"CommonText"));
    SetLinkColors(CPaletteAccess::Argb(L"BtnStyle6.Text"), CPaletteAccess::Argb(L"BtnStyle6.TextHot"),
                  CPaletteAccess::Argb(L"BtnStyle6.TextPushed"));
    Invalidate();
}

void DTradeOrderEmpty::SetLinkColors(DWORD normal, DWORD hot, DWORD pressed) {
    m_dwLinkColors[0] = normal;
    m_dwLinkColors[1] = hot;
    m_dwLinkColors[2] = pressed;
}

void DTradeOrderEmpty::SetLinkText(LPCTSTR pstrText) {
    m_sLinkText = pstrText != nullptr ? pstrText : L"";
    Invalidate();
}

void DTradeOrderEmpty::SetClickHandler(std::function<void()> handler) {
    m_onClick = std::move(handler);
}

void DTradeOrderEmpty::PaintContent(HDC hDC, SIZE size) {
    const SIZE text = MeasureText(hDC, m_sText);
    const int y = std::max<int>(0, (size.cy - text.cy) / 2);
    PaintIconAndText(hDC, size, IconX(size, text.cx), y, y, y + text.cy);

    // Without a link text the rectangle gets no width, so no point lies inside it.
    const SIZE link = m_sLinkText.IsEmpty() ? SIZE{0, text.cy} : MeasureText(hDC, m_sLinkText);
    const int linkX = std::max<int>(0, (size.cx - link.cx) / 2);
    const int linkY = std::max<int>(0, (size.cy + link.cy) / 2);
    const DWORD colour = (m_uLinkState & kPressed) != 0 ? m_dwLinkColors[2]
                         : (m_uLinkState & kHot) != 0   ? m_dwLinkColors[1]
                                                        : m_dwLinkColors[0];
    RECT rc{linkX, linkY, size.cx, linkY + link.cy};
    ::SetTextColor(hDC, CRenderEngine::ToColorRef(colour));
    ::DrawTextW(hDC, m_sLinkText, m_sLinkText.GetLength(), &rc, DT_SINGLELINE | DT_NOPREFIX);
    m_rcLink = RECT{linkX, linkY, linkX + link.cx, linkY + link.cy};
}

void DTradeOrderEmpty::DoEvent(TEventUI& event) {
    // m_rcLink is in control coordinates, so the control's origin is taken off the mouse position
    // first.
    const POINT pt{event.ptMouse.x - m_rcItem.left, event.ptMouse.y - m_rcItem.top};
    const bool inside = PtInRect(&m_rcLink, pt) != FALSE;
    switch (event.Type) {
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, m_bArrowCursor ? IDC_ARROW : IDC_HAND));
        break;
    case UIEVENT_MOUSEMOVE:
        m_bArrowCursor = !inside;
        // Flips the bit only when the mouse crosses the link's edge, which saves a repaint on
        // every other move.
        if (inside != ((m_uLinkState & kHot) != 0)) {
            m_uLinkState ^= kHot;
            Invalidate();
        }
        break;
    case UIEVENT_MOUSELEAVE:
        m_bArrowCursor = true;
        break;
    case UIEVENT_BUTTONDOWN:
        if (inside) {
            m_uLinkState |= kPressed;
            Invalidate();
        }
        break;
    case UIEVENT_BUTTONUP:
        if (inside) {
            if (m_onClick) {
                m_onClick();
                // The hot bit goes too, so the link shows its normal colour after a click until
                // the mouse next moves over it.
                m_uLinkState &= ~(kHot | kPressed);
            }
            m_uLinkState &= ~kPressed;
            Invalidate();
        } else if ((m_uLinkState & kPressed) != 0) {
            // Letting go outside the link drops the press without calling the handler.
            m_uLinkState &= ~kPressed;
            Invalidate();
        }
        break;
    default:
        break;
    }
}
