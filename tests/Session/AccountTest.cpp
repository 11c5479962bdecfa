#include "AccountRecord.h"
#include "PositionRecord.h"
#include "QuoteRecord.h"
#include "SessionTesting.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

CThostFtdcInvestorPositionField MakeLong(const char* instrument, const char* exchange, char direction,
                                         double positionCost) {
    return PositionRecord()
        .Instrument(instrument, exchange)
        .Side(direction)
        .Volume(1)
        .Costs(positionCost, positionCost);
}

class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDictionary(m_manager, {MakeStock(113, 7, "rb2705", L"螺纹2705"), MakeStock(113, 8, "hc2705", L"热卷2705"),
                                   MakeStock(221, 1, "IO2703-C-4000", L"沪深300购4000"),
                                   MakeStock(221, 1, "IO2703-P-4000", L"沪深300沽4000")});
    }

    void Quote(const char* instrument, double lastPrice) {
        const CThostFtdcDepthMarketDataField quote = QuoteRecord(instrument, lastPrice);
        m_manager.StoreDepthMarketData(&quote);
    }

    void Positions(const std::vector<CThostFtdcInvestorPositionField>& records) {
        for (const CThostFtdcInvestorPositionField& record : records) {
            m_manager.StorePositions(&record, false);
        }
        m_manager.StorePositions(nullptr, true);
    }

    TradingAccountEx Stored() const {
        TradingAccountEx account = {};
        EXPECT_TRUE(m_manager.GetTradingAccountEx(account));
        return account;
    }

    ManagerProbe m_manager;
};

TEST_F(AccountTest, EquitiesBeforeTheDay) {
    AccountRecord account = AccountRecord::Bare("10001").PreBalance(100).Moves(5, 1);
    CThostFtdcTradingAccountField record = account;
    m_manager.StoreTradingAccount(&record);
    EXPECT_DOUBLE_EQ(Stored().PreEquity, 100.0);
    EXPECT_DOUBLE_EQ(Stored().StaticEquity, 104.0);

    record = account.Credit(10, 20, 7);
    m_manager.StoreTradingAccount(&record);
    EXPECT_DOUBLE_EQ(Stored().PreEquity, 77.0);
    EXPECT_DOUBLE_EQ(Stored().StaticEquity, 81.0);
}

TEST_F(AccountTest, DynamicEquityTakesTheFloatingProfitsAtTheLastPrice) {
    Quote("rb2705", 3000);
    Quote("hc2705", 4000);
    Positions({MakeLong("rb2705", "SHFE", '2', 29998.5), MakeLong("hc2705", "SHFE", '2', 39999)});
    const CThostFtdcTradingAccountField account =
        AccountRecord::Bare("10001").Balance(105).Profits(0, 2).Margins(20, 1);
    m_manager.StoreTradingAccount(&account);
    const TradingAccountEx stored = Stored();
    EXPECT_DOUBLE_EQ(stored.DynamicEquity, 105.5);
    EXPECT_DOUBLE_EQ(stored.RiskRatio, 21 / 105.5);
    EXPECT_DOUBLE_EQ(stored.FuturesMarketValue, 70000.0);
    EXPECT_DOUBLE_EQ(stored.MarketValueMarginRatio, 3500.0);
    EXPECT_EQ(stored.LongOptionMarketValue, 0.0);
    EXPECT_EQ(stored.Balance, 105.0);
    EXPECT_EQ(FieldText(stored.AccountID), "10001");
}

