#include "CLabelUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

CLabelUI::CLabelUI() = default;

LPCTSTR CLabelUI::GetClass() const {
    return L"LabelUI";
}

LPVOID CLabelUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"Label") == 0) {
        return this;
    }
    return CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetTextStyle(UINT uStyle) {
    m_uTextStyle = uStyle;
    Invalidate();
}

void CLabelUI::SetTextColor(DWORD dwTextColor, bool bInvalidate) {
    if (m_dwTextColor == dwTextColor) {
        return;
    }
    m_dwTextColor = dwTextColor;
    if (bInvalidate) {
        Invalidate();
    }
}

void CLabelUI::SetDisabledTextColor(DWORD dwTextColor) {
    m_dwDisabledTextColor = dwTextColor;
    Invalidate();
}

void CLabelUI::SetFont(int index) {
    m_iFont = index;
    Invalidate();
}

void CLabelUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    Invalidate();
}

void CLabelUI::SetShowHtml(bool bShowHtml) {
    m_bShowHtml = bShowHtml;
    Invalidate();
}

void CLabelUI::SetAutoCalcWidth(bool bAutoCalcWidth) {
    m_bAutoCalcWidth = bAutoCalcWidth;
    NeedParentUpdate();
}

int CLabelUI::EstimateTextWidth() {
    if (m_pManager == nullptr || m_sText.IsEmpty()) {
        return 0;
    }
    HDC dc = m_pManager->GetPaintDC();
    if (m_bShowHtml) {
        RECT rc{0, 0, 9999, 9999};
        int links = 0;
        CRenderEngine::DrawHtmlText(dc, m_pManager, rc, m_sText, 0, nullptr, nullptr, links, m_iFont,
                                    DT_SINGLELINE | DT_CALCRECT);
        return rc.right - rc.left;
    }
    return CRenderEngine::GetTextSize(dc, m_pManager, m_sText, m_iFont, DT_SINGLELINE).cx;
}

SIZE CLabelUI::EstimateSize(SIZE szAvailable) {
    SIZE size = CControlUI::EstimateSize(szAvailable);
    if (m_bAutoCalcWidth && m_pManager != nullptr) {
        size.cx = EstimateTextWidth() + m_rcTextPadding.left + m_rcTextPadding.right;
    }
    return size;
}

void CLabelUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_SETFOCUS || event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
        return;
    }
    CControlUI::DoEvent(event);
}

void CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    const std::wstring name(pstrName);
    if (name == L"align") {
        m_uTextStyle &= ~static_cast<UINT>(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (wcsstr(pstrValue, L"center") != nullptr) {
            m_uTextStyle |= DT_CENTER;
        } else if (wcsstr(pstrValue, L"right") != nullptr) {
            m_uTextStyle |= DT_RIGHT;
        } else {
            m_uTextStyle |= DT_LEFT;
        }
        Invalidate();
    } else if (name == L"valign") {
        m_uTextStyle &= ~static_cast<UINT>(DT_TOP | DT_VCENTER | DT_BOTTOM);
        if (wcsstr(pstrValue, L"top") != nullptr) {
            m_uTextStyle |= DT_TOP;
        } else if (wcsstr(pstrValue, L"bottom") != nullptr) {
            m_uTextStyle |= DT_BOTTOM;
        } else {
            m_uTextStyle |= DT_VCENTER;
        }
        Invalidate();
    } else if (name == L"endellipsis") {
        if (CAttributeParser::ParseBool(pstrValue)) {
            m_uTextStyle |= DT_END_ELLIPSIS;
        } else {
            m_uTextStyle &= ~static_cast<UINT>(DT_END_ELLIPSIS);
        }
        Invalidate();
    } else if (name == L"wordbreak" || name == L"multiline") {
        if (CAttributeParser::ParseBool(pstrValue)) {
            m_uTextStyle &= ~static_cast<UINT>(DT_SINGLELINE);
            m_uTextStyle |= DT_WORDBREAK | DT_EDITCONTROL;
        } else {
            m_uTextStyle &= ~static_cast<UINT>(DT_WORDBREAK | DT_EDITCONTROL);
            m_uTextStyle |= DT_SINGLELINE;
        }
        Invalidate();
    } else if (name == L"font") {
        SetFont(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"textcolor") {
        SetTextColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"disabledtextcolor") {
        SetDisabledTextColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"textpadding") {
        SetTextPadding(CAttributeParser::ParseRect(pstrValue));
    } else if (name == L"showhtml") {
        SetShowHtml(CAttributeParser::ParseBool(pstrValue));
    } else if (name == L"autocalcwidth") {
        SetAutoCalcWidth(CAttributeParser::ParseBool(pstrValue));
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

DWORD CLabelUI::GetPaintTextColor() const {
    if (!IsEnabled()) {
        if (m_dwDisabledTextColor != 0) {
            return m_dwDisabledTextColor;
        }
        return m_pManager != nullptr ? m_pManager->GetDefaultDisabledColor() : 0xFFA7A6AA;
    }
    if (m_dwTextColor != 0) {
        return m_dwTextColor;
    }
    return m_pManager != nullptr ? m_pManager->GetDefaultFontColor() : 0xFF000000;
}

void CLabelUI::DrawLabelText(HDC hDC, const RECT& rcText, LPCTSTR text, DWORD color) {
    RECT rc = rcText;
    if (m_bShowHtml) {
        int links = 0;
        CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, text, color, nullptr, nullptr, links, m_iFont, m_uTextStyle);
    } else {
        CRenderEngine::DrawText(hDC, m_pManager, rc, text, color, m_iFont, m_uTextStyle);
    }
}

void CLabelUI::PaintText(HDC hDC) {
    if (m_sText.IsEmpty() || m_pManager == nullptr) {
        return;
    }
    const RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
                  m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    DrawLabelText(hDC, rc, m_sText, GetPaintTextColor());
}
