/*
 * Adds a draggable strip along the bottom edge to the vertical form of the linear layout.
 * GetChildArea keeps the children out of the strip, and DoEvent turns a press, move and release on
 * it into DragTo calls and a closing notification. With a strip height of 0 or a disabled layout,
 * events go straight to the base class.
 */
#include "CVerticalLayoutUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"

#include <algorithm>

CVerticalLayoutUI::CVerticalLayoutUI() : CLinearLayoutUI(Axis{false, L"childalign", L"center", L"right"}) {}

LPCTSTR CVerticalLayoutUI::GetClass() const {
    return L"VerticalLayoutUI";
}

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"VerticalLayout") == 0) {
        return this;
    }
    return CLinearLayoutUI::GetInterface(pstrName);
}

// Asks for the cursor events that DoEvent answers over the strip.
UINT CVerticalLayoutUI::GetControlFlags() const {
    return m_iSepHeight > 0 && IsEnabled() ? UIFLAG_SETCURSOR : CLinearLayoutUI::GetControlFlags();
}

void CVerticalLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && pstrValue != nullptr && wcscmp(pstrName, L"sepheight") == 0) {
        SetSepHeight(CAttributeParser::ParseInt(pstrValue));
        return;
    }
    CLinearLayoutUI::SetAttribute(pstrName, pstrValue);
}

void CVerticalLayoutUI::SetSepHeight(int iHeight) {
    iHeight = std::max(0, iHeight);
    if (iHeight == m_iSepHeight) {
        return;
    }
    m_iSepHeight = iHeight;
    // The strip under the mouse has changed, so a running drag is dropped, without a "dragfinish".
    m_bDragging = false;
    NeedUpdate();
}

RECT CVerticalLayoutUI::GetChildArea() const {
    RECT rc = CLinearLayoutUI::GetChildArea();
    // Never above the top, so a layout lower than its strip gives its children an empty area
    // rather than an inverted one.
    rc.bottom = std::max(rc.top, rc.bottom - m_iSepHeight);
    return rc;
}

RECT CVerticalLayoutUI::GetSepRect() const {
    return RECT{m_rcItem.left, m_rcItem.bottom - m_iSepHeight, m_rcItem.right, m_rcItem.bottom};
}

void CVerticalLayoutUI::DragTo(int height) {
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow; the minimum wins if the two conflict.
    height = std::clamp(height, GetMinHeight(), std::max(GetMinHeight(), GetMaxHeight()));
    if (height == m_cxyFixed.cy) {
        return;
    }
    m_cxyFixed.cy = height;
    // Only the parent lays out again, as DuiLib does for one control that changed its size: a layout further up
    // that sizes this one by a rule of its own (a split ratio) would undo the drag, and learns the new height from
    // "dragfinish" instead.
    if (m_pParent != nullptr) {
        m_pParent->SetPos(m_pParent->GetPos(), true);
        m_pParent->Invalidate();
    } else {
        NeedUpdate();
    }
}

void CVerticalLayoutUI::DoEvent(TEventUI& event) {
    if (m_iSepHeight > 0 && IsEnabled()) {
        const RECT sep = GetSepRect();
        switch (event.Type) {
        case UIEVENT_SETCURSOR:
            // During a drag the sizing cursor stays even when the mouse leaves the strip.
            if (m_bDragging || PtInRect(&sep, event.ptMouse)) {
                ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
                return;
            }
            break;
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            if (PtInRect(&sep, event.ptMouse)) {
                m_bDragging = true;
                m_nDragStartY = event.ptMouse.y;
                // Taken from the height on screen, not the fixed height, which may differ from it.
                m_nDragStartHeight = m_rcItem.bottom - m_rcItem.top;
                return;
            }
            break;
        case UIEVENT_MOUSEMOVE:
            if (m_bDragging) {
                // Measured from the press: a start height of 200 and a move from y 300 to 340 give
                // 240. The strip moves along with the height, so the test for hitting it is not
                // repeated here.
                DragTo(m_nDragStartHeight + event.ptMouse.y - m_nDragStartY);
                return;
            }
            break;
        case UIEVENT_BUTTONUP:
            if (m_bDragging) {
                // Cleared before the notification, so its handler already finds the drag finished.
                m_bDragging = false;
                if (m_pManager != nullptr) {
                    m_pManager->SendNotify(this, DUI_MSGTYPE_DRAGFINISH);
                }
                return;
            }
            break;
        default:
            break;
        }
    }
    CLinearLayoutUI::DoEvent(event);
}
