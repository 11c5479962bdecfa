/*
 * Turns a range and a position into the rectangles of two arrow buttons and a thumb, and turns
 * mouse input on them back into a position. SetPos computes the rectangles, which hit testing and
 * painting both read, so a changed range, position or button visibility runs SetPos again. DoEvent
 * sends steps and drags to ScrollTo, which passes the new position to the owning container or,
 * without an owner, stores it here and sends a scroll notification. A press leaves state behind
 * for later moves, timer ticks and the release: the held part, the thumb flags, and the mouse
 * point and position at the press.
 */
#include "CScrollBarUI.h"

#include "CAttributeParser.h"
#include "CContainerUI.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

#include <algorithm>

namespace {

// DoEvent compares timer events with this id, so SetTimer and KillTimer must both use it.
constexpr UINT kRepeatTimer = 10;
// Values of m_nHeldPart; 0 is left free to mean that no repeating part is held, which includes a
// thumb drag.
constexpr int kPartButton1 = 1;
constexpr int kPartButton2 = 2;
constexpr int kPartRailBefore = 3;
constexpr int kPartRailAfter = 4;

} // namespace

CScrollBarUI::CScrollBarUI() {
    m_cxyFixed = SIZE{16, 16};
}

LPCTSTR CScrollBarUI::GetClass() const {
    return L"ScrollBarUI";
}

LPVOID CScrollBarUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"ScrollBar") == 0) {
        return this;
    }
    return CControlUI::GetInterface(pstrName);
}

// Assigning the whole thumb state drops the hot, pushed and captured flags too, so a drag in
// progress ends when the bar is enabled or disabled.
void CScrollBarUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    m_uThumbState = bEnable ? 0 : UISTATE_DISABLED;
}

void CScrollBarUI::SetFocus() {
    // A scroll bar never takes the focus from the control it scrolls.
    if (m_pOwner != nullptr) {
        m_pOwner->SetFocus();
    }
}

// The part rectangles keep the old direction until SetPos runs again.
void CScrollBarUI::SetHorizontal(bool bHorizontal) {
    m_bHorizontal = bHorizontal;
    NeedParentUpdate();
}

// The range is the largest scroll position, not the length of the content. It is kept at 0 or
// above, which the clamps in SetScrollPos and ScrollTo depend on.
void CScrollBarUI::SetScrollRange(int nRange) {
    nRange = std::max(0, nRange);
    if (m_nRange == nRange) {
        return;
    }
    m_nRange = nRange;
    // The position is cut directly rather than through SetScrollPos, so the single SetPos below
    // lays out both changes.
    if (m_nScrollPos > m_nRange) {
        m_nScrollPos = m_nRange;
    }
    SetPos(m_rcItem, true);
}

// Moves the thumb without telling the owner or sending a notification; ScrollTo is the path for
// user input.
void CScrollBarUI::SetScrollPos(int nPos) {
    nPos = std::clamp(nPos, 0, m_nRange);
    if (m_nScrollPos == nPos) {
        return;
    }
    m_nScrollPos = nPos;
    SetPos(m_rcItem, true);
}

// At least 1, so an arrow button cannot end up with a step of zero or one in the wrong direction.
void CScrollBarUI::SetLineSize(int nSize) {
    m_nLineSize = std::max(1, nSize);
}

void CScrollBarUI::SetShowButton1(bool bShow) {
    m_bShowButton1 = bShow;
    SetPos(m_rcItem, true);
}

void CScrollBarUI::SetShowButton2(bool bShow) {
    m_bShowButton2 = bShow;
    SetPos(m_rcItem, true);
}

void CScrollBarUI::SetThumbColor(DWORD dwColor) {
    m_dwThumbColor = dwColor;
    Invalidate();
}

void CScrollBarUI::SetThumbHotColor(DWORD dwColor) {
    m_dwThumbHotColor = dwColor;
    Invalidate();
}

void CScrollBarUI::SetThumbPadding(RECT rc) {
    m_rcThumbPadding = rc;
    Invalidate();
}

