/*
 * Keeps one selected child visible and hides the others. AddAt and RemoveAt shift the selected
 * index so that it stays with the same child, and SelectItem switches visibility and asks for a
 * new layout. SetPos then places just the visible children, which is why a selection change needs
 * that layout.
 */
#include "CTabLayoutUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"

LPCTSTR CTabLayoutUI::GetClass() const {
    return L"TabLayoutUI";
}

LPVOID CTabLayoutUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"TabLayout") == 0) {
        return this;
    }
    return CContainerUI::GetInterface(pstrName);
}

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex) {
    if (!CContainerUI::AddAt(pControl, iIndex)) {
        return false;
    }
    // The first visible child added becomes the selection; a child added hidden while nothing is
    // selected stays unselected.
    if (m_iCurSel < 0 && pControl->IsVisible()) {
        m_iCurSel = iIndex;
    } else if (iIndex <= m_iCurSel) {
        ++m_iCurSel;
    }
    pControl->SetVisible(m_iCurSel == iIndex);
    return true;
}

bool CTabLayoutUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    if (!CContainerUI::RemoveAt(iIndex, bDoNotDestroy)) {
        return false;
    }
    if (iIndex == m_iCurSel) {
        // Cleared first, or SelectItem would return early when the replacement has the same index,
        // as when child 0 is removed and the next one becomes 0.
        m_iCurSel = -1;
        if (GetCount() > 0) {
            // Prefers the child before the removed one, and sends no notification.
            SelectItem(iIndex > 0 ? iIndex - 1 : 0, false);
        }
    } else if (iIndex < m_iCurSel) {
        --m_iCurSel;
    }
    return true;
}

void CTabLayoutUI::RemoveAll() {
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int iIndex, bool bTriggerEvent) {
    if (iIndex < 0 || iIndex >= GetCount()) {
        return false;
    }
    // Selecting the current child again succeeds without a layout or a notification.
    if (iIndex == m_iCurSel) {
        return true;
    }
    const int old = m_iCurSel;
    m_iCurSel = iIndex;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        CContainerUI::GetItemAt(i)->SetVisible(i == iIndex);
    }
    NeedUpdate();
    if (bTriggerEvent && m_pManager != nullptr) {
        // Sent after the switch is complete, with the new index and the previous one, which is -1
        // if nothing was selected.
        m_pManager->SendNotify(this, DUI_MSGTYPE_TABSELECT, static_cast<WPARAM>(m_iCurSel), static_cast<LPARAM>(old));
    }
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* pControl, bool bTriggerEvent) {
    const int index = GetItemIndex(pControl);
    return index >= 0 && SelectItem(index, bTriggerEvent);
}

void CTabLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    const RECT area = GetChildArea();
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        CControlUI* item = CContainerUI::GetItemAt(i);
        if (!item->IsVisible()) {
            continue;
        }
        if (item->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        const RECT padding = item->GetPadding();
        RECT rcCtrl{area.left + padding.left, area.top + padding.top, area.right - padding.right,
                    area.bottom - padding.bottom};
        // A fixed size is measured from the padded top left corner: in an area from 0 to 300 with
        // a left padding of 10, a fixed width of 100 gives 10 to 110.
        if (item->GetFixedWidth() > 0) {
            rcCtrl.right = rcCtrl.left + item->GetFixedWidth();
        }
        if (item->GetFixedHeight() > 0) {
            rcCtrl.bottom = rcCtrl.top + item->GetFixedHeight();
        }
        item->SetPos(rcCtrl, bNeedInvalidate);
    }
}

void CTabLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && wcscmp(pstrName, L"selectedid") == 0) {
        // Has an effect only if that child has already been added; an index out of range is
        // ignored.
        SelectItem(CAttributeParser::ParseInt(pstrValue), false);
        return;
    }
    CContainerUI::SetAttribute(pstrName, pstrValue);
}
