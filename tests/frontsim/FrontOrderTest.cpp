/*
 * Sends orders through TraderProbe sessions and compares the callbacks, positions and account
 * figures with what CTP would report. OrderSteps turns order callbacks into short texts such as
 * 1/3/3: order status, submit status and volume traded so far, with the codes CTP uses. The tests
 * fix the best bid and ask with SetBook where a fill depends on them, send an order, and compare
 * the steps. Positions and account are then queried on their own and have to agree with each
 * other. Refusals show up in two ways, as error callbacks or as an order that the exchange
 * cancels.
 */
#include "FrontHarness.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <numeric>

namespace {

constexpr char kBuy = THOST_FTDC_D_Buy;
constexpr char kSell = THOST_FTDC_D_Sell;
constexpr char kOpen = THOST_FTDC_OF_Open;
constexpr char kClose = THOST_FTDC_OF_Close;
constexpr char kCloseToday = THOST_FTDC_OF_CloseToday;
constexpr char kCloseYesterday = THOST_FTDC_OF_CloseYesterday;

class FrontOrderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
        SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "100000");
    }

    InProcessFront front;
};

// Later order callbacks supersede earlier ones, so the last one is the current state. Without any,
// the result is a zeroed record.
CThostFtdcOrderField LastOrder(const std::vector<Callback>& cs) {
    CThostFtdcOrderField order = {};
    for (const Callback& c : cs) {
        if (c.name == "OnRtnOrder") {
            order = c.As<CThostFtdcOrderField>();
        }
    }
    return order;
}

std::vector<CThostFtdcTradeField> TradesOf(const std::vector<Callback>& cs) {
    std::vector<CThostFtdcTradeField> trades;
    for (const Callback& c : cs) {
        if (c.name == "OnRtnTrade") {
            trades.push_back(c.As<CThostFtdcTradeField>());
        }
    }
    return trades;
}

// A position is identified by instrument, direction and date together, as one instrument can have
// a record for today and another for yesterday. The pointer leads into the caller's vector and is
// void once that vector is assigned anew; nullptr means no such record.
const CThostFtdcInvestorPositionField* Find(const std::vector<CThostFtdcInvestorPositionField>& positions,
                                            const char* instrument, char direction, char date) {
    for (const auto& p : positions) {
        if (std::strcmp(p.InstrumentID, instrument) == 0 && p.PosiDirection == direction && p.PositionDate == date) {
            return &p;
        }
    }
    return nullptr;
}

// The account and its positions tell the same story.
void ExpectAccountAddsUp(TraderProbe& probe) {
    // Positions and account come from two separate queries, so the caller must leave the book and
    // the orders alone in between, or the two would describe different moments.
    const auto positions = probe.Positions();
    const auto account = probe.Account();
    double margin = 0;
    double commission = 0;
    double closeProfit = 0;
    double positionProfit = 0;
    double cashIn = 0;
    double frozenMargin = 0;
    for (const auto& p : positions) {
        margin += p.UseMargin;
        commission += p.Commission;
        closeProfit += p.CloseProfit;
        positionProfit += p.PositionProfit;
        cashIn += p.CashIn;
        frozenMargin += p.FrozenMargin;
    }
    EXPECT_NEAR(account.CurrMargin, margin, 1e-6);
    EXPECT_NEAR(account.Commission, commission, 1e-6);
    EXPECT_NEAR(account.CloseProfit, closeProfit, 1e-6);
    EXPECT_NEAR(account.PositionProfit, positionProfit, 1e-6);
    EXPECT_NEAR(account.CashIn, cashIn, 1e-6);
    EXPECT_NEAR(account.FrozenMargin, frozenMargin, 1e-6);
    // The balance starts from the previous day's and takes in the money moved, both profits and
    // the option premiums, less commission. Margin is not part of it, because margin is tied up
    // and not spent.
    EXPECT_NEAR(account.Balance,
                account.PreBalance + account.Deposit - account.Withdraw + account.CloseProfit + account.PositionProfit +
                    account.CashIn - account.Commission,
                1e-6);
    // What is tied up comes off here instead: margin in use and whatever is frozen for orders
    // still working.
    EXPECT_NEAR(account.Available,
                account.Balance - account.CurrMargin - account.FrozenMargin - account.FrozenCash -
                    account.FrozenCommission,
                1e-6);
}

