#include "CHorizontalLayoutUI.h"

#include "CScrollBarUI.h"

#include <algorithm>

LPCTSTR CHorizontalLayoutUI::GetClass() const {
    return L"HorizontalLayoutUI";
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"HorizontalLayout") == 0) {
        return this;
    }
    return CContainerUI::GetInterface(pstrName);
}

UINT CHorizontalLayoutUI::GetControlFlags() const {
    return 0;
}

void CHorizontalLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && pstrValue != nullptr && wcscmp(pstrName, L"childvalign") == 0) {
        m_uChildVAlign = wcscmp(pstrValue, L"vcenter") == 0  ? DT_VCENTER
                         : wcscmp(pstrValue, L"bottom") == 0 ? DT_BOTTOM
                                                             : DT_TOP;
        NeedUpdate();
        return;
    }
    CContainerUI::SetAttribute(pstrName, pstrValue);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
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
        if (sz.cx == 0) {
            ++adjustables;
        } else {
            fixedTotal += clampWidth(item, sz.cx);
        }
        fixedTotal += padding.left + padding.right;
        ++visibleCount;
    }
    if (visibleCount > 1) {
        fixedTotal += (visibleCount - 1) * m_iChildPadding;
    }
    const int share = adjustables > 0 ? std::max(0, (width - fixedTotal) / adjustables) : 0;
    int leftover = adjustables > 0 ? std::max(0, width - fixedTotal - share * adjustables) : 0;

    int x = area.left - (m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible()
                             ? m_pHorizontalScrollBar->GetScrollPos()
                             : 0);
    const int y = area.top - (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()
                                  ? m_pVerticalScrollBar->GetScrollPos()
                                  : 0);
    int cxNeeded = 0;
    int cyNeeded = 0;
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
        if (sz.cx == 0) {
            sz.cx = share;
            if (--adjustables == 0) {
                sz.cx += leftover;
                leftover = 0;
            }
        }
        sz.cx = clampWidth(item, sz.cx);
        sz.cy = item->GetFixedHeight();
        const int room = height - padding.top - padding.bottom;
        if (sz.cy == 0) {
            sz.cy = room;
        }
        sz.cy = clampHeight(item, std::max<int>(0, sz.cy));
        int top = y + padding.top;
        if (m_uChildVAlign == DT_VCENTER) {
            top += (room - sz.cy) / 2;
        } else if (m_uChildVAlign == DT_BOTTOM) {
            top += room - sz.cy;
        }
        if (placed++ > 0) {
            x += m_iChildPadding;
            cxNeeded += m_iChildPadding;
        }
        const RECT rcCtrl{x + padding.left, top, x + padding.left + sz.cx, top + sz.cy};
        item->SetPos(rcCtrl, bNeedInvalidate);
        x += padding.left + sz.cx + padding.right;
        cxNeeded += padding.left + sz.cx + padding.right;
        cyNeeded = std::max<int>(cyNeeded, padding.top + sz.cy + padding.bottom);
    }
    ProcessScrollBar(area, cxNeeded, cyNeeded);
}
