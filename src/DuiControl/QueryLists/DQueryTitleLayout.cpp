/*
 * Lays the row out twice when it has to: the base class places the children at the skin's sizes,
 * and only if they overrun the child area are they fitted again. Collect records what the first
 * pass gave, GiveWayFromFront and Narrow change widths and shown flags in that record alone, and
 * Place then moves the controls. The order counts, since each step works with the total the step
 * before it left.
 */
#include "DQueryTitleLayout.h"

#include "CLabelUI.h"
#include "CPaintManagerUI.h"

#include <algorithm>
#include <numeric>

namespace {

// Room either side of a narrowed tab's text, at 100 %.
constexpr int kTabTextRoom = 4;

int Width(const RECT& rc) {
    return rc.right - rc.left;
}

} // namespace

void DQueryTitleLayout::SetPos(RECT rc, bool bNeedInvalidate) {
    CHorizontalLayoutUI::SetPos(rc, bNeedInvalidate);
    Row row = Collect();
    const int space = std::max(0, Width(GetChildArea()));
    if (Total(row.tabs) + Total(row.buttons) <= space) {
        return;
    }
    // With the tabs at their least widths, a button is hidden only when narrowing the tabs cannot
    // free enough room. Narrow hands back what is left over.
    for (Item& tab : row.tabs) {
        tab.width = tab.least;
    }
    GiveWayFromFront(row.buttons, space - Total(row.tabs));
    Narrow(row.tabs, space - Total(row.buttons));
    Place(row, bNeedInvalidate);
}

DQueryTitleLayout::Row DQueryTitleLayout::Collect() const {
    Row row;
    bool pastSpacer = false;
    for (CControlUI* control : m_items) {
        if (!control->IsVisible() || control->IsFloat()) {
            continue;
        }
        // The first visible child without a fixed width is the spacer and goes into neither list.
        // Without one, the whole row counts as tabs.
        if (!pastSpacer && control->GetFixedWidth() == 0) {
            pastSpacer = true;
            continue;
        }
        const RECT skin = control->GetPos();
        const RECT padding = control->GetPadding();
        const int width = Width(skin);
        const int least = pastSpacer ? width : LeastTabWidth(control, width);
        (pastSpacer ? row.buttons : row.tabs)
            .push_back(Item{control, skin, least, padding.left + padding.right, width});
    }
    return row;
}

int DQueryTitleLayout::LeastTabWidth(CControlUI* tab, int width) const {
    auto* label = dynamic_cast<CLabelUI*>(tab);
    if (label == nullptr || m_pManager == nullptr) {
        return width;
    }
    const RECT padding = label->GetTextPadding();
    const int text =
        label->EstimateTextWidth() + padding.left + padding.right + 2 * m_pManager->ScaleValue(kTabTextRoom);
    // Capped at the present width, so a tab never grows here and the amount it gives up in Narrow
    // is never negative.
    return std::min(width, text);
}

int DQueryTitleLayout::Total(const std::vector<Item>& items) {
    return std::accumulate(items.begin(), items.end(), 0,
                           [](int sum, const Item& item) { return item.shown ? sum + item.width + item.margin : sum; });
}

// The close button at the pane's edge stays longest.
void DQueryTitleLayout::GiveWayFromFront(std::vector<Item>& buttons, int space) {
    for (auto button = buttons.begin(); button != buttons.end() && Total(buttons) > space; ++button) {
        button->shown = false;
    }
}

// Tabs at their least width take back what the space allows, each in proportion to what it gave up; when even
// their least widths do not fit, the last ones give way.
void DQueryTitleLayout::Narrow(std::vector<Item>& tabs, int space) {
    const int spare = space - Total(tabs);
    // Reached only once every button is hidden, because GiveWayFromFront stops earlier only when
    // the rest fits beside the tabs.
    if (spare < 0) {
        for (auto tab = tabs.rbegin(); tab != tabs.rend() && Total(tabs) > space; ++tab) {
            tab->shown = false;
        }
        return;
    }
    const int given = std::accumulate(tabs.begin(), tabs.end(), 0,
                                      [](int sum, const Item& tab) { return sum + Width(tab.skin) - tab.least; });
    if (given <= 0) {
        return;
    }
    for (Item& tab : tabs) {
        // Tabs of 80 and 60 with a least width of 50 each have given 40; a spare of 20 makes them
        // 65 and 55. The division rounds down, so the sum stays within the space, and the cap at
        // given stops a tab from passing its skin width when a hidden button freed more.
        tab.width = tab.least + (Width(tab.skin) - tab.least) * std::min(spare, given) / given;
    }
}

void DQueryTitleLayout::Place(const Row& row, bool bNeedInvalidate) {
    const RECT area = GetChildArea();
    const auto placeFrom = [&area, bNeedInvalidate](const std::vector<Item>& items, int left) {
        for (const Item& item : items) {
            if (!item.shown) {
                GiveWay(item.control, area.right, bNeedInvalidate);
                continue;
            }
            PlaceAt(item, left, bNeedInvalidate);
            left += item.width + item.margin;
        }
    };
    placeFrom(row.tabs, area.left);
    // Total skips hidden buttons, so the shown ones always end at the right edge.
    placeFrom(row.buttons, area.right - Total(row.buttons));
}

void DQueryTitleLayout::PlaceAt(const Item& item, int left, bool bNeedInvalidate) {
    // The margin holds both paddings: the left one shifts the control here, the right one stays
    // free before the next item.
    const int start = left + item.control->GetPadding().left;
    item.control->SetPos(RECT{start, item.skin.top, start + item.width, item.skin.bottom}, bNeedInvalidate);
}

// Children of a container that gives way would otherwise keep their own widths outside of it.
void DQueryTitleLayout::GiveWay(CControlUI* control, int x, bool bNeedInvalidate) {
    const RECT skin = control->GetPos();
    control->SetPos(RECT{x, skin.top, x, skin.bottom}, bNeedInvalidate);
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i) {
            GiveWay(container->GetItemAt(i), x, bNeedInvalidate);
        }
    }
}