TEST_F(FrontOrderTest, ShfeOpensFillsPartlyClosesTodayAndYesterdayAndAddsUp) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    front.SetBook("cu2702", 85990, 5, 86000, 3);

    // Three of five lots trade against the ask; two keep working.
    const auto open = probe.Order("cu2702", kBuy, kOpen, 86000, 5);
    // In CTP's codes the order is first unknown (a), then queued (3), then partly traded (1). The
    // submit status goes from submitted (0) to accepted (3). The order's new state is reported
    // before the trade that caused it.
    EXPECT_EQ(OrderSteps(open), (std::vector<std::string>{"a/0/0", "3/3/0", "1/3/3", "trade 3"}));
    ASSERT_EQ(TradesOf(open).size(), 1u);
    EXPECT_DOUBLE_EQ(TradesOf(open)[0].Price, 86000);
    const CThostFtdcOrderField working = LastOrder(open);
    EXPECT_EQ(working.VolumeTotal, 2);
    EXPECT_GT(std::strlen(working.OrderSysID), 0u);

    auto positions = probe.Positions();
    const auto* today = Find(positions, "cu2702", THOST_FTDC_PD_Long, THOST_FTDC_PSD_Today);
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->Position, 3);
    EXPECT_EQ(today->TodayPosition, 3);
    // The two lots still working are shown as frozen on the long side, although nothing has been
    // opened for them yet.
    EXPECT_EQ(today->LongFrozen, 2);
    // Two lots at 86000 with 5 units a lot and a margin rate of 0.09 freeze 77400.
    EXPECT_NEAR(today->FrozenMargin, 2 * 86000.0 * 5 * 0.09, 1e-6);
    ExpectAccountAddsUp(probe);

    const auto cancel = probe.Cancel(working);
    // The cancel is reported in two steps. First the submit status turns to 1 while the order
    // still counts as partly traded, then the order status turns to 5. The three lots already
    // traded stay on it.
    EXPECT_EQ(OrderSteps(cancel), (std::vector<std::string>{"1/1/3", "5/1/3"}));
    EXPECT_EQ(LastOrder(cancel).VolumeTotal, 2);
    EXPECT_EQ(Utf8(LastOrder(cancel).StatusMsg), "已撤单");
    EXPECT_STREQ(LastOrder(cancel).ActiveUserID, "000001");

    EXPECT_EQ(OrderSteps(probe.Order("cu2702", kSell, kCloseToday, 85990, 2)),
              (std::vector<std::string>{"a/0/0", "3/3/0", "0/3/2", "trade 2"}));
    EXPECT_EQ(OrderSteps(probe.Order("cu2702", kSell, kCloseYesterday, 85990, 2)),
              (std::vector<std::string>{"a/0/0", "3/3/0", "0/3/2", "trade 2"}));
    // Of today's three lots two are closed, so one is left and a request for two gets 50. The
    // plain close after it counts as closing yesterday's lots on this exchange, and with both of
    // those gone it gets 51.
    EXPECT_EQ(OrderSteps(probe.Order("cu2702", kSell, kCloseToday, 85990, 2)),
              (std::vector<std::string>{"OnRspOrderInsert 50", "OnErrRtnOrderInsert 50"}));
    EXPECT_EQ(OrderSteps(probe.Order("cu2702", kSell, kClose, 85990, 1)),
              (std::vector<std::string>{"OnRspOrderInsert 51", "OnErrRtnOrderInsert 51"}));

    positions = probe.Positions();
    const auto* history = Find(positions, "cu2702", THOST_FTDC_PD_Long, THOST_FTDC_PSD_History);
    // Looked up again because the assignment above replaced the vector that the earlier pointer
    // led into.
    today = Find(positions, "cu2702", THOST_FTDC_PD_Long, THOST_FTDC_PSD_Today);
    ASSERT_NE(history, nullptr);
    ASSERT_NE(today, nullptr);
    // YdPosition keeps the holding at the start of the day, while Position goes down to 0 with the
    // closes.
    EXPECT_EQ(history->YdPosition, 2);
    EXPECT_EQ(history->Position, 0);
    EXPECT_EQ(history->CloseVolume, 2);
    // Yesterday's lots are valued from the last settlement price of 86000: 10 down, 2 lots, 5
    // units a lot makes -100. By trade they are valued from their opening price of 85800, and the
    // same close earns 1900.
    EXPECT_NEAR(history->CloseProfit, (85990.0 - 86000) * 2 * 5, 1e-6);
    EXPECT_NEAR(history->CloseProfitByTrade, (85990.0 - 85800) * 2 * 5, 1e-6);
    EXPECT_NEAR(history->Commission, 0.00005 * 85990 * 5 * 2, 1e-6);
    EXPECT_EQ(today->Position, 1);
    EXPECT_EQ(today->OpenVolume, 3);
    EXPECT_EQ(today->CloseVolume, 2);
    EXPECT_EQ(today->LongFrozen, 0);
    EXPECT_NEAR(today->CloseProfit, (85990.0 - 86000) * 2 * 5, 1e-6);
    // Opening three lots costs 64.50 at the rate of 0.00005. Closing two of today's costs 85.99,
    // because closing on the same day is charged at 0.0001, twice the rate used for yesterday's
    // lots above.
    EXPECT_NEAR(today->Commission, 0.00005 * 86000 * 5 * 3 + 0.0001 * 85990 * 5 * 2, 1e-6);
    EXPECT_NEAR(today->OpenCost, 86000.0 * 5, 1e-6);
    ExpectAccountAddsUp(probe);

    // A resting order trades at its own price once the book comes to it.
    const auto rest = probe.Order("cu2702", kBuy, kOpen, 85980, 1);
    EXPECT_EQ(OrderSteps(rest), (std::vector<std::string>{"a/0/0", "3/3/0"}));
    const std::size_t mark = probe.spi.log.Size();
    front.SetBook("cu2702", 85970, 5, 85980, 1);
    // The fill is triggered by the book and not by a request of this probe, so there is no answer
    // to wait for. The barrier makes sure that the callbacks are in before the log is read.
    probe.Barrier();
    const auto filled = probe.spi.log.Since(mark);
    EXPECT_EQ(OrderSteps(filled), (std::vector<std::string>{"0/3/1", "trade 1"}));
    ASSERT_EQ(TradesOf(filled).size(), 1u);
    EXPECT_DOUBLE_EQ(TradesOf(filled)[0].Price, 85980);

    const auto account = probe.Account();
    // The -100 of yesterday's lots and the -100 of today's. The gain by trade of 1900 does not
    // enter the account.
    EXPECT_NEAR(account.CloseProfit, -200, 1e-6);
    EXPECT_NEAR(account.FrozenMargin, 0, 1e-9);
    EXPECT_NEAR(account.FrozenCommission, 0, 1e-9);
    ExpectAccountAddsUp(probe);

    const auto trades = probe.Ask<CThostFtdcQryTradeField>(&CThostFtdcTraderApi::ReqQryTrade, "OnRspQryTrade");
    std::vector<int> volumes;
    for (const Callback& c : trades) {
        volumes.push_back(c.As<CThostFtdcTradeField>().Volume);
    }
    EXPECT_EQ(volumes, (std::vector<int>{3, 2, 2, 1}));
    const auto orders = probe.Ask<CThostFtdcQryOrderField>(&CThostFtdcTraderApi::ReqQryOrder, "OnRspQryOrder");
    std::string statuses;
    for (const Callback& c : orders) {
        statuses += c.As<CThostFtdcOrderField>().OrderStatus;
    }
    // One character for each order, in the order they were sent: the cancelled one, the two closes
    // and the resting one that filled. The two refused with 50 and 51 left no order behind.
    EXPECT_EQ(statuses, "5000");
}

