/*
 * Queries a trading front running inside the test process and checks the callbacks it answers
 * with, from account and position figures to empty and refused requests. Each test builds a probe
 * on the fixture's front, takes it through login, sends requests and reads the gathered calls in
 * order of arrival. The expected numbers rest on the holdings, prices and contracts the front
 * starts with, so a change to that data has to be followed here. The order of steps matters in two
 * tests: one sends an order before and after confirming the settlement, the other switches the
 * investor id after login.
 */
#include "FrontHarness.h"

#include <gtest/gtest.h>

#include <map>

#include <windows.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

class FrontQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The front is a member and so is built before any constructor body or SetUp runs. Setting
        // the variables once for the suite puts them in the environment before the first front
        // exists.
        SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
        SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "100000");
    }

    // GoogleTest makes a new fixture object for each test, so no two tests share this object. The
    // probes are locals of the test bodies and are destroyed before it.
    InProcessFront front;
};

// Every answer ends with bIsLast on its last call and only there.
void ExpectWellFormed(const std::vector<Callback>& answer) {
    ASSERT_FALSE(answer.empty());
    for (std::size_t i = 0; i < answer.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        // Comparing for equality catches a flag set too early as well as a missing one: of three
        // calls, 0 and 1 must be false and 2 true.
        EXPECT_EQ(answer[i].isLast, i + 1 == answer.size()) << answer[i].name << " call " << i;
    }
}

TEST_F(FrontQueryTest, SettlementMustBeConfirmedBeforeOrders) {
    // Authentication and login are done step by step here because the test needs a session whose
    // settlement is still unconfirmed.
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.WaitConnected());
    ASSERT_EQ(probe.Authenticate().errorId, 0);
    ASSERT_EQ(probe.Login("000001", "123456").errorId, 0);

    // Ask gets the request method and the name of the callback to gather; the template argument is
    // the request's record type. A third argument, used further down, fills in the request's
    // fields.
    const auto confirmState = probe.Ask<CThostFtdcQrySettlementInfoConfirmField>(
        &CThostFtdcTraderApi::ReqQrySettlementInfoConfirm, "OnRspQrySettlementInfoConfirm");
    ASSERT_EQ(confirmState.size(), 1u);
    EXPECT_FALSE(confirmState[0].hasRecord);
    EXPECT_TRUE(confirmState[0].isLast);

    // A refused order is answered twice, first by the response and then by the error return, and
    // both must carry the same error number.
    const auto refused = probe.Order("cu2702", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 86000, 1);
    EXPECT_EQ(OrderSteps(refused), (std::vector<std::string>{"OnRspOrderInsert 42", "OnErrRtnOrderInsert 42"}));
    // CTP passes its texts in GBK while the literals here are UTF-8, so they are converted before
    // comparing.
    EXPECT_EQ(Utf8(refused.front().errorMsg), "CTP:结算结果未确认");

    const auto statement = probe.Ask<CThostFtdcQrySettlementInfoField>(&CThostFtdcTraderApi::ReqQrySettlementInfo,
                                                                       "OnRspQrySettlementInfo");
    ExpectWellFormed(statement);
    // With fewer than three pieces the numbering and joining below would hardly be put to the
    // test.
    EXPECT_GE(statement.size(), 3u);
    std::string text;
    for (std::size_t i = 0; i < statement.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        const auto piece = statement[i].As<CThostFtdcSettlementInfoField>();
        // Pieces count from 1, so the call at index 0 carries 1.
        EXPECT_EQ(piece.SequenceNo, static_cast<int>(i + 1));
        // The statement is for the trading day before the one on which it is confirmed, 20261216
        // below.
        EXPECT_STREQ(piece.TradingDay, "20261215");
        EXPECT_LE(std::strlen(piece.Content), 500u);
        // Pieces are joined as raw bytes and converted after the loop. A two-byte GBK character
        // may be cut by the end of a piece, and converting piece by piece would garble it.
        text += piece.Content;
    }
    const std::string utf8 = Utf8(text);
    for (const char* expected : {"交易结算单(盯市)", "客户号 Client ID：000001", "张三", "持仓汇总", "cu2702", "m2705",
                                 "期初结存 Balance b/f："}) {
        SCOPED_TRACE(expected);
        EXPECT_NE(utf8.find(expected), std::string::npos) << expected;
    }

    const Callback confirmed = probe.Confirm();
    EXPECT_EQ(confirmed.errorId, 0);
    EXPECT_STREQ(confirmed.As<CThostFtdcSettlementInfoConfirmField>().ConfirmDate, "20261216");
    // The same query that came back without a record before the confirmation now has to return
    // one.
    const auto confirmedState = probe.Ask<CThostFtdcQrySettlementInfoConfirmField>(
        &CThostFtdcTraderApi::ReqQrySettlementInfoConfirm, "OnRspQrySettlementInfoConfirm");
    ASSERT_EQ(confirmedState.size(), 1u);
    EXPECT_STREQ(confirmedState[0].As<CThostFtdcSettlementInfoConfirmField>().ConfirmDate, "20261216");

    // The only thing done between the refused order and this one is the confirmation. The price is
    // lower, 85000 instead of 86000, and neither step is an error callback.
    const auto accepted = OrderSteps(probe.Order("cu2702", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 85000, 1));
    EXPECT_EQ(accepted, (std::vector<std::string>{"a/0/0", "3/3/0"}));
}

