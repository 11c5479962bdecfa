/*
 * Limits a button's hit testing and its own painting to the active rectangle computed from the box
 * and its last painted part. Mouse events set the hot, pushed and captured bits in the button
 * state, and each change asks for a repaint. The paint methods then choose colours and fonts from
 * those bits. Everything goes through GetActiveRect, so what the user sees and what reacts to the
 * mouse stay the same area.
 */
#include "DButtonCancel.h"

#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

namespace {

constexpr int kWideStrip = 84;
constexpr int kNarrowCut = 15;

} // namespace

RECT DButtonCancel::GetActiveRect() const {
    RECT active = m_rcItem;
    // Before its first paint the whole box counts as painted.
    const int painted = IsRectEmpty(&m_rcPaint) ? m_rcItem.right - m_rcItem.left : m_rcPaint.right - m_rcPaint.left;
    // With a fully painted box 100 wide, the left edge moves right by 16 and leaves 84; with one
    // 60 wide, the right edge moves left by 15 and leaves 45. Exactly 84 takes the second branch
    // and leaves 69.
    if (painted > kWideStrip) {
        active.left += painted - kWideStrip;
    } else {
        active.right -= kNarrowCut;
    }
    return active;
}

bool DButtonCancel::IsInActiveRect(POINT pt) const {
    const RECT active = GetActiveRect();
    return PtInRect(&active, pt) != FALSE;
}

void DButtonCancel::DoEvent(TEventUI& event) {
    // A control that takes no mouse input hands mouse events to its parent, so the content around
    // it still reacts; without a parent the label's handling gets them.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
        } else {
            CLabelUI::DoEvent(event);
        }
        return;
    }
    switch (event.Type) {
    case UIEVENT_MOUSEMOVE: {
        const bool hot = IsInActiveRect(event.ptMouse);
        // Repaints only when the pointer crosses the strip's edge, not on every move. The state
        // bit and m_bHot are changed together so that they agree.
        if (hot != ((m_uButtonState & UISTATE_HOT) != 0)) {
            m_uButtonState = hot ? (m_uButtonState | UISTATE_HOT) : (m_uButtonState & ~UISTATE_HOT);
            m_bHot = hot;
            Invalidate();
        }
        return;
    }
    case UIEVENT_MOUSELEAVE:
        if (IsEnabled()) {
            m_uButtonState &= ~UISTATE_HOT;
            m_bHot = false;
            Invalidate();
        }
        CButtonUI::DoEvent(event);
        return;
    case UIEVENT_MOUSEENTER:
        // Entering the box does not yet highlight anything, as the pointer may be outside the
        // strip; the next move decides.
        return;
    case UIEVENT_BUTTONDOWN:
    // A double click counts as another press, so the second of two quick clicks is not lost.
    case UIEVENT_DBLCLICK:
        if (IsInActiveRect(event.ptMouse) && IsEnabled()) {
            m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
            Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        // A release counts only after a press that began in the strip. Releasing outside it clears
        // the state without a click, which lets the user back out.
        if ((m_uButtonState & UISTATE_CAPTURED) != 0) {
            const bool inside = IsInActiveRect(event.ptMouse);
            m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            // Last: the click may close the window and take this control with it.
            if (inside) {
                Activate();
            }
        }
        return;
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IsInActiveRect(event.ptMouse) ? IDC_HAND : IDC_ARROW));
        return;
    default:
        CButtonUI::DoEvent(event);
        return;
    }
}

void DButtonCancel::PaintBkColor(HDC hDC) {
    DWORD colour = 0;
    if (!IsEnabled()) {
        colour = m_dwDisabledBkColor;
    } else if ((m_uButtonState & UISTATE_PUSHED) != 0) {
        colour = m_dwPushedBkColor;
    } else if ((m_uButtonState & UISTATE_HOT) != 0) {
        colour = m_dwHotBkColor;
    }
    // Zero means no colour is set: a state without its own colour falls back to the plain
    // background, and if that is zero too nothing is drawn.
    if (colour == 0) {
        colour = m_dwBackColor;
    }
    if (colour == 0) {
        return;
    }
    const RECT active = GetActiveRect();
    RECT painted{};
    // Fills only the overlap of the strip and the area being painted; with no overlap nothing is
    // drawn.
    if (IntersectRect(&painted, &m_rcPaint, &active)) {
        CRenderEngine::DrawColor(hDC, painted, GetAdjustColor(colour));
    }
}

void DButtonCancel::PaintBorder(HDC hDC) {
    const int width = m_pManager != nullptr ? m_pManager->ScaleValue(m_nBorderSize) : m_nBorderSize;
    DWORD colour = m_dwBorderColor;
    if ((m_uButtonState & UISTATE_PUSHED) != 0) {
        colour = m_dwPushedBorderColor;
    } else if ((m_uButtonState & UISTATE_HOT) != 0) {
        colour = m_dwHotBorderColor;
    }
    colour = GetAdjustColor(colour);
    // Without a visible colour or width for the strip's frame, the base class decides about the
    // border.
    if (colour == 0 || width <= 0) {
        CButtonUI::PaintBorder(hDC);
        return;
    }
    CRenderEngine::DrawRect(hDC, GetActiveRect(), width, colour, m_nBorderStyle);
}

void DButtonCancel::PaintText(HDC hDC) {
    // Focus and enabled state are copied into the state bits at each paint, before the early
    // returns, so the bits are current even when there is no text.
    m_uButtonState = IsFocused() ? (m_uButtonState | UISTATE_FOCUSED) : (m_uButtonState & ~UISTATE_FOCUSED);
    m_uButtonState = !IsEnabled() ? (m_uButtonState | UISTATE_DISABLED) : (m_uButtonState & ~UISTATE_DISABLED);
    if (m_pManager == nullptr) {
        return;
    }
    // The manager's default is stored in the member at the first paint, so a later change of that
    // default does not reach this button.
    if (m_dwTextColor == 0) {
        m_dwTextColor = m_pManager->GetDefaultFontColor();
    }
    if (m_dwDisabledTextColor == 0) {
        m_dwDisabledTextColor = m_pManager->GetDefaultDisabledColor();
    }
    if (m_sText.IsEmpty()) {
        return;
    }
    const bool pushed = (m_uButtonState & UISTATE_PUSHED) != 0;
    const bool hot = (m_uButtonState & UISTATE_HOT) != 0;
    const bool focused = (m_uButtonState & UISTATE_FOCUSED) != 0;
    DWORD colour = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    // Pushed wins over hot and hot over focused, but a state without a colour of its own is passed
    // over: a pushed button with only a hot colour shows the hot one if it is also hot.
    if (pushed && m_dwPushedTextColor != 0) {
        colour = m_dwPushedTextColor;
    } else if (hot && m_dwHotTextColor != 0) {
        colour = m_dwHotTextColor;
    } else if (focused && m_dwFocusedTextColor != 0) {
        colour = m_dwFocusedTextColor;
    }
    // The font follows the same order of precedence, with -1 as the mark for unset because 0 is a
    // valid index.
    int font = m_iFont;
    if (pushed && m_iPushedFont != -1) {
        font = m_iPushedFont;
    } else if (hot && m_iHotFont != -1) {
        font = m_iHotFont;
    } else if (focused && m_iFocusedFont != -1) {
        font = m_iFocusedFont;
    }
    RECT active = GetActiveRect();
    CRenderEngine::DrawText(hDC, m_pManager, active, m_sText, colour, font, m_uTextStyle);
}
