#pragma once

#include "CHorizontalLayoutUI.h"

#include <optional>
#include <string>
#include <vector>

// A title row: items on the left, a spacer, items on the right, edge to edge. At the skin's sizes it is a plain
// horizontal layout. In a row too narrow for them nothing overlaps and nothing is cut: first the labels left of the
// spacer (those the skin names in "narrow", when it names any) narrow alike down to their text, then whole items give
// way until the rest fits: those the skin names in "giveway", in that order, then the right-hand ones from the one
// next to the spacer, then the left-hand ones from the right end. The room that is left goes back to the narrowed
// labels. A control that gives way gets an empty rectangle, so it is neither drawn nor hit, and its visibility stays
// its window's to set.
class DTitleRowLayout : public CHorizontalLayoutUI {
public:
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;

private:
    struct Item {
        CControlUI* control;
        RECT skin;  // where the plain layout put it, at the skin's width
        int least;  // the narrowest width that still shows all of its text
        int margin; // its paddings on both sides
        int width;
        bool trailing; // right of the spacer
        bool shown = true;
    };

    std::vector<Item> Collect() const;
    int LeastLabelWidth(CControlUI* control, int width) const;
    std::vector<size_t> GiveWayOrder(const std::vector<Item>& items) const;
    static int Total(const std::vector<Item>& items);
    static int Total(const std::vector<Item>& items, bool trailing);
    static void Widen(std::vector<Item>& items, int space);
    void Place(const std::vector<Item>& items, bool bNeedInvalidate);
    static void PlaceAt(const Item& item, int left, bool bNeedInvalidate);
    static void GiveWay(CControlUI* control, int x, bool bNeedInvalidate);

    std::vector<std::wstring> m_giveWayFirst;
    std::optional<std::vector<std::wstring>> m_narrowing;
};