TEST_F(FrontQueryTest, AnswersCarryTheFieldsOfARealFront) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));

    const auto investor =
        probe.Ask<CThostFtdcQryInvestorField>(&CThostFtdcTraderApi::ReqQryInvestor, "OnRspQryInvestor");
    ExpectWellFormed(investor);
    EXPECT_EQ(Utf8(investor[0].As<CThostFtdcInvestorField>().InvestorName), "张三");

    const auto positions = probe.Positions();
    ASSERT_EQ(positions.size(), 2u);
    // Records are taken by position, so the test also fixes their order: cu2702 first, then m2705.
    const CThostFtdcInvestorPositionField& cu = positions[0];
    EXPECT_STREQ(cu.InstrumentID, "cu2702");
    EXPECT_EQ(cu.PosiDirection, THOST_FTDC_PD_Long);
    // SHFE keeps earlier and today's lots in separate records. Both lots here are from earlier
    // days, so the record is dated history and its today count is 0.
    EXPECT_EQ(cu.PositionDate, THOST_FTDC_PSD_History);
    EXPECT_EQ(cu.YdPosition, 2);
    EXPECT_EQ(cu.Position, 2);
    EXPECT_EQ(cu.TodayPosition, 0);
    // Two costs from two prices: the opening price gives 85800 × 2 × 5 = 858,000, the
    // pre-settlement price 86000 × 2 × 5 = 860,000. The margin follows the second: 860,000 × 0.09
    // = 77,400.
    EXPECT_DOUBLE_EQ(cu.OpenCost, 85800.0 * 2 * 5);
    EXPECT_DOUBLE_EQ(cu.PositionCost, 86000.0 * 2 * 5);
    EXPECT_DOUBLE_EQ(cu.UseMargin, 86000.0 * 2 * 5 * 0.09);
    EXPECT_STREQ(cu.ExchangeID, "SHFE");
    const CThostFtdcInvestorPositionField& m = positions[1];
    EXPECT_STREQ(m.InstrumentID, "m2705");
    EXPECT_EQ(m.PosiDirection, THOST_FTDC_PD_Short);
    // DCE has one record for both days, which is dated today even though all five lots are
    // yesterday's.
    EXPECT_EQ(m.PositionDate, THOST_FTDC_PSD_Today);
    EXPECT_EQ(m.YdPosition, 5);
    EXPECT_EQ(m.Position, 5);

    const CThostFtdcTradingAccountField account = probe.Account();
    EXPECT_STREQ(account.AccountID, "000001");
    EXPECT_DOUBLE_EQ(account.PreBalance, 1000000);
    EXPECT_NEAR(account.CurrMargin, cu.UseMargin + m.UseMargin, 1e-6);
    // No order is sent in this test, so there is no commission or closing profit and the balance
    // differs from the previous one by the floating profit alone. The sum holds if both answers
    // value the positions at the same last prices.
    EXPECT_NEAR(account.Balance, account.PreBalance + cu.PositionProfit + m.PositionProfit, 1e-6);
    EXPECT_NEAR(account.Available, account.Balance - account.CurrMargin, 1e-6);

    const auto rate = probe.Ask<CThostFtdcQryInstrumentMarginRateField>(
        &CThostFtdcTraderApi::ReqQryInstrumentMarginRate, "OnRspQryInstrumentMarginRate",
        [](CThostFtdcQryInstrumentMarginRateField& q) {
            std::strcpy(q.InstrumentID, "cu2702");
            q.HedgeFlag = THOST_FTDC_HF_Speculation;
        });
    ExpectWellFormed(rate);
    EXPECT_DOUBLE_EQ(rate[0].As<CThostFtdcInstrumentMarginRateField>().LongMarginRatioByMoney, 0.09);

    const auto cost = probe.Ask<CThostFtdcQryOptionInstrTradeCostField>(
        &CThostFtdcTraderApi::ReqQryOptionInstrTradeCost, "OnRspQryOptionInstrTradeCost",
        [](CThostFtdcQryOptionInstrTradeCostField& q) {
            std::strcpy(q.InstrumentID, "cu2702C86000");
            q.HedgeFlag = THOST_FTDC_HF_Speculation;
            q.InputPrice = 1745;
        });
    ExpectWellFormed(cost);
    const auto trade = cost[0].As<CThostFtdcOptionInstrTradeCostField>();
    EXPECT_STREQ(trade.InstrumentID, "cu2702C86000");
    EXPECT_DOUBLE_EQ(trade.Royalty, 1745.0 * 5);
    // The strike equals the underlying's pre-settlement price of 86000, so little or nothing is
    // deducted for being out of the money and the margin stays above its minimum.
    EXPECT_GT(trade.FixedMargin, trade.MiniMargin);

    // DCE options are asked for by their CTP code with dashes; the spelling without them finds
    // nothing, as the test of empty answers shows.
    const auto option = probe.Ask<CThostFtdcQryInstrumentField>(
        &CThostFtdcTraderApi::ReqQryInstrument, "OnRspQryInstrument",
        [](CThostFtdcQryInstrumentField& q) { std::strcpy(q.InstrumentID, "m2703-C-2850"); });
    ExpectWellFormed(option);
    const auto instrument = option[0].As<CThostFtdcInstrumentField>();
    EXPECT_STREQ(instrument.ExchangeID, "DCE");
    EXPECT_STREQ(instrument.ProductID, "m_o");
    EXPECT_STREQ(instrument.UnderlyingInstrID, "m2703");
    EXPECT_EQ(instrument.ProductClass, THOST_FTDC_PC_Options);
    EXPECT_EQ(instrument.OptionsType, THOST_FTDC_CP_CallOptions);
    EXPECT_DOUBLE_EQ(instrument.StrikePrice, 2850);

    const auto all =
        probe.Ask<CThostFtdcQryInstrumentField>(&CThostFtdcTraderApi::ReqQryInstrument, "OnRspQryInstrument");
    ExpectWellFormed(all);
    // Without an instrument in the request the whole table is returned, so adding or dropping a
    // listed contract changes this count.
    EXPECT_EQ(all.size(), 404u);
    // The order size limits of the exchanges' rules, product by product.
    const std::map<std::string, int> largest{{"cu2702", 500},  {"sc2702", 500},       {"m2705", 1000},
                                             {"SR705", 1000},  {"IF2701", 20},        {"T2703", 50},
                                             {"si2702", 1000}, {"IO2701-C-4650", 20}, {"m2703-C-2850", 1000}};
    for (const Callback& c : all) {
        const auto record = c.As<CThostFtdcInstrumentField>();
        EXPECT_EQ(record.MinLimitOrderVolume, 1) << record.InstrumentID;
        EXPECT_GE(record.MaxLimitOrderVolume, record.MinLimitOrderVolume) << record.InstrumentID;
        // Contracts outside the map are held to the two general checks above only.
        if (const auto found = largest.find(record.InstrumentID); found != largest.end()) {
            EXPECT_EQ(record.MaxLimitOrderVolume, found->second) << record.InstrumentID;
        }
    }

    const auto depth = probe.Ask<CThostFtdcQryDepthMarketDataField>(
        &CThostFtdcTraderApi::ReqQryDepthMarketData, "OnRspQryDepthMarketData",
        [](CThostFtdcQryDepthMarketDataField& q) { std::strcpy(q.InstrumentID, "cu2702"); });
    ExpectWellFormed(depth);
    const auto md = depth[0].As<CThostFtdcDepthMarketDataField>();
    // 7 % of 86000 is 6,020, which gives 92,020 and 79,980, both already on the tick grid of 10.
    EXPECT_DOUBLE_EQ(md.UpperLimitPrice, 92020);
    EXPECT_DOUBLE_EQ(md.LowerLimitPrice, 79980);
    EXPECT_DOUBLE_EQ(md.PreSettlementPrice, 86000);

    const auto volume = probe.Ask<CThostFtdcQryMaxOrderVolumeField>(
        &CThostFtdcTraderApi::ReqQryMaxOrderVolume, "OnRspQryMaxOrderVolume", [](CThostFtdcQryMaxOrderVolumeField& q) {
            std::strcpy(q.InstrumentID, "cu2702");
            q.Direction = THOST_FTDC_D_Sell;
            q.OffsetFlag = THOST_FTDC_OF_CloseYesterday;
            q.HedgeFlag = THOST_FTDC_HF_Speculation;
        });
    ExpectWellFormed(volume);
    // The answer uses the same record type as the request. Selling to close yesterday's lots is
    // bounded by the long position held, which is 2.
    EXPECT_EQ(volume[0].As<CThostFtdcQryMaxOrderVolumeField>().MaxVolume, 2);

    const auto exchanges =
        probe.Ask<CThostFtdcQryExchangeField>(&CThostFtdcTraderApi::ReqQryExchange, "OnRspQryExchange");
    EXPECT_EQ(exchanges.size(), 6u);
}

