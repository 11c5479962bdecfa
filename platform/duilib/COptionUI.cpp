#include "COptionUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

COptionUI::~COptionUI() {
    if (!m_sGroupName.IsEmpty() && m_pManager != nullptr) {
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    }
}

LPCTSTR COptionUI::GetClass() const {
    return L"OptionUI";
}

LPVOID COptionUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"Option") == 0) {
        return this;
    }
    return CButtonUI::GetInterface(pstrName);
}

void COptionUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    if (m_pManager != nullptr && m_pManager != pManager && !m_sGroupName.IsEmpty()) {
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    }
    CButtonUI::SetManager(pManager, pParent, bInit);
    if (m_pManager != nullptr && !m_sGroupName.IsEmpty()) {
        m_pManager->AddOptionGroup(m_sGroupName, this);
    }
}

void COptionUI::SetGroup(LPCTSTR pStrGroupName) {
    if (m_pManager != nullptr && !m_sGroupName.IsEmpty()) {
        m_pManager->RemoveOptionGroup(m_sGroupName, this);
    }
    m_sGroupName = pStrGroupName;
    if (m_pManager != nullptr && !m_sGroupName.IsEmpty()) {
        m_pManager->AddOptionGroup(m_sGroupName, this);
    }
    Selected(m_bSelected, false);
}

void COptionUI::Selected(bool bSelected, bool bTriggerEvent) {
    const bool changed = m_bSelected != bSelected;
    m_bSelected = bSelected;
    if (bSelected) {
        m_uButtonState |= UISTATE_SELECTED;
    } else {
        m_uButtonState &= ~UISTATE_SELECTED;
    }
    if (m_pManager != nullptr && bSelected && !m_sGroupName.IsEmpty()) {
        if (const auto* group = m_pManager->GetOptionGroup(m_sGroupName)) {
            const std::vector<CControlUI*> members = *group;
            for (CControlUI* member : members) {
                if (member != this) {
                    static_cast<COptionUI*>(member)->Selected(false, bTriggerEvent);
                }
            }
        }
    }
    if (changed) {
        Invalidate();
        if (bTriggerEvent && m_pManager != nullptr) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED, bSelected ? 1 : 0, 0);
        }
    }
}

bool COptionUI::Activate() {
    if (!CButtonUI::Activate()) {
        return false;
    }
    // Within a group a click only selects; alone it toggles.
    Selected(m_sGroupName.IsEmpty() ? !m_bSelected : true);
    return true;
}

void COptionUI::SetSelectedImage(LPCTSTR pStrImage) {
    m_sSelectedImage = pStrImage;
    Invalidate();
}

void COptionUI::SetSelectedHotImage(LPCTSTR pStrImage) {
    m_sSelectedHotImage = pStrImage;
    Invalidate();
}

void COptionUI::SetSelectedTextColor(DWORD dwTextColor) {
    m_dwSelectedTextColor = dwTextColor;
    Invalidate();
}

void COptionUI::SetSelectedBkColor(DWORD dwBkColor) {
    m_dwSelectedBkColor = dwBkColor;
    Invalidate();
}

void COptionUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    const std::wstring name(pstrName);
    if (name == L"group") {
        SetGroup(pstrValue);
    } else if (name == L"selected") {
        Selected(CAttributeParser::ParseBool(pstrValue), false);
    } else if (name == L"selectedimage") {
        SetSelectedImage(pstrValue);
    } else if (name == L"selectedhotimage") {
        SetSelectedHotImage(pstrValue);
    } else if (name == L"selectedtextcolor") {
        SetSelectedTextColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"selectedbkcolor") {
        SetSelectedBkColor(CAttributeParser::ParseColor(pstrValue));
    } else {
        CButtonUI::SetAttribute(pstrName, pstrValue);
    }
}

DWORD COptionUI::GetPaintTextColor() const {
    if (m_bSelected && IsEnabled() && m_dwSelectedTextColor != 0) {
        return m_dwSelectedTextColor;
    }
    return CButtonUI::GetPaintTextColor();
}

void COptionUI::PaintBkColor(HDC hDC) {
    if (m_bSelected && m_dwSelectedBkColor != 0) {
        CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(m_dwSelectedBkColor));
        return;
    }
    CButtonUI::PaintBkColor(hDC);
}

void COptionUI::PaintStatusImage(HDC hDC) {
    if (m_bSelected) {
        if ((m_uButtonState & UISTATE_HOT) != 0 && !m_sSelectedHotImage.IsEmpty() &&
            DrawImage(hDC, m_sSelectedHotImage)) {
            return;
        }
        if (!m_sSelectedImage.IsEmpty() && DrawImage(hDC, m_sSelectedImage)) {
            return;
        }
    }
    CButtonUI::PaintStatusImage(hDC);
}
