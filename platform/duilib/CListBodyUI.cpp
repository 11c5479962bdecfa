#include "CListBodyUI.h"

#include "CListHeaderUI.h"
#include "CListUI.h"

LPCTSTR CListBodyUI::GetClass() const {
    return L"ListBodyUI";
}

void CListBodyUI::SetScrollPos(SIZE szPos) {
    const SIZE before = GetScrollPos();
    CVerticalLayoutUI::SetScrollPos(szPos);
    if (GetScrollPos().cx != before.cx) {
        m_pOwner->RepositionHeader();
    }
}

int CListBodyUI::GetMinChildBreadth() const {
    const CListHeaderUI* header = m_pOwner->GetHeader();
    return header != nullptr ? header->GetColumnsWidth() : 0;
}
