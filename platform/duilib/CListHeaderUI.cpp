/*
 * Sizes a list's title row from its visible columns: unless a fixed height is set, the tallest
 * column decides the height, and the sum of their fixed widths tells CListUI how wide the row must
 * be when it scrolls sideways.
 */
#include "CListHeaderUI.h"

#include "CPaintManagerUI.h"

#include <algorithm>

LPCTSTR CListHeaderUI::GetClass() const {
    return L"ListHeaderUI";
}

LPVOID CListHeaderUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"ListHeader") == 0) {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(pstrName);
}

SIZE CListHeaderUI::EstimateSize(SIZE szAvailable) {
    SIZE size = m_cxyFixed;
    if (size.cy == 0) {
        for (CControlUI* item : m_items) {
            if (item->IsVisible()) {
                size.cy = std::max<LONG>(size.cy, item->EstimateSize(szAvailable).cy);
            }
        }
        // No visible column gave a height, so the default font decides: a tmHeight of 16 gives 30.
        if (size.cy == 0 && m_pManager != nullptr) {
            size.cy = m_pManager->GetDefaultFontInfo()->tm.tmHeight + 14;
        }
    }
    return size;
}

int CListHeaderUI::GetColumnsWidth() const {
    int width = 0;
    for (CControlUI* item : m_items) {
        if (item->IsVisible()) {
            width += item->GetFixedWidth();
        }
    }
    return width;
}