TEST_F(FrontOrderTest, OtherExchangesCloseYesterdayFirstAndKeepOneRecord) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    front.SetBook("m2705", 2939, 10, 2940, 10);
    // The account starts with five short lots from yesterday, so closing six is one too many.
    EXPECT_EQ(OrderSteps(probe.Order("m2705", kBuy, kClose, 2940, 6)),
              (std::vector<std::string>{"OnRspOrderInsert 30", "OnErrRtnOrderInsert 30"}));
    // A close-today flag closes like any close here: yesterday's lots go first.
    EXPECT_EQ(OrderSteps(probe.Order("m2705", kBuy, kCloseToday, 2940, 2)),
              (std::vector<std::string>{"a/0/0", "3/3/0", "0/3/2", "trade 2"}));
    EXPECT_EQ(OrderSteps(probe.Order("m2705", kSell, kOpen, 2939, 1)),
              (std::vector<std::string>{"a/0/0", "3/3/0", "0/3/1", "trade 1"}));
    const auto positions = probe.Positions();
    const auto* m = Find(positions, "m2705", THOST_FTDC_PD_Short, THOST_FTDC_PSD_Today);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Find(positions, "m2705", THOST_FTDC_PD_Short, THOST_FTDC_PSD_History), nullptr);
    // Five at the start, two closed and one opened leave four, of which one is today's. YdPosition
    // stays at five, as it does on the other exchange.
    EXPECT_EQ(m->YdPosition, 5);
    EXPECT_EQ(m->Position, 4);
    EXPECT_EQ(m->TodayPosition, 1);
    // The short lots are valued from the settlement price of 2950 and bought back at 2940, so 10
    // points on 2 lots of 10 units earn 200.
    EXPECT_NEAR(m->CloseProfit, (2950.0 - 2940) * 2 * 10, 1e-6);
    // Charged by the lot and not by value: two closed and one opened at 1.5 each.
    EXPECT_NEAR(m->Commission, 1.5 * 3, 1e-6);
    ExpectAccountAddsUp(probe);
}