// A query that finds nothing is one call without a record, with bIsLast.
struct EmptyCase {
    const char* what;
    // The probe is passed in as an argument, so a table of cases can be written before the probe
    // exists. The refusal test reuses this type with other expectations.
    std::function<std::vector<Callback>(TraderProbe&)> ask;
};

TEST_F(FrontQueryTest, EmptyAnswersAreOneCallWithoutRecord) {
    const EmptyCase cases[] = {
        {"orders",
         [](TraderProbe& p) {
             return p.Ask<CThostFtdcQryOrderField>(&CThostFtdcTraderApi::ReqQryOrder, "OnRspQryOrder");
         }},
        {"trades",
         [](TraderProbe& p) {
             return p.Ask<CThostFtdcQryTradeField>(&CThostFtdcTraderApi::ReqQryTrade, "OnRspQryTrade");
         }},
        {"margin rate of an unknown instrument",
         [](TraderProbe& p) {
             // An instrument the front does not know is treated as a search without a match, not
             // as an error.
             return p.Ask<CThostFtdcQryInstrumentMarginRateField>(
                 &CThostFtdcTraderApi::ReqQryInstrumentMarginRate, "OnRspQryInstrumentMarginRate",
                 [](CThostFtdcQryInstrumentMarginRateField& q) { std::strcpy(q.InstrumentID, "xx9999"); });
         }},
        {"option trade cost of a future",
         [](TraderProbe& p) {
             // cu2702 exists but is no option, so there is no trade cost to report.
             return p.Ask<CThostFtdcQryOptionInstrTradeCostField>(
                 &CThostFtdcTraderApi::ReqQryOptionInstrTradeCost, "OnRspQryOptionInstrTradeCost",
                 [](CThostFtdcQryOptionInstrTradeCostField& q) { std::strcpy(q.InstrumentID, "cu2702"); });
         }},
        {"the dictionary's spelling of a DCE option",
         [](TraderProbe& p) {
             return p.Ask<CThostFtdcQryInstrumentField>(
                 &CThostFtdcTraderApi::ReqQryInstrument, "OnRspQryInstrument",
                 [](CThostFtdcQryInstrumentField& q) { std::strcpy(q.InstrumentID, "m2703c2850"); });
         }},
        {"a continuous contract",
         [](TraderProbe& p) {
             return p.Ask<CThostFtdcQryInstrumentField>(
                 &CThostFtdcTraderApi::ReqQryInstrument, "OnRspQryInstrument",
                 [](CThostFtdcQryInstrumentField& q) { std::strcpy(q.InstrumentID, "IF00"); });
         }},
    };
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = c.ask(probe);
        // This has to be a fatal check, since the lines after it read the first element.
        ASSERT_EQ(answer.size(), 1u) << c.what;
        EXPECT_FALSE(answer[0].hasRecord) << c.what;
        EXPECT_TRUE(answer[0].isLast) << c.what;
        // Error 0 tells an empty result from a refusal, which also comes as one call without a
        // record.
        EXPECT_EQ(answer[0].errorId, 0) << c.what;
    }
}

