#include "CLinearLayoutUI.h"

#include "CScrollBarUI.h"

#include <algorithm>

namespace {

// Reads a control's sizes and paddings along one axis, so that one placement serves both layouts.
struct AxisView {
    bool horizontal;

    int Of(SIZE sz) const { return horizontal ? sz.cx : sz.cy; }
    int Lead(const RECT& rc) const { return horizontal ? rc.left : rc.top; }
    int Trail(const RECT& rc) const { return horizontal ? rc.right : rc.bottom; }
    int Fixed(const CControlUI* c) const { return horizontal ? c->GetFixedWidth() : c->GetFixedHeight(); }

    // A maximum below the minimum gives way to the minimum.
    int Clamp(const CControlUI* c, int value) const {
        const int least = horizontal ? c->GetMinWidth() : c->GetMinHeight();
        const int most = horizontal ? c->GetMaxWidth() : c->GetMaxHeight();
        return std::clamp(value, least, std::max(least, most));
    }
};

} // namespace

UINT CLinearLayoutUI::GetControlFlags() const {
    return 0;
}

void CLinearLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && pstrValue != nullptr && wcscmp(pstrName, m_axis.alignAttribute) == 0) {
        m_crossAlign = wcscmp(pstrValue, m_axis.centerValue) == 0 ? CrossAlign::Center
                       : wcscmp(pstrValue, m_axis.endValue) == 0  ? CrossAlign::End
                                                                  : CrossAlign::Start;
        NeedUpdate();
        return;
    }
    CContainerUI::SetAttribute(pstrName, pstrValue);
}

int CLinearLayoutUI::GetScrollOffset(bool horizontal) const {
    const CScrollBarUI* bar = horizontal ? m_pHorizontalScrollBar : m_pVerticalScrollBar;
    return bar != nullptr && bar->IsVisible() ? bar->GetScrollPos() : 0;
}

void CLinearLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    const RECT area = GetChildArea();
    const SIZE available{area.right - area.left, area.bottom - area.top};
    const AxisView along{m_axis.horizontal};
    const AxisView across{!m_axis.horizontal};

    int adjustables = 0;
    int fixedTotal = 0;
    int visibleCount = 0;
    for (CControlUI* item : m_items) {
        if (!item->IsVisible() || item->IsFloat()) {
            continue;
        }
        const RECT padding = item->GetPadding();
        const int length = along.Of(item->EstimateSize(available));
        if (length == 0) {
            ++adjustables;
        } else {
            fixedTotal += along.Clamp(item, length);
        }
        fixedTotal += along.Lead(padding) + along.Trail(padding);
        ++visibleCount;
    }
    if (visibleCount > 1) {
        fixedTotal += (visibleCount - 1) * m_iChildPadding;
    }
    const int space = along.Of(available);
    const int share = adjustables > 0 ? std::max(0, (space - fixedTotal) / adjustables) : 0;
    int leftover = adjustables > 0 ? std::max(0, space - fixedTotal - share * adjustables) : 0;

    int pos = along.Lead(area) - GetScrollOffset(along.horizontal);
    const int crossOrigin = across.Lead(area) - GetScrollOffset(across.horizontal);
    int needed = 0;
    int crossNeeded = 0;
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
        int length = along.Of(item->EstimateSize(available));
        if (length == 0) {
            length = share;
            // The last flexible child takes what rounding left over.
            if (--adjustables == 0) {
                length += leftover;
                leftover = 0;
            }
        }
        length = along.Clamp(item, length);
        const int room = across.Of(available) - across.Lead(padding) - across.Trail(padding);
        int breadth = across.Fixed(item);
        if (breadth == 0) {
            breadth = std::max(room, GetMinChildBreadth());
        }
        breadth = across.Clamp(item, std::max(0, breadth));
        int crossPos = crossOrigin + across.Lead(padding);
        if (m_crossAlign == CrossAlign::Center) {
            crossPos += (room - breadth) / 2;
        } else if (m_crossAlign == CrossAlign::End) {
            crossPos += room - breadth;
        }
        if (placed++ > 0) {
            pos += m_iChildPadding;
            needed += m_iChildPadding;
        }
        const int start = pos + along.Lead(padding);
        const RECT rcCtrl = m_axis.horizontal ? RECT{start, crossPos, start + length, crossPos + breadth}
                                              : RECT{crossPos, start, crossPos + breadth, start + length};
        item->SetPos(rcCtrl, bNeedInvalidate);
        pos += along.Lead(padding) + length + along.Trail(padding);
        needed += along.Lead(padding) + length + along.Trail(padding);
        crossNeeded = std::max(crossNeeded, across.Lead(padding) + breadth + across.Trail(padding));
    }
    ProcessScrollBar(area, m_axis.horizontal ? needed : crossNeeded, m_axis.horizontal ? crossNeeded : needed);
}
