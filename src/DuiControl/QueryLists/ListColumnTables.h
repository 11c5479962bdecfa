#pragma once

#include <vector>

// One column of a grid list: header text, width in pixels at 100 % (the lists scale it), Win32 text alignment
// bits (DT_LEFT 0, DT_RIGHT 2; the lists add the vertical centring) and the compare mode the list sorts the
// column by (0 text, 1 number).
struct ListColumnInfo {
    wchar_t title[24];
    int width;
    int alignment;
    int compareMode;
};

using ListColumnTable = std::vector<ListColumnInfo>;

// The column layouts of the grid lists, fixed for the whole run. The working orders and today's orders and trades
// read theirs; the others are the layouts of the same family's standby lists.
extern const ListColumnTable g_HangOrderColumns;
extern const ListColumnTable g_TodayOrderColumns;
extern const ListColumnTable g_TodayTradeColumns;
extern const ListColumnTable g_PositionColumns;
extern const ListColumnTable g_HangOrderColumns2;
extern const ListColumnTable g_HangOrderSideColumns;
extern const ListColumnTable g_TransferColumns;
extern const ListColumnTable g_TriggerLogColumns;
extern const ListColumnTable g_QuoteColumns;
extern const ListColumnTable g_PositionSummaryColumns;
extern const ListColumnTable g_ConditionOrderColumns;
extern const ListColumnTable g_ConditionTriggeredColumns;
extern const ListColumnTable g_PriceConditionColumns;
extern const ListColumnTable g_PriceConditionTriggeredColumns;
extern const ListColumnTable g_OrderSummaryColumns;
