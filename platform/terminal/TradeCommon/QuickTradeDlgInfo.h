#pragma once

#include <cstdint>

// The terminal's record of its quick-trade window, kept in the global environment as a CPackager under the
// context "CONTEXT_QUICK_TRADE_INFO". The trade dialogs read its topmost flag to stay above it.
struct QuickTradeDlgInfo {
    int32_t nLeft = 0;
    int32_t nTop = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nShowState = 0;
    int32_t nTopMost = 0; // 1: the window stays on top of the others
};

static_assert(sizeof(QuickTradeDlgInfo) == 24);