// Each position alone over a balance of 1,000 (yesterday's equity 900): the equity is the balance plus
// (lots × last × 10 − (PositionCost − PositionCostOffset)) × (+1 long, −1 short), rb at 3000 and hc at 4000.
TEST_F(AccountTest, FloatingProfitTakesTheCostOffsetOfEitherSideAndEitherDay) {
    Quote("rb2705", 3000);
    Quote("hc2705", 4000);
    Quote("IO2703-C-4000", 120);
    struct Case {
        const char* instrument;
        char direction;
        char date;
        int lots;
        double cost;
        double offset;
        double equity;
    };
    const Case cases[] = {
        // 60,000 − (59,000 − 400) = +1,400 (without the offset +1,000).
        {"rb2705", '2', '1', 2, 59000, 400, 2400},
        // 60,000 − (61,000 − 400) = −600, short: +600 (without the offset +1,000).
        {"rb2705", '3', '2', 2, 61000, 400, 1600},
        // 40,000 − (39,500 − 250) = +750 (without the offset +500).
        {"hc2705", '2', '2', 1, 39500, 250, 1750},
        // 40,000 − (40,200 − 100) = −100, short: +100 (without the offset +200).
        {"hc2705", '3', '1', 1, 40200, 100, 1100},
        // Options float nothing into the equity.
        {"IO2703-C-4000", '2', '1', 1, 10000, 500, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument + std::string(1, c.direction) + c.date);
        CThostFtdcInvestorPositionField record =
            MakeLong(c.instrument, c.instrument[0] == 'I' ? "CFFEX" : "SHFE", c.direction, c.cost);
        record.PositionDate = c.date;
        record.Position = c.lots;
        (c.date == '1' ? record.TodayPosition : record.YdPosition) = c.lots;
        record.PositionCostOffset = c.offset;
        Positions({record});
        const CThostFtdcTradingAccountField account = AccountRecord::Bare("10001").PreBalance(900).Balance(1000);
        m_manager.StoreTradingAccount(&account);
        EXPECT_DOUBLE_EQ(Stored().DynamicEquity, c.equity);
        EXPECT_DOUBLE_EQ(Stored().PreEquity, 900.0);
    }
}

TEST_F(AccountTest, PositionsWithoutALastPriceKeepTheEquityFinite) {
    CThostFtdcInvestorPositionField rebar = MakeLong("rb2705", "SHFE", '2', 30000);
    rebar.PositionProfit = 2;
    Positions({rebar, MakeLong("hc2705", "SHFE", '2', 40000)});
    Quote("rb2705", DBL_MAX);
    const CThostFtdcTradingAccountField account =
        AccountRecord::Bare("10001").Balance(105).Profits(0, 2).Margins(20, 1);
    m_manager.StoreTradingAccount(&account);
    const TradingAccountEx stored = Stored();
    EXPECT_DOUBLE_EQ(stored.DynamicEquity, 105.0) << "the front's own profit stands in for the floating one";
    EXPECT_DOUBLE_EQ(stored.RiskRatio, 21 / 105.0);
    EXPECT_EQ(stored.FuturesMarketValue, 0.0);
    EXPECT_EQ(stored.MarketValueMarginRatio, 0.0);
}

TEST_F(AccountTest, NearZeroDivisorsGiveZero) {
    AccountRecord account = AccountRecord::Bare("10001").Balance(50).Profits(0, 50).Margins(20, 0);
    CThostFtdcTradingAccountField record = account;
    m_manager.StoreTradingAccount(&record);
    EXPECT_EQ(Stored().DynamicEquity, 0.0);
    EXPECT_EQ(Stored().RiskRatio, 0.0);

    Quote("rb2705", 3000);
    Positions({MakeLong("rb2705", "SHFE", '2', 30000)});
    record = account.Margins(0, 0);
    m_manager.StoreTradingAccount(&record);
    EXPECT_DOUBLE_EQ(Stored().FuturesMarketValue, 30000.0);
    EXPECT_EQ(Stored().MarketValueMarginRatio, 0.0);
}

TEST_F(AccountTest, OptionValuesGoToTheirOwnSides) {
    Quote("rb2705", 3000);
    Quote("IO2703-C-4000", 120);
    Quote("IO2703-P-4000", 80);
    Positions({MakeLong("rb2705", "SHFE", '2', 29000), MakeLong("IO2703-C-4000", "CFFEX", '2', 10000),
               MakeLong("IO2703-P-4000", "CFFEX", '3', 9000)});
    const CThostFtdcTradingAccountField account = AccountRecord::Bare("10001").Balance(1000);
    m_manager.StoreTradingAccount(&account);
    const TradingAccountEx stored = Stored();
    EXPECT_DOUBLE_EQ(stored.FuturesMarketValue, 30000.0);
    EXPECT_DOUBLE_EQ(stored.LongOptionMarketValue, 12000.0);
    EXPECT_DOUBLE_EQ(stored.ShortOptionMarketValue, 8000.0);
    EXPECT_DOUBLE_EQ(stored.DynamicEquity, 2000.0);
}