// Lays out the parts along the bar. A vertical bar 16 wide and 200 high with both buttons has a
// track of 168; with range 100 the thumb is 168 * 200 / (100 + 200) = 112 long and can travel 56,
// so position 50 puts its top at 16 + 28 = 44.
void CScrollBarUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    rc = m_rcItem;
    if (m_bHorizontal) {
        const int button = rc.bottom - rc.top;
        // A hidden button collapses to an empty rectangle at its end of the bar: the track then
        // reaches that end, and PtInRect cannot hit the button.
        m_rcButton1 = RECT{rc.left, rc.top, m_bShowButton1 ? rc.left + button : rc.left, rc.bottom};
        m_rcButton2 = RECT{m_bShowButton2 ? rc.right - button : rc.right, rc.top, rc.right, rc.bottom};
        const int track = std::max<int>(0, m_rcButton2.left - m_rcButton1.right);
        // Without a range the thumb covers the whole track; PaintThumb draws nothing in that case.
        m_rcThumb = RECT{m_rcButton1.right, rc.top, m_rcButton2.left, rc.bottom};
        if (m_nRange > 0 && track > 0) {
            // The bar's own length stands for the visible page, so the thumb takes the share page
            // / (range + page) of the track.
            const int page = rc.right - rc.left;
            int thumb = static_cast<int>(static_cast<long long>(track) * page / (m_nRange + page));
            // The thumb is at least as long as a button is, to stay easy to grab, but never longer
            // than the track.
            thumb = std::min(track, std::max(thumb, std::min(track, button)));
            // The product is formed in 64 bits because position times pixels can exceed an int. At
            // position m_nRange the thumb ends exactly at the second button.
            m_rcThumb.left =
                m_rcButton1.right + static_cast<int>(static_cast<long long>(m_nScrollPos) * (track - thumb) / m_nRange);
            m_rcThumb.right = m_rcThumb.left + thumb;
        }
    } else {
        const int button = rc.right - rc.left;
        m_rcButton1 = RECT{rc.left, rc.top, rc.right, m_bShowButton1 ? rc.top + button : rc.top};
        m_rcButton2 = RECT{rc.left, m_bShowButton2 ? rc.bottom - button : rc.bottom, rc.right, rc.bottom};
        const int track = std::max<int>(0, m_rcButton2.top - m_rcButton1.bottom);
        m_rcThumb = RECT{rc.left, m_rcButton1.bottom, rc.right, m_rcButton2.top};
        if (m_nRange > 0 && track > 0) {
            const int page = rc.bottom - rc.top;
            int thumb = static_cast<int>(static_cast<long long>(track) * page / (m_nRange + page));
            thumb = std::min(track, std::max(thumb, std::min(track, button)));
            m_rcThumb.top = m_rcButton1.bottom +
                            static_cast<int>(static_cast<long long>(m_nScrollPos) * (track - thumb) / m_nRange);
            m_rcThumb.bottom = m_rcThumb.top + thumb;
        }
    }
    if (bNeedInvalidate) {
        Invalidate();
    }
}

// Applies a position asked for by the user, clamped to the range. With an owner, m_nScrollPos is
// not written here: the owner's other coordinate is kept and the new pair goes through its
// SetScrollPos.
void CScrollBarUI::ScrollTo(int nPos) {
    nPos = std::clamp(nPos, 0, m_nRange);
    if (m_pOwner != nullptr) {
        SIZE pos = m_pOwner->GetScrollPos();
        (m_bHorizontal ? pos.cx : pos.cy) = nPos;
        m_pOwner->SetScrollPos(pos);
    } else {
        SetScrollPos(nPos);
        if (m_pManager != nullptr) {
            // Sent even if the clamped position equals the old one, for example on a click on an
            // arrow at the end of the range.
            m_pManager->SendNotify(this, DUI_MSGTYPE_SCROLL, static_cast<WPARAM>(m_nScrollPos));
        }
    }
}