// A row gives one order and the callbacks it must bring. An empty statusMsg skips the text check,
// which suits the orders refused by error id.
struct CheckCase {
    const char* what;
    const char* instrument;
    char direction;
    char offset;
    double price;
    int volume;
    std::vector<std::string> steps;
    const char* statusMsg; // part of the last order's status message, for exchange refusals
};

TEST_F(FrontOrderTest, OrderChecksAnswerAsCtpDoes) {
    const std::vector<std::string> refused15{"OnRspOrderInsert 15", "OnErrRtnOrderInsert 15"};
    // An exchange refusal looks different from the others. The order is first reported as
    // submitted, then as cancelled (5) with its insertion rejected (4), and no error callback
    // comes.
    const std::vector<std::string> exchangeRefused{"a/0/0", "5/4/0"};
    // A row has to pass all the checks ahead of the one it aims at. For the money case, 30 lots at
    // 86000 with 5 units and a margin rate of 0.09 need 1161000, more than the account has, yet
    // stay well below the order limit of 500. The prices beyond the limits lie on the tick grid of
    // 10, so that the grid check does not catch them first.
    const CheckCase cases[] = {
        {"unknown instrument", "xx9999", kBuy, kOpen, 100, 1, {"OnRspOrderInsert 16", "OnErrRtnOrderInsert 16"}, ""},
        {"no volume", "cu2702", kBuy, kOpen, 86000, 0, refused15, ""},
        {"over the order limit", "cu2702", kBuy, kOpen, 86000, 501, refused15, ""},
        // At an exchange's largest order the money is what refuses it, one lot more the order size.
        {"DCE's largest order",
         "m2705",
         kBuy,
         kOpen,
         2950,
         1000,
         {"OnRspOrderInsert 31", "OnErrRtnOrderInsert 31"},
         ""},
        {"over DCE's order limit", "m2705", kBuy, kOpen, 2950, 1001, refused15, ""},
        {"CFFEX's largest index order",
         "IF2701",
         kBuy,
         kOpen,
         4650,
         20,
         {"OnRspOrderInsert 31", "OnErrRtnOrderInsert 31"},
         ""},
        {"over CFFEX's index order limit", "IF2701", kBuy, kOpen, 4650, 21, refused15, ""},
        {"over CFFEX's treasury order limit", "T2703", kBuy, kOpen, 108.5, 51, refused15, ""},
        {"bad offset", "cu2702", kBuy, '9', 86000, 1, refused15, ""},
        {"close today without a short",
         "cu2702",
         kBuy,
         kCloseToday,
         86000,
         1,
         {"OnRspOrderInsert 50", "OnErrRtnOrderInsert 50"},
         ""},
        {"close more than yesterday's",
         "cu2702",
         kSell,
         kCloseYesterday,
         86000,
         3,
         {"OnRspOrderInsert 51", "OnErrRtnOrderInsert 51"},
         ""},
        {"close on DCE over the holding",
         "m2705",
         kBuy,
         kClose,
         2950,
         6,
         {"OnRspOrderInsert 30", "OnErrRtnOrderInsert 30"},
         ""},
        {"not enough money", "cu2702", kBuy, kOpen, 86000, 30, {"OnRspOrderInsert 31", "OnErrRtnOrderInsert 31"}, ""},
        {"off the tick grid", "cu2702", kBuy, kOpen, 86005, 1, exchangeRefused, "最小变动价位"},
        {"above the upper limit", "cu2702", kBuy, kOpen, 92030, 1, exchangeRefused, "涨停板"},
        {"below the lower limit", "cu2702", kSell, kOpen, 79970, 1, exchangeRefused, "跌停板"},
    };
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto callbacks = probe.Order(c.instrument, c.direction, c.offset, c.price, c.volume);
        EXPECT_EQ(OrderSteps(callbacks), c.steps) << c.what;
        if (*c.statusMsg) {
            EXPECT_NE(Utf8(LastOrder(callbacks).StatusMsg).find(c.statusMsg), std::string::npos) << c.what;
        }
    }
    const auto account = probe.Account();
    // A check that fails after the money was set aside has to give it back, so nothing may remain
    // frozen after the whole table.
    EXPECT_DOUBLE_EQ(account.FrozenMargin, 0);
    EXPECT_DOUBLE_EQ(account.FrozenCommission, 0);
}

