#pragma once

#include "CHorizontalLayoutUI.h"

#include <vector>

// The query container's title row: the tabs on the left, a spacer, the buttons on the right, edge to edge. At the
// skin's sizes it is a plain horizontal layout. In a pane too narrow for them nothing overlaps and nothing is cut:
// first the tabs narrow alike down to their text, then the buttons give way whole, the one next to the tabs first,
// and last the tabs from the right end. A control that gives way gets an empty rectangle, so it is neither drawn
// nor hit, and its visibility stays the container's to set.
class DQueryTitleLayout : public CHorizontalLayoutUI {
public:
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;

private:
    struct Item {
        CControlUI* control;
        RECT skin;  // where the plain layout put it, at the skin's width
        int least;  // the narrowest width that still shows all of its text
        int margin; // its paddings on both sides
        int width;
        bool shown = true;
    };
    struct Row {
        std::vector<Item> tabs;
        std::vector<Item> buttons;
    };

    Row Collect() const;
    int LeastTabWidth(CControlUI* tab, int width) const;
    static int Total(const std::vector<Item>& items);
    static void GiveWayFromFront(std::vector<Item>& buttons, int space);
    static void Narrow(std::vector<Item>& tabs, int space);
    void Place(const Row& row, bool bNeedInvalidate);
    static void PlaceAt(const Item& item, int left, bool bNeedInvalidate);
    static void GiveWay(CControlUI* control, int x, bool bNeedInvalidate);
};
