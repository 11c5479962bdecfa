#pragma once

#include "KeyboardItemInfo.h"
#include "MarketCode.h"
#include "tagTradeStockName.h"

#include "CStringT.h"

// How a contract found by the keyboard wizard reaches a code box: as a dictionary record, and when the user picks
// it in a suggestion list, boxed in the terminal environment under a cookie that the box redeems.
class StockChoice {
public:
    // The pair the trade library's contract tests take: the item's market number and its code in GBK.
    static MarketCode ToMarketCode(const KeyboardItemInfo& item);
    // The item's market byte, code and name (GBK, each cut to its field); the other fields stay zero.
    static tagTradeStockName ToStockRecord(const KeyboardItemInfo& item);
    // Boxes the item's record in the environment for the box to take; the cookie, or 0 without an environment.
    static int Store(const KeyboardItemInfo& item);
    // The record boxed under the cookie; false when the cookie holds none, or something else.
    static bool Take(int cookie, tagTradeStockName& record);
    // What a box shows for a record: the name for market 8, else the code.
    static CString CompletionText(const tagTradeStockName& record);
};
