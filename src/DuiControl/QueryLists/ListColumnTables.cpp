/*
 * Holds the column layouts of the grid lists as constant data, one vector per layout. The order of
 * the entries is the order of the columns, and the number after each entry is its index, so a
 * column inserted in the middle shifts the index of those behind it. The vectors are filled while
 * the program starts, so a static object in another source file must not read them from its
 * constructor.
 */
#include "ListColumnTables.h"

#include <windows.h>

namespace {

constexpr int kLeft = DT_LEFT;
constexpr int kRight = DT_RIGHT;
// Counts of lots (可撤, 已撤) sort as numbers, so that 10 follows 9.
constexpr int kText = 0;
// Prices need this mode as well: compared as text, 985 would come after 1012, because the
// character 9 is greater than 1.
constexpr int kNumber = 1;

} // namespace

// The widths add up to 625 pixels at 100 %; on a display at 150 % the 110 of 合约代码 becomes 165.
const ListColumnTable g_HangOrderColumns = {
    {L"合约名称", 175, kLeft, kText}, // 0
    {L"合约代码", 110, kLeft, kText}, // 1
    {L"开平", 80, kRight, kText},     // 2
    {L"委托价", 80, kRight, kNumber}, // 3
    {L"委托量", 55, kRight, kNumber}, // 4
    {L"可撤", 50, kRight, kNumber},   // 5
    {L"委托时间", 75, kRight, kText}, // 6
};

// Many rows share one text under 状态 or 开平. TodayRowOrder leaves such rows in the order of the
// answer, in a descending sort too, since its tie-break ignores the direction. 委托时间 compares as
// text, which follows the clock only while the cells have a fixed width with the hour first: 09:05
// sorts before 10:00, but 9:05 would sort after it.
const ListColumnTable g_TodayOrderColumns = {
    {L"委托时间", 80, kLeft, kText},    // 0
    {L"合约名称", 175, kLeft, kText},   // 1
    {L"合约代码", 110, kLeft, kText},   // 2
    {L"状态", 70, kRight, kText},       // 3
    {L"开平", 80, kRight, kText},       // 4
    {L"委托价", 85, kRight, kNumber},   // 5
    {L"委托量", 65, kRight, kNumber},   // 6
    {L"可撤", 50, kRight, kNumber},     // 7
    {L"已成交量", 75, kRight, kNumber}, // 8
    {L"已撤", 50, kRight, kNumber},     // 9
    {L"投保", 50, kRight, kText},       // 10
    {L"交易所", 70, kRight, kText},     // 11
    {L"详细状态", 350, kLeft, kText},   // 12
};

// The time column is 140 wide against 80 in today's orders, and the name and code columns follow
// it at indexes 1 and 2 in both tables.
const ListColumnTable g_TodayTradeColumns = {
    {L"成交时间", 140, kLeft, kText}, // 0
    {L"合约名称", 175, kLeft, kText}, // 1
    {L"合约代码", 110, kLeft, kText}, // 2
    {L"开平", 80, kRight, kText},     // 3
    {L"成交价", 80, kRight, kNumber}, // 4
    {L"成交量", 65, kRight, kNumber}, // 5
    {L"投保", 50, kRight, kText},     // 6
    {L"交易所", 70, kRight, kText},   // 7
};

// The five lot counts at indexes 3 to 7 share a width of 40, and the five price and money columns
// at 8 to 12 share 100. A change to one of a group makes the grid uneven.
const ListColumnTable g_PositionColumns = {
    {L"合约名称", 90, kLeft, kText},       // 0
    {L"合约代码", 80, kLeft, kText},       // 1
    {L"多空", 30, kLeft, kText},           // 2
    {L"总仓", 40, kRight, kNumber},        // 3
    {L"可用", 40, kRight, kNumber},        // 4
    {L"昨仓", 40, kRight, kNumber},        // 5
    {L"今仓", 40, kRight, kNumber},        // 6
    {L"今可用", 40, kRight, kNumber},      // 7
    {L"开仓均价", 100, kRight, kNumber},   // 8
    {L"持仓均价", 100, kRight, kNumber},   // 9
    {L"总盈亏", 100, kRight, kNumber},     // 10
    {L"盯市浮盈", 100, kRight, kNumber},   // 11
    {L"占用保证金", 100, kRight, kNumber}, // 12
    {L"投保", 40, kLeft, kText},           // 13
    {L"交易所", 70, kLeft, kText},         // 14
};

