// The trading window's account figures over a day whose equity has moved since yesterday and whose positions carry
// cost offsets (StoreFundsDay).
#include "FundsDayTesting.h"
#include "TradeWindowTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The window's own floating profit takes the settlement prices and the cost offsets:
//   cu long:     2 × 86000 × 5 = 860,000 − (850,000 − 1,000) = +11,000
//   cu short:    1 × 86000 × 5 = 430,000 − (432,000 − 500)   = −1,500, short: +1,500
//   m short:     3 × 2950 × 10 =  88,500 − (89,000 − 300)    = −200, short:   +200
//   option long: 2 × 4396 × 5  =  43,960 − (40,000 − 200)    = +4,160
// 16,860 in all (16,460 without the offsets); its equity 1,012,500 + 16,860 − 2,500 = 1,026,860.
TEST_F(TradeWindowTest, TheHeaderShowsTodaysEquityAndItsUsageRatioTheWindowsOwn) {
    m_probe->SetSessionReady(true);
    StoreFundsDay(*m_probe);
    EXPECT_DOUBLE_EQ(m_window->SumFloatingProfit(), 16860);
    m_window->RefreshAccountHeader();
    // The session's equity at the last prices (1,023,500, not yesterday's 1,000,000); the usage ratio over the
    // window's own: 102,000 ÷ 1,026,860 = 9.933 %.
    EXPECT_EQ(Text(L"account_detail"), L"权益: 1,023,500.00    可用资金: 0.00    资金使用率: 9.93%    ");
    EXPECT_EQ(Text(L"account_detail2"), L"平仓盈亏: 2,047.00   ");
}

TEST_F(TradeWindowTest, TheAccountValuesOfTheWindowTakeTheCostOffsets) {
    StoreFundsDay(*m_probe);
    m_window->RefreshAccountValues();
    const struct {
        int index;
        const wchar_t* text;
    } cases[] = {
        {1, L"1000000.00"},
        {2, L"1026860.00"},
        // 2 × 86000 × 5 + 1 × 86000 × 5 + 3 × 2950 × 10 + 2 × 4396 × 5 = 1,422,460.
        {3, L"1422460.00"},
        {9, L"16860.00"},
        // 16,860 ÷ 1,026,860 = 1.642 %.
        {10, L"1.64%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "account_value_" << c.index);
        EXPECT_EQ(Text((L"account_value_" + std::to_wstring(c.index)).c_str()), c.text);
    }
}

} // namespace