TEST_F(FrontQueryTest, RequestsNamingAnotherInvestorAreRefused) {
    const EmptyCase cases[] = {
        {"account",
         [](TraderProbe& p) {
             return p.Ask<CThostFtdcQryTradingAccountField>(&CThostFtdcTraderApi::ReqQryTradingAccount,
                                                            "OnRspQryTradingAccount");
         }},
        {"positions",
         [](TraderProbe& p) {
             return p.Ask<CThostFtdcQryInvestorPositionField>(&CThostFtdcTraderApi::ReqQryInvestorPosition,
                                                              "OnRspQryInvestorPosition");
         }},
        {"orders",
         [](TraderProbe& p) {
             return p.Ask<CThostFtdcQryOrderField>(&CThostFtdcTraderApi::ReqQryOrder, "OnRspQryOrder");
         }},
        {"statement",
         [](TraderProbe& p) {
             return p.Ask<CThostFtdcQrySettlementInfoField>(&CThostFtdcTraderApi::ReqQrySettlementInfo,
                                                            "OnRspQrySettlementInfo");
         }},
        {"transfer serials",
         [](TraderProbe& p) {
             return p.Ask<CThostFtdcQryTransferSerialField>(&CThostFtdcTraderApi::ReqQryTransferSerial,
                                                            "OnRspQryTransferSerial");
         }},
    };
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    // Changed after Ready on purpose: the session belongs to 000001 while the requests built from
    // here on name 000003. Setting it earlier would log in as the other investor.
    probe.user = "000003";
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = c.ask(probe);
        ASSERT_EQ(answer.size(), 1u) << c.what;
        EXPECT_EQ(answer[0].errorId, 2) << c.what;
        EXPECT_FALSE(answer[0].hasRecord) << c.what;
    }
    // The record is built after the id was switched, so it names 000003 too. Error 2 instead of 42
    // shows that the investor is the reason for the refusal and not an unconfirmed settlement.
    const auto order = probe.Order(probe.OrderRecord("cu2702", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 86000, 1));
    EXPECT_EQ(OrderSteps(order), (std::vector<std::string>{"OnRspOrderInsert 2", "OnErrRtnOrderInsert 2"}));
}

} // namespace
