#include "TradeWindowTesting.h"

#include "DialogProbe.h"
#include "MarginRateRecord.h"
#include "OptionCostRecord.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// Every quote of these tests has the pre-settlement price 86000 and a last price apart from it: an estimate made
// from the wrong price shows.
class MarginEstimateTest : public TradeWindowTest {
protected:
    void ShowCode(const wchar_t* code, const char* gbkCode, double last, const wchar_t* lots) {
        StoreQuote(gbkCode, last - 10, last + 10, last);
        TypeCode(code);
        m_window->RefreshQuotePanel();
        SetEdit(L"numberEdit", lots);
        m_window->RefreshQuotePanel();
    }
    void StoreLongRatio(const char* code, double ratio) {
        const CThostFtdcInstrumentMarginRateField rate = MarginRateRecord(code).ByMoney(ratio, ratio * 2);
        m_probe->StoreMarginRate(code, &rate);
    }
    void StoreOptionCost(double fixedMargin, double royalty, double miniMargin) {
        const CThostFtdcOptionInstrTradeCostField cost =
            OptionCostRecord("cu2702C82000").Costs(fixedMargin, royalty, miniMargin);
        m_probe->StoreOptionTradeCost(&cost);
        m_probe->StoreOptionTradeCost(nullptr);
    }
};

// Futures: multiplier × last price × the long ratio × lots (cu 5 t, m 10 t, sc 1000 barrels a lot).
TEST_F(MarginEstimateTest, FuturesMarginIsReckonedFromTheLastPrice) {
    const struct {
        const wchar_t* code;
        const char* gbkCode;
        double last;
        double ratio;
        const wchar_t* lots;
        const wchar_t* label;
    } cases[] = {
        // 5 × 86100 × 0.09 × 2 = 77,490 (from the pre-settlement price it would be 77,400).
        {L"cu2702", "cu2702", 86100, 0.09, L"2", L"交易2手预计需要保证金77,490元"},
        // 10 × 2940 × 0.07 × 3 = 6,174.
        {L"m2705", "m2705", 2940, 0.07, L"3", L"交易3手预计需要保证金6,174元"},
        // 1000 × 480.5 × 0.1 × 1 = 48,050.
        {L"sc2703", "sc2703", 480.5, 0.1, L"1", L"交易1手预计需要保证金48,050元"},
        // No last price yet: no estimate, though the pre-settlement price is there.
        {L"cu2702", "cu2702", 0, 0.09, L"1", L""},
        {L"cu2702", "cu2702", DBL_MAX, 0.09, L"1", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        StoreLongRatio(c.gbkCode, c.ratio);
        ShowCode(c.code, c.gbkCode, c.last, c.lots);
        EXPECT_EQ(Text(L"order_news_extra"), c.label);
    }
}

TEST_F(MarginEstimateTest, NoRatioNoEstimate) {
    ShowCode(L"cu2702", "cu2702", 86100, L"2");
    EXPECT_EQ(Text(L"order_news_extra"), L"");
    StoreLongRatio("cu2702", 0.09);
    m_window->RefreshQuotePanel();
    EXPECT_EQ(Text(L"order_news_extra"), L"交易2手预计需要保证金77,490元");
    // The confirmation's figure: 5 × 86100 × 0.09 × 3 = 116,235.
    EXPECT_EQ(std::wstring(m_window->EstimateConfirmMargin(3, true).GetString()), L"116235");
}

// A close capped at the closable lots shows the margin of the lots that go out, not of those typed: 5 typed, 2
// closable, 5 × 86100 × 0.09 × 2 = 77,490 (the 5 would give 193,725).
TEST_F(MarginEstimateTest, ACappedClosesConfirmationShowsTheMarginOfTheLotsThatGoOut) {
    StoreAccount("000001");
    StoreLongRatio("cu2702", 0.09);
    StorePositions({{"cu2702", "SHFE", '2', '1', 1, 430000}, {"cu2702", "SHFE", '2', '2', 1, 430000}});
    ShowCode(L"cu2702", "cu2702", 86100, L"5");
    SetEdit(L"priceEdit", L"对手价");
    Answers answers;
    answers.confirm = false;
    RunAnswering([&] { Click(L"order_trade_closePosition"); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"本机显示现有2手持仓可用，是否按照本机显示手数发委托？"));
    EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, L"2 手"));
    EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, L"77490"));
    EXPECT_FALSE(DialogProbe::Shows(answers.confirmation, L"193725"));
}

// Options: the premium is multiplier × last price × lots, the margin lots × the larger of FixedMargin + Royalty and
// MiniMargin. 2 lots of cu2702C82000 (5 t a lot) at 4400: premium 5 × 4400 × 2 = 44,000.
TEST_F(MarginEstimateTest, OptionMarginTakesTheLargerOfItsTwoFigures) {
    const struct {
        double fixedMargin;
        double royalty;
        double miniMargin;
        const wchar_t* label;
    } cases[] = {
        // 20,000 + 22,000 = 42,000 above 30,000: 2 × 42,000 = 84,000 (the smaller would give 60,000).
        {20000, 22000, 30000, L"买权利金约44,000元；卖保证金约84,000元"},
        // 10,000 + 5,000 = 15,000 below 19,350: 2 × 19,350 = 38,700 (the smaller would give 30,000).
        {10000, 5000, 19350, L"买权利金约44,000元；卖保证金约38,700元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        StoreOptionCost(c.fixedMargin, c.royalty, c.miniMargin);
        ShowCode(L"cu2702C82000", "cu2702C82000", 4400, L"2");
        EXPECT_EQ(Text(L"order_news_extra"), c.label);
    }
}

// The confirmation of an option order shows what the order costs: the premium that a buy pays, the margin that a
// sell puts up. 2 lots at 4400: premium 5 × 4400 × 2 = 44,000; margin 2 × max(20,000 + 22,000, 30,000) = 84,000.
TEST_F(MarginEstimateTest, AnOptionsConfirmationShowsThePremiumOfABuyAndTheMarginOfASell) {
    StoreAccount("000001");
    StoreOptionCost(20000, 22000, 30000);
    ShowCode(L"cu2702C82000", "cu2702C82000", 4400, L"2");
    EXPECT_EQ(std::wstring(m_window->EstimateConfirmMargin(2, true).GetString()), L"44,000");
    EXPECT_EQ(std::wstring(m_window->EstimateConfirmMargin(2, false).GetString()), L"84,000");
    const struct {
        const wchar_t* button;
        const wchar_t* operation;
        const wchar_t* cost;
    } cases[] = {{L"order_trade_buy", L"买入开仓", L"44,000"}, {L"order_trade_sell", L"卖出开仓", L"84,000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        SetEdit(L"priceEdit", L"对手价");
        Answers answers;
        answers.confirm = false;
        RunAnswering([&] { Click(c.button); }, answers);
        EXPECT_TRUE(answers.messages.empty());
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, c.operation));
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, c.cost));
    }
}

} // namespace
