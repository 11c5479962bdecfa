#pragma once

#include "TradeWindowTesting.h"

#include <vector>

// The trading window at a size the user dragged its frame to, and what a user sees of a title row there.
class TitleRowTest : public TradeWindowTest {
protected:
    // The frame resized as the user drags it: the trading window follows the frame's client area.
    void ShowAt(int width, int percent);
    // A click in the middle of the control reaches it.
    bool Reachable(CControlUI* control);
    bool Reachable(const wchar_t* name) { return Reachable(Control(name)); }

    static int Width(const RECT& rc) { return rc.right - rc.left; }
    static bool Overlap(const RECT& a, const RECT& b);
};
