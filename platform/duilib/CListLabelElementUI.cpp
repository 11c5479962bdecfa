/*
 * Turns mouse input into hover state, selection and a click notice, and paints a row as
 * background, text and border, in that order. DoPaint reaches the text through the virtual
 * DrawItemText, so a derived row can replace that layer alone and still draw each piece with
 * DrawCell. Font, padding, text style and the HTML switch come from the owner's TListInfoUI, so a
 * row without an owner draws no text.
 */
#include "CListLabelElementUI.h"

#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

LPCTSTR CListLabelElementUI::GetClass() const {
    return L"ListLabelElementUI";
}

LPVOID CListLabelElementUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"ListLabelElement") == 0) {
        return this;
    }
    return CListElementUI::GetInterface(pstrName);
}

void CListLabelElementUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        CListElementUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
        if (IsEnabled()) {
            // Select runs before the notice goes out, and its result is not looked at, so the
            // click is reported even when the selection did not change.
            Select();
            Invalidate();
            if (m_pManager != nullptr) {
                m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMCLICK);
            }
        }
        return;
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_BUTTONUP:
        return;
    case UIEVENT_MOUSEENTER:
        if (IsEnabled()) {
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSELEAVE:
        // Tests the hot flag and not IsEnabled, so an item disabled while the mouse is over it
        // still loses its highlight.
        if ((m_uButtonState & UISTATE_HOT) != 0) {
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
        }
        return;
    default:
        break;
    }
    CListElementUI::DoEvent(event);
}

SIZE CListLabelElementUI::EstimateSize(SIZE szAvailable) {
    SIZE size = CListElementUI::EstimateSize(szAvailable);
    if (size.cy == 0 && m_pManager != nullptr) {
        const int font = m_pOwner != nullptr ? m_pOwner->GetListInfo()->nFont : -1;
        // Used when the base gives no height; a tmHeight of 16 makes the row 24 high.
        size.cy = m_pManager->GetFontInfo(font)->tm.tmHeight + 8;
    }
    return size;
}

void CListLabelElementUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    if (!IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) {
        return;
    }
    DrawItemBk(hDC, m_rcItem);
    DrawItemText(hDC, m_rcItem);
    PaintBorder(hDC);
}

void CListLabelElementUI::DrawCell(HDC hDC, const RECT& rc, LPCTSTR text) {
    if (m_pOwner == nullptr || m_pManager == nullptr || text == nullptr || *text == L'\0') {
        return;
    }
    const TListInfoUI* info = m_pOwner->GetListInfo();
    RECT rcText{rc.left + info->rcTextPadding.left, rc.top + info->rcTextPadding.top,
                rc.right - info->rcTextPadding.right, rc.bottom - info->rcTextPadding.bottom};
    if (info->bShowHtml) {
        int links = 0;
        CRenderEngine::DrawHtmlText(hDC, m_pManager, rcText, text, GetItemTextColor(), nullptr, nullptr, links,
                                    info->nFont, info->uTextStyle);
    } else {
        CRenderEngine::DrawText(hDC, m_pManager, rcText, text, GetItemTextColor(), info->nFont, info->uTextStyle);
    }
}

void CListLabelElementUI::DrawItemText(HDC hDC, const RECT& rcItem) {
    DrawCell(hDC, rcItem, m_sText);
}
