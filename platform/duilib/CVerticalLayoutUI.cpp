#include "CVerticalLayoutUI.h"

#include "CScrollBarUI.h"

#include <algorithm>

LPCTSTR CVerticalLayoutUI::GetClass() const {
    return L"VerticalLayoutUI";
}

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"VerticalLayout") == 0) {
        return this;
    }
    return CContainerUI::GetInterface(pstrName);
}

UINT CVerticalLayoutUI::GetControlFlags() const {
    return 0;
}

void CVerticalLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && pstrValue != nullptr && wcscmp(pstrName, L"childalign") == 0) {
        m_uChildAlign = wcscmp(pstrValue, L"center") == 0  ? DT_CENTER
                        : wcscmp(pstrValue, L"right") == 0 ? DT_RIGHT
                                                           : DT_LEFT;
        NeedUpdate();
        return;
    }
    CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    const RECT area = GetChildArea();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;

    auto clampHeight = [](CControlUI* c, int cy) {
        return std::clamp(cy, c->GetMinHeight(), std::max(c->GetMinHeight(), c->GetMaxHeight()));
    };
    auto clampWidth = [](CControlUI* c, int cx) {
        return std::clamp(cx, c->GetMinWidth(), std::max(c->GetMinWidth(), c->GetMaxWidth()));
    };

    int adjustables = 0;
    int fixedTotal = 0;
    int visibleCount = 0;
    for (CControlUI* item : m_items) {
        if (!item->IsVisible() || item->IsFloat()) {
            continue;
        }
        const RECT padding = item->GetPadding();
        const SIZE sz = item->EstimateSize(SIZE{width, height});
        if (sz.cy == 0) {
            ++adjustables;
        } else {
            fixedTotal += clampHeight(item, sz.cy);
        }
        fixedTotal += padding.top + padding.bottom;
        ++visibleCount;
    }
    if (visibleCount > 1) {
        fixedTotal += (visibleCount - 1) * m_iChildPadding;
    }
    const int share = adjustables > 0 ? std::max(0, (height - fixedTotal) / adjustables) : 0;
    int leftover = adjustables > 0 ? std::max(0, height - fixedTotal - share * adjustables) : 0;

    int y = area.top - (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()
                            ? m_pVerticalScrollBar->GetScrollPos()
                            : 0);
    const int x = area.left - (m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible()
                                   ? m_pHorizontalScrollBar->GetScrollPos()
                                   : 0);
    int cyNeeded = 0;
    int cxNeeded = 0;
    int placed = 0;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        CControlUI* item = m_items[static_cast<size_t>(i)];
        if (!item->IsVisible()) {
            continue;
        }
        if (item->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        const RECT padding = item->GetPadding();
        SIZE sz = item->EstimateSize(SIZE{width, height});
        if (sz.cy == 0) {
            sz.cy = share;
            // The last flexible child takes what rounding left over.
            if (--adjustables == 0) {
                sz.cy += leftover;
                leftover = 0;
            }
        }
        sz.cy = clampHeight(item, sz.cy);
        sz.cx = item->GetFixedWidth();
        const int room = width - padding.left - padding.right;
        if (sz.cx == 0) {
            sz.cx = std::max(room, GetMinChildWidth());
        }
        sz.cx = clampWidth(item, std::max<int>(0, sz.cx));
        int left = x + padding.left;
        if (m_uChildAlign == DT_CENTER) {
            left += (room - sz.cx) / 2;
        } else if (m_uChildAlign == DT_RIGHT) {
            left += room - sz.cx;
        }
        if (placed++ > 0) {
            y += m_iChildPadding;
            cyNeeded += m_iChildPadding;
        }
        const RECT rcCtrl{left, y + padding.top, left + sz.cx, y + padding.top + sz.cy};
        item->SetPos(rcCtrl, bNeedInvalidate);
        y += padding.top + sz.cy + padding.bottom;
        cyNeeded += padding.top + sz.cy + padding.bottom;
        cxNeeded = std::max<int>(cxNeeded, padding.left + sz.cx + padding.right);
    }
    ProcessScrollBar(area, cxNeeded, cyNeeded);
}
