#include "SessionTesting.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

CThostFtdcInvestorPositionField MakeLong(const char* instrument, const char* exchange, char direction,
                                         double positionCost) {
    CThostFtdcInvestorPositionField record = {};
    SetFieldText(record.InstrumentID, instrument);
    SetFieldText(record.ExchangeID, exchange);
    record.PosiDirection = direction;
    record.PositionDate = '1';
    record.HedgeFlag = '1';
    record.Position = 1;
    record.OpenCost = positionCost;
    record.PositionCost = positionCost;
    return record;
}

CThostFtdcTradingAccountField MakeAccount() {
    CThostFtdcTradingAccountField account = {};
    SetFieldText(account.AccountID, "10001");
    return account;
}

class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDictionary(m_manager, {MakeStock(113, 7, "rb2705", L"螺纹2705"), MakeStock(113, 8, "hc2705", L"热卷2705"),
                                   MakeStock(221, 1, "IO2703-C-4000", L"沪深300购4000"),
                                   MakeStock(221, 1, "IO2703-P-4000", L"沪深300沽4000")});
    }

    void Quote(const char* instrument, double lastPrice) {
        const CThostFtdcDepthMarketDataField quote = MakeQuote(instrument, lastPrice);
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
    CThostFtdcTradingAccountField account = MakeAccount();
    account.PreBalance = 100;
    account.Withdraw = 1;
    account.Deposit = 5;
    m_manager.StoreTradingAccount(&account);
    EXPECT_DOUBLE_EQ(Stored().PreEquity, 100.0);
    EXPECT_DOUBLE_EQ(Stored().StaticEquity, 104.0);

    account.PreCredit = 10;
    account.PreMortgage = 20;
    account.Mortgage = 7;
    m_manager.StoreTradingAccount(&account);
    EXPECT_DOUBLE_EQ(Stored().PreEquity, 77.0);
    EXPECT_DOUBLE_EQ(Stored().StaticEquity, 81.0);
}

TEST_F(AccountTest, DynamicEquityTakesTheFloatingProfitsAtTheLastPrice) {
    Quote("rb2705", 3000);
    Quote("hc2705", 4000);
    Positions({MakeLong("rb2705", "SHFE", '2', 29998.5), MakeLong("hc2705", "SHFE", '2', 39999)});
    CThostFtdcTradingAccountField account = MakeAccount();
    account.Balance = 105;
    account.PositionProfit = 2;
    account.CurrMargin = 20;
    account.FrozenMargin = 1;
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

TEST_F(AccountTest, PositionsWithoutALastPriceKeepTheEquityFinite) {
    CThostFtdcInvestorPositionField rebar = MakeLong("rb2705", "SHFE", '2', 30000);
    rebar.PositionProfit = 2;
    Positions({rebar, MakeLong("hc2705", "SHFE", '2', 40000)});
    Quote("rb2705", DBL_MAX);
    CThostFtdcTradingAccountField account = MakeAccount();
    account.Balance = 105;
    account.PositionProfit = 2;
    account.CurrMargin = 20;
    account.FrozenMargin = 1;
    m_manager.StoreTradingAccount(&account);
    const TradingAccountEx stored = Stored();
    EXPECT_DOUBLE_EQ(stored.DynamicEquity, 105.0) << "the front's own profit stands in for the floating one";
    EXPECT_DOUBLE_EQ(stored.RiskRatio, 21 / 105.0);
    EXPECT_EQ(stored.FuturesMarketValue, 0.0);
    EXPECT_EQ(stored.MarketValueMarginRatio, 0.0);
}

TEST_F(AccountTest, NearZeroDivisorsGiveZero) {
    CThostFtdcTradingAccountField account = MakeAccount();
    account.Balance = 50;
    account.PositionProfit = 50;
    account.CurrMargin = 20;
    m_manager.StoreTradingAccount(&account);
    EXPECT_EQ(Stored().DynamicEquity, 0.0);
    EXPECT_EQ(Stored().RiskRatio, 0.0);

    Quote("rb2705", 3000);
    Positions({MakeLong("rb2705", "SHFE", '2', 30000)});
    account.CurrMargin = 0;
    m_manager.StoreTradingAccount(&account);
    EXPECT_DOUBLE_EQ(Stored().FuturesMarketValue, 30000.0);
    EXPECT_EQ(Stored().MarketValueMarginRatio, 0.0);
}

TEST_F(AccountTest, OptionValuesGoToTheirOwnSides) {
    Quote("rb2705", 3000);
    Quote("IO2703-C-4000", 120);
    Quote("IO2703-P-4000", 80);
    Positions({MakeLong("rb2705", "SHFE", '2', 29000), MakeLong("IO2703-C-4000", "CFFEX", '2', 10000),
               MakeLong("IO2703-P-4000", "CFFEX", '3', 9000)});
    CThostFtdcTradingAccountField account = MakeAccount();
    account.Balance = 1000;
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
    CThostFtdcTradingAccountField account = MakeAccount();
    account.Balance = 100;
    m_manager.StoreTradingAccount(&account);
    EXPECT_DOUBLE_EQ(Stored().DynamicEquity, 100.0);
    Quote("rb2705", 3010);
    m_manager.RefreshAccountDerived();
    EXPECT_DOUBLE_EQ(Stored().DynamicEquity, 200.0);
    EXPECT_DOUBLE_EQ(Stored().FuturesMarketValue, 30100.0);
    EXPECT_EQ(m_manager.GetAccountVersion(), 1);
}

TEST_F(AccountTest, AnAnswerWithoutARecordClearsTheAccountButNotTheReadiness) {
    m_manager.StorePositions(nullptr, true);
    m_manager.EnqueueQuery(CTP_QUERY_TRADING_ACCOUNT, "");
    const CThostFtdcTradingAccountField account = MakeAccount();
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
