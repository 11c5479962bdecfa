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
    std::vector<Item> buttons;
    std::vector<Item> tabs = Collect(buttons);
    const RECT area = GetChildArea();
    const int space = std::max(0, Width(area));
    if (Total(tabs) + Total(buttons) <= space) {
        return;
    }
    for (Item& tab : tabs) {
        tab.width = tab.least;
    }
    // The close button at the pane's edge stays longest.
    for (Item& button : buttons) {
        if (Total(tabs) + Total(buttons) <= space) {
            break;
        }
        button.width = -1;
    }
    Narrow(tabs, space - Total(buttons));
    Place(tabs, buttons, bNeedInvalidate);
}

std::vector<DQueryTitleLayout::Item> DQueryTitleLayout::Collect(std::vector<Item>& buttons) const {
    std::vector<Item> tabs;
    bool pastSpacer = false;
    for (CControlUI* control : m_items) {
        if (!control->IsVisible() || control->IsFloat()) {
            continue;
        }
        const RECT skin = control->GetPos();
        const RECT padding = control->GetPadding();
        const int width = Width(skin);
        if (!pastSpacer && control->GetFixedWidth() == 0) {
            pastSpacer = true;
            continue;
        }
        const int least = pastSpacer ? width : LeastTabWidth(control, width);
        (pastSpacer ? buttons : tabs).push_back(Item{control, skin, least, padding.left + padding.right, width});
    }
    return tabs;
}

int DQueryTitleLayout::LeastTabWidth(CControlUI* tab, int width) const {
    auto* label = dynamic_cast<CLabelUI*>(tab);
    if (label == nullptr || m_pManager == nullptr) {
        return width;
    }
    const RECT padding = label->GetTextPadding();
    const int text =
        label->EstimateTextWidth() + padding.left + padding.right + 2 * m_pManager->ScaleValue(kTabTextRoom);
    return std::min(width, text);
}

int DQueryTitleLayout::Total(const std::vector<Item>& items) {
    return std::accumulate(items.begin(), items.end(), 0, [](int sum, const Item& item) {
        return item.width < 0 ? sum : sum + item.width + item.margin;
    });
}

// Tabs at their least width take back what the space allows, each in proportion to what it gave up; when even
// their least widths do not fit, the last ones give way.
void DQueryTitleLayout::Narrow(std::vector<Item>& tabs, int space) {
    const int spare = space - Total(tabs);
    if (spare >= 0) {
        const int given = std::accumulate(tabs.begin(), tabs.end(), 0,
                                          [](int sum, const Item& tab) { return sum + Width(tab.skin) - tab.least; });
        for (Item& tab : tabs) {
            if (given > 0) {
                tab.width = tab.least + (Width(tab.skin) - tab.least) * spare / given;
            }
        }
        return;
    }
    for (auto tab = tabs.rbegin(); tab != tabs.rend() && Total(tabs) > space; ++tab) {
        tab->width = -1;
    }
}

void DQueryTitleLayout::Place(const std::vector<Item>& tabs, const std::vector<Item>& buttons, bool bNeedInvalidate) {
    const RECT area = GetChildArea();
    int left = area.left;
    for (const Item& tab : tabs) {
        if (tab.width < 0) {
            GiveWay(tab.control, area.right, bNeedInvalidate);
            continue;
        }
        PlaceAt(tab, left, bNeedInvalidate);
        left += tab.width + tab.margin;
    }
    left = area.right - Total(buttons);
    for (const Item& button : buttons) {
        if (button.width < 0) {
            GiveWay(button.control, area.right, bNeedInvalidate);
            continue;
        }
        PlaceAt(button, left, bNeedInvalidate);
        left += button.width + button.margin;
    }
}

void DQueryTitleLayout::PlaceAt(const Item& item, int left, bool bNeedInvalidate) {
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
