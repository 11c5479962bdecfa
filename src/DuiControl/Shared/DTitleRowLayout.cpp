/*
 * Lays out a title row that may be too narrow for its items. The base layout runs first, and its
 * result stands when everything fits. Otherwise labels shrink to their text, items are dropped one
 * by one in the order of GiveWayOrder until the rest fits, and Widen shares out what is left over.
 * Place then sets the items before the spacer from the left edge and those after it against the
 * right edge.
 */
#include "DTitleRowLayout.h"

#include "CLabelUI.h"
#include "CPaintManagerUI.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace {

// Room either side of a narrowed label's text, at 100 %.
constexpr int kLabelTextRoom = 4;

int Width(const RECT& rc) {
    return rc.right - rc.left;
}

// Names are split at commas and not trimmed, so "a, b" yields "a" and " b", and the second matches
// no control called "b".
std::vector<std::wstring> Names(LPCTSTR list) {
    std::vector<std::wstring> names;
    std::wistringstream stream(list);
    for (std::wstring name; std::getline(stream, name, L',');) {
        names.push_back(name);
    }
    return names;
}

bool Named(const std::vector<std::wstring>& names, const CControlUI* control) {
    return std::find(names.begin(), names.end(), control->GetName().GetData()) != names.end();
}

} // namespace

void DTitleRowLayout::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && pstrValue != nullptr && wcscmp(pstrName, L"giveway") == 0) {
        m_giveWayFirst = Names(pstrValue);
        NeedUpdate();
    } else if (pstrName != nullptr && pstrValue != nullptr && wcscmp(pstrName, L"narrow") == 0) {
        // Once set, only the labels named here may shrink; while unset, every label before the
        // spacer may.
        m_narrowing = Names(pstrValue);
        NeedUpdate();
    } else {
        CHorizontalLayoutUI::SetAttribute(pstrName, pstrValue);
    }
}

void DTitleRowLayout::SetPos(RECT rc, bool bNeedInvalidate) {
    // This also resets the widths that an earlier narrow pass left behind, so Collect measures
    // what the skin asks for and shrinking does not build up from one resize to the next.
    CHorizontalLayoutUI::SetPos(rc, bNeedInvalidate);
    std::vector<Item> items = Collect();
    const int space = std::max(0, Width(GetChildArea()));
    if (Total(items) <= space) {
        return;
    }
    for (Item& item : items) {
        item.width = item.least;
    }
    // The total is taken again before each drop, so no more items go than needed. With all of them
    // gone it is 0, which fits any space.
    for (const size_t index : GiveWayOrder(items)) {
        if (Total(items) <= space) {
            break;
        }
        items[index].shown = false;
    }
    Widen(items, space);
    Place(items, bNeedInvalidate);
}

std::vector<DTitleRowLayout::Item> DTitleRowLayout::Collect() const {
    std::vector<Item> items;
    bool pastSpacer = false;
    for (CControlUI* control : m_items) {
        if (!control->IsVisible() || control->IsFloat()) {
            continue;
        }
        // The first visible item without a fixed width is the spacer. It is left out of the list,
        // and whatever follows it counts as trailing.
        if (!pastSpacer && control->GetFixedWidth() == 0) {
            pastSpacer = true;
            continue;
        }
        const RECT skin = control->GetPos();
        const RECT padding = control->GetPadding();
        const int width = Width(skin);
        const bool narrows = !pastSpacer && (!m_narrowing || Named(*m_narrowing, control));
        const int least = narrows ? LeastLabelWidth(control, width) : width;
        items.push_back(Item{control, skin, least, padding.left + padding.right, width, pastSpacer});
    }
    return items;
}

int DTitleRowLayout::LeastLabelWidth(CControlUI* control, int width) const {
    auto* label = dynamic_cast<CLabelUI*>(control);
    if (label == nullptr || m_pManager == nullptr) {
        return width;
    }
    const RECT padding = label->GetTextPadding();
    const int text =
        label->EstimateTextWidth() + padding.left + padding.right + 2 * m_pManager->ScaleValue(kLabelTextRoom);
    // The minimum keeps a label from growing past its skin width. At 100 %, a text of 50 without
    // padding needs 50 + 2 * 4 = 58: a label of 120 may shrink to 58, one of 40 stays at 40.
    return std::min(width, text);
}

