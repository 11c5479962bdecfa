#include "CListHeaderItemUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

CListHeaderItemUI::CListHeaderItemUI() {
    m_cxyFixed.cy = 0;
}

LPCTSTR CListHeaderItemUI::GetClass() const {
    return L"ListHeaderItemUI";
}

LPVOID CListHeaderItemUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"ListHeaderItem") == 0) {
        return this;
    }
    return CControlUI::GetInterface(pstrName);
}

UINT CListHeaderItemUI::GetControlFlags() const {
    return IsEnabled() ? UIFLAG_SETCURSOR : 0;
}

void CListHeaderItemUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    m_uButtonState = bEnable ? 0 : UISTATE_DISABLED;
}

void CListHeaderItemUI::SetTextStyle(UINT uStyle) {
    m_uTextStyle = uStyle;
    Invalidate();
}

void CListHeaderItemUI::SetTextColor(DWORD dwTextColor) {
    m_dwTextColor = dwTextColor;
    Invalidate();
}

void CListHeaderItemUI::SetFont(int index) {
    m_iFont = index;
    Invalidate();
}

void CListHeaderItemUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    Invalidate();
}

void CListHeaderItemUI::SetSepColor(DWORD dwColor) {
    m_dwSepColor = dwColor;
    Invalidate();
}

void CListHeaderItemUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        CControlUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        return;
    case UIEVENT_BUTTONDOWN:
        if (IsEnabled()) {
            m_uButtonState |= UISTATE_PUSHED;
            Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        if ((m_uButtonState & UISTATE_PUSHED) != 0) {
            m_uButtonState &= ~UISTATE_PUSHED;
            Invalidate();
            if (PtInRect(&m_rcItem, event.ptMouse) && m_pManager != nullptr) {
                m_pManager->SendNotify(this, L"headerclick");
            }
        }
        return;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        CControlUI::DoEvent(event);
        return;
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

SIZE CListHeaderItemUI::EstimateSize(SIZE szAvailable) {
    SIZE size = CControlUI::EstimateSize(szAvailable);
    if (size.cy == 0 && m_pManager != nullptr) {
        size.cy = m_pManager->GetFontInfo(m_iFont)->tm.tmHeight + 14;
    }
    return size;
}

void CListHeaderItemUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    const std::wstring name(pstrName);
    if (name == L"align") {
        m_uTextStyle &= ~static_cast<UINT>(DT_LEFT | DT_CENTER | DT_RIGHT);
        m_uTextStyle |= wcsstr(pstrValue, L"left") != nullptr    ? DT_LEFT
                        : wcsstr(pstrValue, L"right") != nullptr ? DT_RIGHT
                                                                 : DT_CENTER;
        Invalidate();
    } else if (name == L"font") {
        SetFont(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"textcolor") {
        SetTextColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"textpadding") {
        SetTextPadding(CAttributeParser::ParseRect(pstrValue));
    } else if (name == L"sepcolor") {
        SetSepColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"showhtml") {
        m_bShowHtml = CAttributeParser::ParseBool(pstrValue);
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

void CListHeaderItemUI::PaintText(HDC hDC) {
    if (m_sText.IsEmpty() || m_pManager == nullptr) {
        return;
    }
    RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
            m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    const DWORD color = m_dwTextColor != 0 ? m_dwTextColor : m_pManager->GetDefaultFontColor();
    if (m_bShowHtml) {
        int links = 0;
        CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, m_sText, color, nullptr, nullptr, links, m_iFont,
                                    m_uTextStyle);
    } else {
        CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, color, m_iFont, m_uTextStyle);
    }
}

void CListHeaderItemUI::PaintBorder(HDC hDC) {
    CControlUI::PaintBorder(hDC);
    if (m_dwSepColor != 0) {
        CRenderEngine::DrawColor(hDC, RECT{m_rcItem.right - 1, m_rcItem.top + 4, m_rcItem.right, m_rcItem.bottom - 4},
                                 m_dwSepColor);
    }
}