// Same headers, order and compare modes as g_HangOrderColumns, so an index means the same in both;
// only the name (165 for 175) and the code (125 for 110) differ in width.
const ListColumnTable g_HangOrderColumns2 = {
    {L"合约名称", 165, kLeft, kText}, // 0
    {L"合约代码", 125, kLeft, kText}, // 1
    {L"开平", 80, kRight, kText},     // 2
    {L"委托价", 80, kRight, kNumber}, // 3
    {L"委托量", 55, kRight, kNumber}, // 4
    {L"可撤", 50, kRight, kNumber},   // 5
    {L"委托时间", 75, kRight, kText}, // 6
};

// Here 买卖 stands in a column of its own before 开平, so the later columns sit one index higher than
// in g_HangOrderColumns: 委托价 is 4 instead of 3, 可撤 6 instead of 5.
const ListColumnTable g_HangOrderSideColumns = {
    {L"合约名称", 175, kLeft, kText}, // 0
    {L"合约代码", 115, kLeft, kText}, // 1
    {L"买卖", 50, kRight, kText},     // 2
    {L"开平", 50, kRight, kText},     // 3
    {L"委托价", 80, kRight, kNumber}, // 4
    {L"委托量", 65, kRight, kNumber}, // 5
    {L"可撤", 50, kRight, kNumber},   // 6
    {L"委托时间", 80, kRight, kText}, // 7
    {L"", 80, kRight, kText},         // 8
};

const ListColumnTable g_TransferColumns = {
    {L"转账日期", 96, kLeft, kText}, // 0
    {L"转账时间", 96, kLeft, kText}, // 1
    {L"转账金额", 96, kLeft, kText}, // 2
    {L"方向", 96, kLeft, kText},     // 3
    {L"状态", 200, kRight, kNumber}, // 4
};

// All five columns are left aligned and compare as text, unlike the order and position layouts.
const ListColumnTable g_TriggerLogColumns = {
    {L"时间", 160, kLeft, kText},   // 0
    {L"方式", 120, kLeft, kText},   // 1
    {L"开平", 70, kLeft, kText},    // 2
    {L"手数", 50, kLeft, kText},    // 3
    {L"触发价", 110, kLeft, kText}, // 4
};

// Everything from 最新价 to 日增仓, indexes 2 to 11, compares as a number; only the name, the code and
// the exchange compare as text.
const ListColumnTable g_QuoteColumns = {
    {L"合约名称", 90, kLeft, kText},  // 0
    {L"合约代码", 90, kLeft, kText},  // 1
    {L"最新价", 75, kRight, kNumber}, // 2
    {L"涨跌", 60, kRight, kNumber},   // 3
    {L"涨跌幅", 60, kRight, kNumber}, // 4
    {L"买价", 75, kRight, kNumber},   // 5
    {L"卖价", 75, kRight, kNumber},   // 6
    {L"买量", 60, kRight, kNumber},   // 7
    {L"卖量", 60, kRight, kNumber},   // 8
    {L"成交量", 70, kRight, kNumber}, // 9
    {L"持仓量", 70, kRight, kNumber}, // 10
    {L"日增仓", 70, kRight, kNumber}, // 11
    {L"交易所", 90, kRight, kText},   // 12
};

// Shares many headers with g_PositionColumns but not their places: 今仓 is 5 here and 6 there, 总盈亏 8
// here and 10 there. An index taken from one table must not be used with the other.
const ListColumnTable g_PositionSummaryColumns = {
    {L"品种", 100, kLeft, kText},        // 0
    {L"合约号", 120, kLeft, kText},      // 1
    {L"多空", 150, kLeft, kText},        // 2
    {L"总仓", 80, kRight, kNumber},      // 3
    {L"可用", 80, kRight, kNumber},      // 4
    {L"今仓", 65, kRight, kNumber},      // 5
    {L"今可用", 120, kRight, kNumber},   // 6
    {L"开仓均价", 100, kRight, kNumber}, // 7
    {L"总盈亏", 120, kRight, kNumber},   // 8
    {L"浮盈比例", 65, kRight, kNumber},  // 9
    {L"损盈", 80, kRight, kNumber},      // 10
    {L"价值", 120, kRight, kNumber},     // 11
    {L"保证金", 100, kRight, kNumber},   // 12
    {L"资金占比", 65, kRight, kNumber},  // 13
    {L"持仓均价", 80, kRight, kNumber},  // 14
    {L"盯市浮盈", 120, kRight, kNumber}, // 15
    {L"投保", 100, kLeft, kText},        // 16
};