TEST_F(FrontOrderTest, ReferencesMustNotRepeatWithinASession) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    // Built once and sent three times, so that the reference is the same in all of them.
    const CThostFtdcInputOrderField order = probe.OrderRecord("cu2702", kBuy, kOpen, 85000, 1);
    EXPECT_EQ(OrderSteps(probe.Order(order)), (std::vector<std::string>{"a/0/0", "3/3/0"}));
    EXPECT_EQ(OrderSteps(probe.Order(order)),
              (std::vector<std::string>{"OnRspOrderInsert 22", "OnErrRtnOrderInsert 22"}));
    // Another session may use the same reference.
    TraderProbe other(front.TradeAddress());
    ASSERT_TRUE(other.Ready("000001", "123456"));
    // The same account and the same reference are accepted here, so a reference is unique within
    // its session and not within the account.
    const auto again = other.Order(order);
    EXPECT_EQ(OrderSteps(again), (std::vector<std::string>{"a/0/0", "3/3/0"}));
}

TEST_F(FrontOrderTest, MarketAndFillOrKillOrdersNeverRest) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    front.SetBook("m2705", 2940, 2, 2950, 2);

    CThostFtdcInputOrderField market = probe.OrderRecord("m2705", kBuy, kOpen, 0, 3);
    market.OrderPriceType = THOST_FTDC_OPT_AnyPrice;
    market.TimeCondition = THOST_FTDC_TC_IOC;
    // The ask holds two of the three lots wanted. The rest is cancelled at once, and the submit
    // status stays 3 because nobody asked for the cancel; a cancel by request leaves 1 there.
    EXPECT_EQ(OrderSteps(probe.Order(market)),
              (std::vector<std::string>{"a/0/0", "3/3/0", "1/3/2", "trade 2", "5/3/2"}));

    CThostFtdcInputOrderField shfeMarket = probe.OrderRecord("cu2702", kBuy, kOpen, 0, 1);
    shfeMarket.OrderPriceType = THOST_FTDC_OPT_AnyPrice;
    EXPECT_EQ(OrderSteps(probe.Order(shfeMarket)),
              (std::vector<std::string>{"OnRspOrderInsert 15", "OnErrRtnOrderInsert 15"}));

    CThostFtdcInputOrderField fok = probe.OrderRecord("m2705", kSell, kOpen, 2940, 3);
    fok.TimeCondition = THOST_FTDC_TC_IOC;
    fok.VolumeCondition = THOST_FTDC_VC_CV;
    // The bid holds two lots and the order demands all three, so it is cancelled without a partial
    // fill.
    EXPECT_EQ(OrderSteps(probe.Order(fok)), (std::vector<std::string>{"a/0/0", "3/3/0", "5/3/0"}));
    ExpectAccountAddsUp(probe);
}