void CScrollBarUI::DoEvent(TEventUI& event) {
    // With the mouse disabled, mouse events go to the owner, or are dropped if there is none.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pOwner != nullptr) {
            m_pOwner->DoEvent(event);
        }
        return;
    }
    const int page = m_bHorizontal ? (m_rcItem.right - m_rcItem.left) : (m_rcItem.bottom - m_rcItem.top);
    // One step for a part: a line for the arrows, a bar length for the rail. Part 0 does nothing,
    // and ScrollTo clamps a step that goes past either end.
    auto stepPart = [this, page](int part) {
        switch (part) {
        case kPartButton1:
            ScrollTo(m_nScrollPos - m_nLineSize);
            break;
        case kPartButton2:
            ScrollTo(m_nScrollPos + m_nLineSize);
            break;
        case kPartRailBefore:
            ScrollTo(m_nScrollPos - page);
            break;
        case kPartRailAfter:
            ScrollTo(m_nScrollPos + page);
            break;
        default:
            break;
        }
    };
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK: {
        if (!IsEnabled()) {
            return;
        }
        // Both are reset on each press, so a press on the thumb starts no repeat and the pause
        // before repeating is counted afresh.
        m_nHeldPart = 0;
        m_nRepeatCount = 0;
        if (PtInRect(&m_rcButton1, event.ptMouse)) {
            m_nHeldPart = kPartButton1;
            m_uButton1State |= UISTATE_PUSHED;
        } else if (PtInRect(&m_rcButton2, event.ptMouse)) {
            m_nHeldPart = kPartButton2;
            m_uButton2State |= UISTATE_PUSHED;
        } else if (PtInRect(&m_rcThumb, event.ptMouse)) {
            m_uThumbState |= UISTATE_CAPTURED | UISTATE_PUSHED;
            // The drag is measured from this point and position, not from move to move, so
            // rounding errors do not add up and returning the mouse to the start restores the
            // position.
            m_ptLastMouse = event.ptMouse;
            m_nLastScrollPos = m_nScrollPos;
        } else {
            // A press outside the buttons and the thumb is on the rail; the side of the thumb it
            // falls on decides the direction.
            const bool before = m_bHorizontal ? event.ptMouse.x < m_rcThumb.left : event.ptMouse.y < m_rcThumb.top;
            m_nHeldPart = before ? kPartRailBefore : kPartRailAfter;
        }
        // The first step happens at once; the timer then repeats it while the button is held.
        stepPart(m_nHeldPart);
        if (m_nHeldPart != 0 && m_pManager != nullptr) {
            m_pManager->SetTimer(this, kRepeatTimer, 50);
        }
        Invalidate();
        return;
    }
    // Clears all press state without asking which part was held, so the release may happen
    // anywhere.
    case UIEVENT_BUTTONUP:
        m_nHeldPart = 0;
        m_uThumbState &= ~(UISTATE_CAPTURED | UISTATE_PUSHED);
        m_uButton1State &= ~UISTATE_PUSHED;
        m_uButton2State &= ~UISTATE_PUSHED;
        if (m_pManager != nullptr) {
            m_pManager->KillTimer(this, kRepeatTimer);
        }
        Invalidate();
        return;
    case UIEVENT_MOUSEMOVE: {
        if ((m_uThumbState & UISTATE_CAPTURED) != 0) {
            // The distance the thumb can travel, the same track - thumb that SetPos used. It is 0
            // without a range, and the test below then prevents a division by zero.
            const int track = m_bHorizontal
                                  ? (m_rcButton2.left - m_rcButton1.right) - (m_rcThumb.right - m_rcThumb.left)
                                  : (m_rcButton2.top - m_rcButton1.bottom) - (m_rcThumb.bottom - m_rcThumb.top);
            if (track > 0) {
                const int moved = m_bHorizontal ? event.ptMouse.x - m_ptLastMouse.x : event.ptMouse.y - m_ptLastMouse.y;
                // The inverse of the mapping in SetPos: with range 100 and a travel of 56, moving
                // 28 pixels scrolls by 28 * 100 / 56 = 50.
                ScrollTo(m_nLastScrollPos + static_cast<int>(static_cast<long long>(moved) * m_nRange / track));
            }
            return;
        }
        const UINT hot = PtInRect(&m_rcThumb, event.ptMouse) ? UISTATE_HOT : 0;
        // Repaints when the hot flag changes, not on every mouse move.
        if ((m_uThumbState & UISTATE_HOT) != hot) {
            m_uThumbState = (m_uThumbState & ~UISTATE_HOT) | hot;
            Invalidate();
        }
        return;
    }
    case UIEVENT_MOUSELEAVE:
        if ((m_uThumbState & UISTATE_HOT) != 0) {
            m_uThumbState &= ~UISTATE_HOT;
            Invalidate();
        }
        return;
    case UIEVENT_TIMER:
        if (event.wParam == kRepeatTimer) {
            // Hold-to-repeat starts after a short pause, as native scroll bars do.
            if (++m_nRepeatCount > 5) {
                stepPart(m_nHeldPart);
            }
            return;
        }
        break;
    // The owner handles the wheel itself; a bar without an owner moves by one line, as if an arrow
    // had been pressed.
    case UIEVENT_SCROLLWHEEL:
        if (m_pOwner != nullptr) {
            m_pOwner->DoEvent(event);
        } else {
            stepPart(LOWORD(event.wParam) == SB_LINEUP ? kPartButton1 : kPartButton2);
        }
        return;
    default:
        break;
    }
    if (m_pOwner != nullptr) {
        m_pOwner->DoEvent(event);
    } else {
        CControlUI::DoEvent(event);
    }
}

void CScrollBarUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    // The "trumb" names, and the thumb colour names beside them, match in any case; the names
    // further down must match exactly.
    if (_wcsicmp(pstrName, L"trumbPadding") == 0) {
        SetThumbPadding(CAttributeParser::ParseRect(pstrValue));
    } else if (_wcsicmp(pstrName, L"trumbColor") == 0 || _wcsicmp(pstrName, L"thumbcolor") == 0) {
        SetThumbColor(CAttributeParser::ParseColor(pstrValue));
    } else if (_wcsicmp(pstrName, L"trumbHotColor") == 0 || _wcsicmp(pstrName, L"thumbhotcolor") == 0) {
        SetThumbHotColor(CAttributeParser::ParseColor(pstrValue));
    } else if (wcscmp(pstrName, L"showbutton1") == 0) {
        SetShowButton1(CAttributeParser::ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"showbutton2") == 0) {
        SetShowButton2(CAttributeParser::ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"hor") == 0) {
        SetHorizontal(CAttributeParser::ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"linesize") == 0) {
        SetLineSize(CAttributeParser::ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"range") == 0) {
        SetScrollRange(CAttributeParser::ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"value") == 0) {
        // Clamped to the range in force at this moment, so a larger range has to be set first:
        // with the default range of 100, a value of 150 becomes 100 even if "range" is set to 200
        // afterwards.
        SetScrollPos(CAttributeParser::ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"thumbnormalimage") == 0) {
        m_sThumbNormalImage = pstrValue;
    } else if (wcscmp(pstrName, L"thumbhotimage") == 0) {
        m_sThumbHotImage = pstrValue;
    } else if (wcscmp(pstrName, L"thumbpushedimage") == 0) {
        m_sThumbPushedImage = pstrValue;
    } else if (wcscmp(pstrName, L"bknormalimage") == 0) {
        m_sBkNormalImage = pstrValue;
    } else if (wcscmp(pstrName, L"button1normalimage") == 0) {
        m_sButton1NormalImage = pstrValue;
    } else if (wcscmp(pstrName, L"button2normalimage") == 0) {
        m_sButton2NormalImage = pstrValue;
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

void CScrollBarUI::PaintButton(HDC hDC, const RECT& rc, bool first, UINT state) {
    if (IsRectEmpty(&rc)) {
        return;
    }
    const CDuiString& image = first ? m_sButton1NormalImage : m_sButton2NormalImage;
    // If the image cannot be drawn, the arrow below takes its place.
    if (!image.IsEmpty() && CRenderEngine::DrawImageString(hDC, m_pManager, rc, m_rcPaint, image)) {
        return;
    }
    // A small arrow in the thumb colour.
    const DWORD color = (state & UISTATE_PUSHED) != 0 ? m_dwThumbHotColor : m_dwThumbColor;
    const int cx = (rc.left + rc.right) / 2;
    const int cy = (rc.top + rc.bottom) / 2;
    // A quarter of the shorter side, at least 2. A 16 by 16 button at the origin gets size 4, so
    // its up arrow has the tip at (8, 4) and the base from (4, 12) to (12, 12).
    const int size = std::max<int>(2, std::min(rc.right - rc.left, rc.bottom - rc.top) / 4);
    POINT points[3];
    if (m_bHorizontal) {
        // The sign points the tip towards the bar's near end for the first button and its far end
        // for the second.
        const int dir = first ? -1 : 1;
        points[0] = POINT{cx + dir * size, cy};
        points[1] = POINT{cx - dir * size, cy - size};
        points[2] = POINT{cx - dir * size, cy + size};
    } else {
        const int dir = first ? -1 : 1;
        points[0] = POINT{cx, cy + dir * size};
        points[1] = POINT{cx - size, cy - dir * size};
        points[2] = POINT{cx + size, cy - dir * size};
    }
    CRenderEngine::FillPolygon(hDC, points, 3, color);
}

void CScrollBarUI::PaintThumb(HDC hDC) {
    if (m_nRange <= 0 || IsRectEmpty(&m_rcThumb)) {
        return;
    }
    const bool active = (m_uThumbState & (UISTATE_HOT | UISTATE_PUSHED | UISTATE_CAPTURED)) != 0;
    // A missing pushed image falls back to the hot one, and a missing hot image to the normal one.
    const CDuiString& image = (m_uThumbState & UISTATE_PUSHED) != 0 && !m_sThumbPushedImage.IsEmpty()
                                  ? m_sThumbPushedImage
                              : active && !m_sThumbHotImage.IsEmpty() ? m_sThumbHotImage
                                                                      : m_sThumbNormalImage;
    if (!image.IsEmpty() && CRenderEngine::DrawImageString(hDC, m_pManager, m_rcThumb, m_rcPaint, image)) {
        return;
    }
    // The padding insets the flat thumb only; images and hit tests use the full rectangle.
    RECT rc{m_rcThumb.left + m_rcThumbPadding.left, m_rcThumb.top + m_rcThumbPadding.top,
            m_rcThumb.right - m_rcThumbPadding.right, m_rcThumb.bottom - m_rcThumbPadding.bottom};
    if (rc.right <= rc.left || rc.bottom <= rc.top) {
        return;
    }
    // A hot colour of 0 counts as not set, and the normal colour is kept.
    const DWORD color = active && m_dwThumbHotColor != 0 ? m_dwThumbHotColor : m_dwThumbColor;
    // The top byte is alpha, so a colour with alpha 0 is fully transparent and needs no drawing.
    if ((color >> 24) == 0) {
        return;
    }
    Gdiplus::Graphics graphics(hDC);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush brush(Gdiplus::Color(static_cast<BYTE>(color >> 24), static_cast<BYTE>(color >> 16),
                                             static_cast<BYTE>(color >> 8), static_cast<BYTE>(color)));
    const float w = static_cast<float>(rc.right - rc.left);
    const float h = static_cast<float>(rc.bottom - rc.top);
    // Corner arcs as wide as the thumb's shorter side make both ends half circles. The path joins
    // the arcs with straight lines.
    const float d = std::min(w, h);
    Gdiplus::GraphicsPath path;
    const float x = static_cast<float>(rc.left);
    const float y = static_cast<float>(rc.top);
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
    graphics.FillPath(&brush, &path);
}

void CScrollBarUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    // m_rcPaint must be set before the parts are painted, as PaintButton and PaintThumb pass it on
    // when drawing images.
    if (!IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) {
        return;
    }
    PaintBkColor(hDC);
    if (!m_sBkNormalImage.IsEmpty()) {
        DrawImage(hDC, m_sBkNormalImage);
    }
    if (m_bShowButton1) {
        PaintButton(hDC, m_rcButton1, true, m_uButton1State);
    }
    if (m_bShowButton2) {
        PaintButton(hDC, m_rcButton2, false, m_uButton2State);
    }
    PaintThumb(hDC);
    PaintBorder(hDC);
}