// 委托价 compares as text while 止损价 and 止盈价 compare as numbers, so the three do not sort alike.
const ListColumnTable g_ConditionOrderColumns = {
    {L"状态", 40, kLeft, kText},       // 0
    {L"合约名称", 140, kLeft, kText},  // 1
    {L"合约代码", 80, kLeft, kText},   // 2
    {L"类型", 80, kRight, kText},      // 3
    {L"条件", 155, kRight, kText},     // 4
    {L"开平", 80, kRight, kText},      // 5
    {L"手数", 80, kRight, kNumber},    // 6
    {L"委托价", 80, kRight, kText},    // 7
    {L"止损方式", 130, kRight, kText}, // 8
    {L"止损价", 100, kRight, kNumber}, // 9
    {L"止盈价", 100, kRight, kNumber}, // 10
    {L"创建时间", 150, kRight, kText}, // 11
    {L"有效时间", 150, kRight, kText}, // 12
};

// Indexes 1 to 11 carry the same headers as in g_ConditionOrderColumns. Column 0 is the trigger
// time in place of the status, and 有效时间 at the end is left out. Keeping the shared indexes equal
// lets one reading of the cells fit both tables.
const ListColumnTable g_ConditionTriggeredColumns = {
    {L"触发时间", 150, kLeft, kText},  // 0
    {L"合约名称", 140, kLeft, kText},  // 1
    {L"合约代码", 90, kLeft, kText},   // 2
    {L"类型", 80, kRight, kText},      // 3
    {L"条件", 155, kRight, kText},     // 4
    {L"开平", 80, kRight, kText},      // 5
    {L"手数", 80, kRight, kNumber},    // 6
    {L"委托价", 80, kRight, kText},    // 7
    {L"止损方式", 130, kRight, kText}, // 8
    {L"止损价", 100, kRight, kNumber}, // 9
    {L"止盈价", 100, kRight, kNumber}, // 10
    {L"创建时间", 150, kRight, kText}, // 11
};

// 触发价 and 委托价 compare as text; of these columns only 手数 sorts by value.
const ListColumnTable g_PriceConditionColumns = {
    {L"状态", 80, kLeft, kText},       // 0
    {L"合约名称", 140, kLeft, kText},  // 1
    {L"合约代码", 90, kLeft, kText},   // 2
    {L"多空", 40, kRight, kText},      // 3
    {L"类型", 130, kRight, kText},     // 4
    {L"触发价", 160, kRight, kText},   // 5
    {L"手数", 80, kRight, kNumber},    // 6
    {L"委托价", 120, kRight, kText},   // 7
    {L"创建时间", 150, kRight, kText}, // 8
    {L"有效时间", 150, kRight, kText}, // 9
};

// Stands to g_PriceConditionColumns as the other triggered table does to its own: the trigger time
// replaces the status, 有效时间 is dropped, and indexes 1 to 8 keep their headers. 触发价 narrows from
// 160 to 100 and 委托价 from 120 to 80.
const ListColumnTable g_PriceConditionTriggeredColumns = {
    {L"触发时间", 150, kLeft, kText},  // 0
    {L"合约名称", 140, kLeft, kText},  // 1
    {L"合约代码", 90, kLeft, kText},   // 2
    {L"多空", 40, kRight, kText},      // 3
    {L"类型", 130, kRight, kText},     // 4
    {L"触发价", 100, kRight, kText},   // 5
    {L"手数", 80, kRight, kNumber},    // 6
    {L"委托价", 80, kRight, kText},    // 7
    {L"创建时间", 150, kRight, kText}, // 8
};

const ListColumnTable g_OrderSummaryColumns = {
    {L"时间", 110, kRight, kText},    // 0
    {L"合约", 90, kRight, kText},     // 1
    {L"状态", 110, kRight, kText},    // 2
    {L"买卖", 90, kRight, kText},     // 3
    {L"开平", 90, kRight, kText},     // 4
    {L"委托价", 65, kRight, kNumber}, // 5
    {L"委托量", 65, kRight, kNumber}, // 6
    {L"可撤", 80, kRight, kNumber},   // 7
    {L"已成交", 65, kRight, kNumber}, // 8
    {L"投保", 65, kRight, kNumber},   // 9
};