TEST_F(FrontOrderTest, CancelRefusalsAndThePrivateFlowOfEverySession) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    // The twin is the same investor logged in at the other front address, while the stranger is
    // another investor at the first one. Together they show that the private flow follows the
    // investor and not the session or the address.
    TraderProbe twin(front.TradeAddress(1));
    ASSERT_TRUE(twin.Ready("000001", "123456"));
    TraderProbe stranger(front.TradeAddress());
    ASSERT_TRUE(stranger.Ready("000003", "888888"));
    front.SetBook("cu2702", 85990, 5, 86000, 5);

    const std::size_t twinMark = twin.spi.log.Size();
    const std::size_t strangerMark = stranger.spi.log.Size();
    const CThostFtdcOrderField working = LastOrder(probe.Order("cu2702", kBuy, kOpen, 85000, 1));
    const CThostFtdcOrderField filled = LastOrder(probe.Order("cu2702", kBuy, kOpen, 86000, 1));
    // The barriers let callbacks still under way arrive. Without them the stranger's empty log
    // could simply be one read too early.
    twin.Barrier();
    stranger.Barrier();
    EXPECT_EQ(OrderSteps(twin.spi.log.Since(twinMark)),
              (std::vector<std::string>{"a/0/0", "3/3/0", "a/0/0", "3/3/0", "0/3/1", "trade 1"}));
    EXPECT_TRUE(OrderSteps(stranger.spi.log.Since(strangerMark)).empty());

    CThostFtdcOrderField unknown = working;
    std::strcpy(unknown.OrderSysID, "      999999");
    EXPECT_EQ(OrderSteps(probe.Cancel(unknown)),
              (std::vector<std::string>{"OnRspOrderAction 25", "OnErrRtnOrderAction 25"}));
    EXPECT_EQ(OrderSteps(probe.Cancel(filled)),
              (std::vector<std::string>{"OnRspOrderAction 26", "OnErrRtnOrderAction 26"}));
    CThostFtdcOrderField foreign = working;
    std::strcpy(foreign.InvestorID, "000003");
    std::strcpy(foreign.UserID, "000003");
    // The stranger names itself as the investor but uses another account's order number. It gets
    // the same 25 as for a number that does not exist, so the answer does not reveal that the
    // order is there.
    EXPECT_EQ(OrderSteps(stranger.Cancel(foreign)),
              (std::vector<std::string>{"OnRspOrderAction 25", "OnErrRtnOrderAction 25"}));
    // The twin session cancels the order the first one sent. The refusals above reach it on its private flow too.
    twin.Barrier();
    EXPECT_EQ(OrderSteps(twin.Cancel(working)), (std::vector<std::string>{"3/1/0", "5/1/0"}));
}

TEST_F(FrontOrderTest, ASessionThatAsksFromTheStartGetsTheDayReplayed) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    front.SetBook("cu2702", 85990, 5, 86000, 5);
    probe.Order("cu2702", kBuy, kOpen, 86000, 2);
    probe.Order("cu2702", kBuy, kOpen, 85000, 1);

    TraderProbe late(front.TradeAddress(), THOST_TERT_RESTART);
    late.user = "000001";
    ASSERT_TRUE(late.WaitConnected());
    ASSERT_EQ(late.Authenticate().errorId, 0);
    // Taken before the login, because the replay is expected as soon as the login is through.
    const std::size_t mark = late.spi.log.Size();
    ASSERT_EQ(late.Login("000001", "123456").errorId, 0);
    late.Barrier();
    // The replay gives the current state of the orders and not their history: the filled one
    // appears once as 0/3/2, without the steps a/0/0 and 3/3/0 that were seen live. The orders
    // come first and the trades after them.
    EXPECT_EQ(OrderSteps(late.spi.log.Since(mark)), (std::vector<std::string>{"0/3/2", "3/3/0", "trade 2"}));
}

} // namespace
