/*
 * Sizes the trading window for a scale and checks title row controls by hit test and rectangle
 * intersection.
 */
#include "TitleRowTesting.h"

#include "GuiTesting.h"

void TitleRowTest::ShowAt(int width, int percent) {
    const int height = 305 * percent / 100;
    CreateWindowInHost(width, height);
    MoveWindow(m_window->GetHWND(), 0, 0, width, height, TRUE);
    GuiTesting::Flush();
}

bool TitleRowTest::Reachable(CControlUI* control) {
    const RECT rc = control->GetPos();
    // A control without width has no middle to click, so it is unreachable without a hit test.
    if (Width(rc) <= 0) {
        return false;
    }
    const POINT middle{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    return Manager().FindControl(middle) == control;
}

bool TitleRowTest::Overlap(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != 0;
}
