#include "CListElementUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

LPCTSTR CListElementUI::GetClass() const {
    return L"ListElementUI";
}

LPVOID CListElementUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && (wcscmp(pstrName, L"ListItem") == 0 || wcscmp(pstrName, L"ListElement") == 0)) {
        return this;
    }
    return CControlUI::GetInterface(pstrName);
}

UINT CListElementUI::GetControlFlags() const {
    return UIFLAG_WANTRETURN;
}

bool CListElementUI::Activate() {
    if (!CControlUI::Activate()) {
        return false;
    }
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
    }
    return true;
}

bool CListElementUI::Select(bool bSelect) {
    if (!IsEnabled()) {
        return false;
    }
    if (bSelect == m_bSelected) {
        return true;
    }
    m_bSelected = bSelect;
    if (bSelect && m_pOwner != nullptr) {
        m_pOwner->SelectItem(m_iIndex);
    }
    Invalidate();
    return true;
}

void CListElementUI::SetVisible(bool bVisible) {
    CControlUI::SetVisible(bVisible);
    if (!IsVisible() && m_bSelected) {
        m_bSelected = false;
        if (m_pOwner != nullptr) {
            m_pOwner->SelectItem(-1);
        }
    }
}

void CListElementUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pOwner != nullptr) {
            m_pOwner->DoEvent(event);
        } else {
            CControlUI::DoEvent(event);
        }
        return;
    }
    if (event.Type == UIEVENT_DBLCLICK) {
        if (IsEnabled()) {
            Activate();
        }
        return;
    }
    if (event.Type == UIEVENT_KEYDOWN && IsEnabled() && event.chKey == VK_RETURN) {
        Activate();
        return;
    }
    if (m_pOwner != nullptr) {
        m_pOwner->DoEvent(event);
    } else {
        CControlUI::DoEvent(event);
    }
}

void CListElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && wcscmp(pstrName, L"selected") == 0) {
        Select(CAttributeParser::ParseBool(pstrValue));
        return;
    }
    CControlUI::SetAttribute(pstrName, pstrValue);
}

void CListElementUI::DrawItemBk(HDC hDC, const RECT& rcItem) {
    const TListInfoUI* info = m_pOwner != nullptr ? m_pOwner->GetListInfo() : nullptr;
    DWORD color = m_dwBackColor;
    if (info != nullptr) {
        if (!IsEnabled()) {
            color = info->dwDisabledBkColor;
        } else if (m_bSelected) {
            color = info->dwSelectedBkColor;
        } else if ((m_uButtonState & UISTATE_HOT) != 0) {
            color = info->dwHotBkColor;
        } else if (color == 0) {
            color = info->dwBkColor;
        }
    }
    if (color != 0) {
        CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(color));
    }
    if (!m_sBkImage.IsEmpty()) {
        DrawImage(hDC, m_sBkImage);
    }
    if (info != nullptr && info->dwLineColor != 0) {
        CRenderEngine::DrawColor(hDC, RECT{rcItem.left, rcItem.bottom - 1, rcItem.right, rcItem.bottom},
                                 GetAdjustColor(info->dwLineColor));
    }
}

DWORD CListElementUI::GetItemTextColor() const {
    const TListInfoUI* info = m_pOwner != nullptr ? m_pOwner->GetListInfo() : nullptr;
    if (info == nullptr) {
        return 0xFF000000;
    }
    if (!IsEnabled()) {
        return info->dwDisabledTextColor;
    }
    if (m_bSelected) {
        return info->dwSelectedTextColor;
    }
    if ((m_uButtonState & UISTATE_HOT) != 0) {
        return info->dwHotTextColor;
    }
    return info->dwTextColor;
}
