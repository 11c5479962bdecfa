/*
 * Checks the list column tables in two ways. A parameterised test walks the columns of each table
 * in kTables and holds them to general rules: the number of columns, a title that ends, a positive
 * width, and a known alignment and compare mode. A plain test then pins chosen columns, picked by
 * table and index, to exact values. Both only read global tables through pointers, so neither
 * depends on the other or on their order.
 */
#include "ListColumnTables.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

struct TableCase {
    const char* name;
    const ListColumnTable* table;
    size_t count;
};

// Only the addresses of the tables are stored, so this array does not depend on their having been
// constructed before it. The counts are written out by hand: adding or removing a column means
// changing its number here too.
const TableCase kTables[] = {
    {"HangOrder", &g_HangOrderColumns, 7},
    {"TodayOrder", &g_TodayOrderColumns, 13},
    {"TodayTrade", &g_TodayTradeColumns, 8},
    {"Position", &g_PositionColumns, 15},
    {"HangOrder2", &g_HangOrderColumns2, 7},
    {"HangOrderSide", &g_HangOrderSideColumns, 9},
    {"Transfer", &g_TransferColumns, 5},
    {"TriggerLog", &g_TriggerLogColumns, 5},
    {"Quote", &g_QuoteColumns, 13},
    {"PositionSummary", &g_PositionSummaryColumns, 17},
    {"ConditionOrder", &g_ConditionOrderColumns, 13},
    {"ConditionTriggered", &g_ConditionTriggeredColumns, 12},
    {"PriceCondition", &g_PriceConditionColumns, 10},
    {"PriceConditionTriggered", &g_PriceConditionTriggeredColumns, 9},
    {"OrderSummary", &g_OrderSummaryColumns, 10},
};

class ColumnTableTest : public ::testing::TestWithParam<TableCase> {};

// The name becomes the end of the test's name, so it must be unique, and a space or hyphen in it
// would be refused.
INSTANTIATE_TEST_SUITE_P(Tables, ColumnTableTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

TEST_P(ColumnTableTest, HasItsColumnsWithTerminatedTitlesAndKnownModes) {
    const ListColumnTable& table = *GetParam().table;
    ASSERT_EQ(table.size(), GetParam().count);
    for (const ListColumnInfo& column : table) {
        SCOPED_TRACE(column.title);
        // wcsnlen gives up at 24 and returns 24, so a smaller result means that a terminator
        // stands among the first 24 characters; an empty title passes with 0.
        EXPECT_LT(wcsnlen(column.title, 24), 24u);
        EXPECT_GT(column.width, 0);
        EXPECT_TRUE(column.alignment == DT_LEFT || column.alignment == DT_RIGHT) << column.alignment;
        EXPECT_TRUE(column.compareMode == 0 || column.compareMode == 1) << column.compareMode;
        if (std::wstring(column.title) == L"可撤" || std::wstring(column.title) == L"已撤") {
            EXPECT_EQ(column.compareMode, 1) << "counts of lots sort as numbers";
        }
    }
}

struct ColumnCase {
    const ListColumnTable* table;
    size_t index;
    const wchar_t* title;
    int width;
    int alignment;
    int compareMode;
};

TEST(ColumnTablesTest, ColumnsReadByTheListsAreTheLayoutsGiven) {
    const ColumnCase cases[] = {
        {&g_HangOrderColumns, 0, L"合约名称", 175, DT_LEFT, 0},
        {&g_HangOrderColumns, 2, L"开平", 80, DT_RIGHT, 0},
        {&g_HangOrderColumns, 3, L"委托价", 80, DT_RIGHT, 1},
        {&g_HangOrderColumns, 4, L"委托量", 55, DT_RIGHT, 1},
        {&g_HangOrderColumns, 6, L"委托时间", 75, DT_RIGHT, 0},
        {&g_TodayOrderColumns, 0, L"委托时间", 80, DT_LEFT, 0},
        {&g_TodayOrderColumns, 8, L"已成交量", 75, DT_RIGHT, 1},
        {&g_TodayOrderColumns, 9, L"已撤", 50, DT_RIGHT, 1},
        {&g_TodayOrderColumns, 12, L"详细状态", 350, DT_LEFT, 0},
        {&g_TodayTradeColumns, 0, L"成交时间", 140, DT_LEFT, 0},
        {&g_TodayTradeColumns, 4, L"成交价", 80, DT_RIGHT, 1},
        {&g_TodayTradeColumns, 7, L"交易所", 70, DT_RIGHT, 0},
        {&g_PositionColumns, 12, L"占用保证金", 100, DT_RIGHT, 1},
        {&g_PositionColumns, 14, L"交易所", 70, DT_LEFT, 0},
        {&g_HangOrderSideColumns, 8, L"", 80, DT_RIGHT, 0},
        {&g_TransferColumns, 4, L"状态", 200, DT_RIGHT, 1},
        {&g_OrderSummaryColumns, 0, L"时间", 110, DT_RIGHT, 0},
    };
    for (const ColumnCase& c : cases) {
        const ListColumnInfo& column = c.table->at(c.index);
        SCOPED_TRACE(testing::Message() << "column " << c.index);
        // Wrapped in std::wstring so that the characters are compared; two bare pointers would be
        // compared by address.
        EXPECT_EQ(std::wstring(column.title), c.title);
        EXPECT_EQ(column.width, c.width);
        EXPECT_EQ(column.alignment, c.alignment);
        EXPECT_EQ(column.compareMode, c.compareMode);
    }
}

} // namespace