// Without a word from the skin the window's own buttons at the right edge stay longest on the right, and the
// first items on the left stay longest of all.
std::vector<size_t> DTitleRowLayout::GiveWayOrder(const std::vector<Item>& items) const {
    // Named items go first, then the trailing ones from left to right, then the rest from right to
    // left. With A and B before the spacer, X and Y after it and no names, the order is X, Y, B,
    // A. The last loop visits every index, and add drops repeats, so each item appears exactly
    // once.
    std::vector<size_t> order;
    const auto add = [&order](size_t index) {
        if (std::find(order.begin(), order.end(), index) == order.end()) {
            order.push_back(index);
        }
    };
    for (const std::wstring& name : m_giveWayFirst) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (name == items[i].control->GetName().GetData()) {
                add(i);
            }
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].trailing) {
            add(i);
        }
    }
    for (size_t i = items.size(); i-- > 0;) {
        add(i);
    }
    return order;
}

int DTitleRowLayout::Total(const std::vector<Item>& items) {
    return Total(items, false) + Total(items, true);
}

int DTitleRowLayout::Total(const std::vector<Item>& items, bool trailing) {
    return std::accumulate(items.begin(), items.end(), 0, [trailing](int sum, const Item& item) {
        return item.shown && item.trailing == trailing ? sum + item.width + item.margin : sum;
    });
}

// Labels at their least width take back what the space allows, each in proportion to what it gave up.
void DTitleRowLayout::Widen(std::vector<Item>& items, int space) {
    const int spare = space - Total(items);
    const int given = std::accumulate(items.begin(), items.end(), 0, [](int sum, const Item& item) {
        return item.shown ? sum + Width(item.skin) - item.least : sum;
    });
    if (spare <= 0 || given <= 0) {
        return;
    }
    for (Item& item : items) {
        if (item.shown) {
            // Two labels that gave up 60 and 30, with 45 to spare, get back 60 * 45 / 90 = 30 and
            // 15. The division rounds down, so the row never exceeds the space, and the cap at
            // given keeps each label within its skin width. Items that gave up nothing get
            // nothing.
            item.width = item.least + (Width(item.skin) - item.least) * std::min(spare, given) / given;
        }
    }
}

void DTitleRowLayout::Place(const std::vector<Item>& items, bool bNeedInvalidate) {
    const RECT area = GetChildArea();
    int left = area.left;
    // Starting the right group at the edge less its own total makes it end flush there; the slack
    // falls between the groups.
    int right = area.right - Total(items, true);
    for (const Item& item : items) {
        if (!item.shown) {
            GiveWay(item.control, area.right, bNeedInvalidate);
            continue;
        }
        int& at = item.trailing ? right : left;
        PlaceAt(item, at, bNeedInvalidate);
        // The margin holds both paddings, while PlaceAt adds only the left one. At 100, with
        // paddings 4 and 6 and a width of 50, the control covers 104 to 154 and the next item
        // starts at 160.
        at += item.width + item.margin;
    }
}

void DTitleRowLayout::PlaceAt(const Item& item, int left, bool bNeedInvalidate) {
    const int start = left + item.control->GetPadding().left;
    item.control->SetPos(RECT{start, item.skin.top, start + item.width, item.skin.bottom}, bNeedInvalidate);
}

// Children of a container that gives way would otherwise keep their own widths outside of it.
void DTitleRowLayout::GiveWay(CControlUI* control, int x, bool bNeedInvalidate) {
    const RECT skin = control->GetPos();
    // Zero width rather than invisible: Collect skips invisible controls, so a hidden one could
    // not come back when the row widens.
    control->SetPos(RECT{x, skin.top, x, skin.bottom}, bNeedInvalidate);
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i) {
            GiveWay(container->GetItemAt(i), x, bNeedInvalidate);
        }
    }
}