TEST_F(AccountTest, RefreshingWorksTheValuesOutAgainFromTheStoredAccount) {
    m_manager.RefreshAccountDerived();
    TradingAccountEx none = {};
    EXPECT_FALSE(m_manager.GetTradingAccountEx(none));

    Quote("rb2705", 3000);
    Positions({MakeLong("rb2705", "SHFE", '2', 30000)});
    const CThostFtdcTradingAccountField account = AccountRecord::Bare("10001").Balance(100);
    m_manager.StoreTradingAccount(&account);
    EXPECT_DOUBLE_EQ(Stored().DynamicEquity, 100.0);
    Quote("rb2705", 3010);
    m_manager.RefreshAccountDerived();
    EXPECT_DOUBLE_EQ(Stored().DynamicEquity, 200.0);
    EXPECT_DOUBLE_EQ(Stored().FuturesMarketValue, 30100.0);
    EXPECT_EQ(m_manager.GetAccountVersion(), 1);
}

// The one-second refresh prices each position once for its own profits and the account's figures: both move with
// the quotes exactly as the two separate refreshes move them, options and an instrument without a quote included.
TEST_F(AccountTest, TheOnePassRefreshMovesPositionsAndAccountAsTheTwoRefreshesDo) {
    Quote("rb2705", 3000);
    Quote("IO2703-C-4000", 120);
    Positions({MakeLong("rb2705", "SHFE", '2', 29000), MakeLong("hc2705", "SHFE", '3', 41000),
               MakeLong("IO2703-C-4000", "CFFEX", '2', 10000)});
    const CThostFtdcTradingAccountField account =
        AccountRecord::Bare("10001").Balance(1000).Profits(0, 7).Margins(300, 0);
    m_manager.StoreTradingAccount(&account);
    Quote("rb2705", 3012);
    Quote("IO2703-C-4000", 131);
    Quote("hc2705", 4013);
    m_manager.RefreshPositionProfits();
    m_manager.RefreshAccountDerived();
    const TradingAccountEx apart = Stored();
    std::vector<FUTURES::MoxCCHZCXRes_FT30014> apartPositions;
    m_manager.GetPositionList(apartPositions);
    Quote("rb2705", 2990);
    m_manager.RefreshProfitsAndAccount();
    EXPECT_NE(Stored().DynamicEquity, apart.DynamicEquity) << "a moved quote moves the equity";
    Quote("rb2705", 3012);
    m_manager.RefreshProfitsAndAccount();
    const TradingAccountEx together = Stored();
    EXPECT_DOUBLE_EQ(together.DynamicEquity, apart.DynamicEquity);
    EXPECT_DOUBLE_EQ(together.FuturesMarketValue, apart.FuturesMarketValue);
    EXPECT_DOUBLE_EQ(together.LongOptionMarketValue, apart.LongOptionMarketValue);
    EXPECT_DOUBLE_EQ(together.RiskRatio, apart.RiskRatio);
    EXPECT_DOUBLE_EQ(together.MarketValueMarginRatio, apart.MarketValueMarginRatio);
    std::vector<FUTURES::MoxCCHZCXRes_FT30014> positions;
    m_manager.GetPositionList(positions);
    ASSERT_EQ(positions.size(), apartPositions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(positions[i].InstrumentID.GetString())));
        EXPECT_DOUBLE_EQ(positions[i].FloatProfitByOpenCost, apartPositions[i].FloatProfitByOpenCost);
        EXPECT_DOUBLE_EQ(positions[i].FloatProfitByPositionCost, apartPositions[i].FloatProfitByPositionCost);
        EXPECT_DOUBLE_EQ(positions[i].MarketValue, apartPositions[i].MarketValue);
    }
    EXPECT_NE(positions[0].FloatProfitByPositionCost, positions[1].FloatProfitByPositionCost);
}

TEST_F(AccountTest, AnAnswerWithoutARecordClearsTheAccountButNotTheReadiness) {
    m_manager.StorePositions(nullptr, true);
    m_manager.EnqueueQuery(CTP_QUERY_TRADING_ACCOUNT, "");
    const CThostFtdcTradingAccountField account = AccountRecord::Bare("10001");
    m_manager.StoreTradingAccount(&account);
    CThostFtdcTradingAccountField out = {};
    EXPECT_TRUE(m_manager.GetTradingAccount(out));
    EXPECT_EQ(m_manager.States(CTP_QUERY_TRADING_ACCOUNT), std::vector<int>{CTP_QUERY_STATE_DONE});
    m_manager.StoreTradingAccount(nullptr);
    EXPECT_FALSE(m_manager.GetTradingAccount(out));
    TradingAccountEx extended = {};
    EXPECT_FALSE(m_manager.GetTradingAccountEx(extended));
    EXPECT_TRUE(m_manager.IsFundsReady());
    EXPECT_EQ(m_manager.GetAccountVersion(), 2);
}

} // namespace
