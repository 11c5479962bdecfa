// The trading window's account figures over a day whose equity has moved since yesterday and whose positions carry
// cost offsets (StoreFundsDay), and over an account whose every figure differs from the others.
#include "AccountRecord.h"
#include "FundsDayTesting.h"
#include "TradeWindowTesting.h"

#include "CLabelUI.h"
#include "QuoteColours.h"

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

// Every standby value over an account whose figures all differ, with one long of 2 lots of cu2702 (5 t a lot) bought
// for 850,000 and settled at 86000: position value 860,000, floating profit +10,000.
//   yesterday's equity   1,000,000 − 50,000 credit − 20,000 pledged + 10,000 mortgage = 940,000
//   equity               balance 1,200,000 + 10,000 − position profit 30,000 = 1,180,000
//   leverage             860,000 ÷ margin 172,000 = 5.00 (over the frozen margin it would be 172.00)
//   usage                (172,000 + 5,000) ÷ 1,180,000 = 15.00 %
//   close profit ratio   −23,600 ÷ 1,180,000 = −2.00 % (over yesterday's equity −2.51 %)
//   floating ratio       10,000 ÷ 1,180,000 = 0.85 %
//   net transfer         deposits 5,000 − withdrawals 1,000 = 4,000
TEST_F(TradeWindowTest, EachAccountValueShowsItsOwnFigure) {
    StorePositions({{"cu2702", "SHFE", '2', '1', 2, 850000, 86000}});
    const CThostFtdcTradingAccountField account = AccountRecord()
                                                      .PreBalance(1000000)
                                                      .Credit(50000, 20000, 10000)
                                                      .Moves(5000, 1000)
                                                      .Balance(1200000)
                                                      .Profits(-23600, 30000)
                                                      .Margins(172000, 5000)
                                                      .Available(765432.10)
                                                      .WithdrawQuota(654321);
    m_probe->StoreTradingAccount(&account);
    m_window->RefreshAccountValues();
    const DWORD neutral = NeutralColour();
    const struct {
        const wchar_t* text;
        DWORD colour;
    } values[] = {
        {L"20261216", neutral},    {L"940000.00", neutral},     {L"1180000.00", neutral}, {L"860000.00", neutral},
        {L"5.00", neutral},        {L"765432.10", neutral},     {L"15.00%", neutral},     {L"-23600.00", FallColour()},
        {L"-2.00%", FallColour()}, {L"10000.00", RiseColour()}, {L"0.85%", RiseColour()}, {L"172000.00", neutral},
        {L"5000.00", neutral},     {L"4000.00", neutral},       {L"654321.00", neutral},
    };
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(testing::Message() << "account_value_" << i);
        const std::wstring name = L"account_value_" + std::to_wstring(i);
        EXPECT_EQ(Text(name.c_str()), values[i].text);
        EXPECT_EQ(Label(name.c_str())->GetTextColor(), values[i].colour);
    }
}

} // namespace
