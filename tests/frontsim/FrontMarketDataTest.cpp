/*
 * Checks the market-data side of the front: who may subscribe, in what order answers and quotes
 * arrive, and whether the quotes make sense. An MdProbe logs its callbacks in order of arrival.
 * Tests note the size of the log before they act and look only at what came after that mark, so
 * earlier quotes cannot satisfy a later check. Quotes come after a login and a subscription, and
 * the test moves the market itself with StepQuotes or SetBook.
 */
#include "FrontHarness.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

class FrontMarketDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100"); }

    InProcessFront front;
};

// The quotient is compared with the nearest whole number because a decimal tick need not divide
// evenly in floating point. A price of 86005 with a tick of 10 gives 8600.5 and is off the grid,
// while 86000 gives 8600 and is on it.
bool OnGrid(double price, double tick) {
    const double ticks = price / tick;
    return std::fabs(ticks - std::round(ticks)) < 1e-6;
}

void ExpectSaneQuote(const CThostFtdcDepthMarketDataField& md, double tick) {
    EXPECT_TRUE(OnGrid(md.LastPrice, tick)) << md.InstrumentID << " " << md.LastPrice;
    EXPECT_LE(md.LastPrice, md.UpperLimitPrice);
    EXPECT_GE(md.LastPrice, md.LowerLimitPrice);
    const double bids[] = {md.BidPrice1, md.BidPrice2, md.BidPrice3, md.BidPrice4, md.BidPrice5};
    const double asks[] = {md.AskPrice1, md.AskPrice2, md.AskPrice3, md.AskPrice4, md.AskPrice5};
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        // DBL_MAX marks a level without a price. It has to be skipped, as it would fail the grid
        // and limit checks.
        if (bids[level] != DBL_MAX) {
            EXPECT_TRUE(OnGrid(bids[level], tick));
            EXPECT_GE(bids[level], md.LowerLimitPrice);
        }
        if (asks[level] != DBL_MAX) {
            EXPECT_TRUE(OnGrid(asks[level], tick));
            EXPECT_LE(asks[level], md.UpperLimitPrice);
        }
    }
    // With both sides present the best bid must be strictly below the best ask; equal prices would
    // already have traded.
    if (bids[0] != DBL_MAX && asks[0] != DBL_MAX) {
        EXPECT_LT(bids[0], asks[0]);
    }
}

TEST_F(FrontMarketDataTest, SubscriptionsAreAnsweredCodeByCodeAndQuotesFollow) {
    MdProbe md(front.MdAddress());
    ASSERT_TRUE(md.spi.log.WaitFor(0, "OnFrontConnected"));
    // The client logs in to the market-data front before its user has typed anything.
    CThostFtdcReqUserLoginField login = {};
    ASSERT_EQ(md.api->ReqUserLogin(&login, 2), 0);
    const auto answer = md.spi.log.WaitAnswer(0, "OnRspUserLogin", 2);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].errorId, 0);
    EXPECT_STREQ(answer[0].As<CThostFtdcRspUserLoginField>().TradingDay, "20261216");

    const std::size_t mark = md.spi.log.Size();
    // Writable arrays, because the API takes char** and not pointers to constant text.
    char cu[] = "cu2702";
    char unknown[] = "zz0000";
    char m[] = "m2705";
    char* codes[] = {cu, unknown, m};
    ASSERT_EQ(md.api->SubscribeMarketData(codes, 3), 0);
    // The first quote of m2705 is the last callback expected, so once it is in, the log since the
    // mark holds the whole sequence.
    ASSERT_TRUE(md.spi.log.WaitFor(mark, [](const Callback& c) {
        return c.name == "OnRtnDepthMarketData" &&
               std::strcmp(c.As<CThostFtdcDepthMarketDataField>().InstrumentID, "m2705") == 0;
    }));
    std::vector<std::string> steps;
    for (const Callback& c : md.spi.log.Since(mark)) {
        if (c.name == "OnRspSubMarketData") {
            steps.push_back(std::string(c.As<CThostFtdcSpecificInstrumentField>().InstrumentID) + " " +
                            std::to_string(c.errorId) + (c.isLast ? " last" : ""));
        } else {
            steps.push_back(c.As<CThostFtdcDepthMarketDataField>().InstrumentID);
        }
    }
    // The unknown code is refused with 16 without harming its neighbours. The last flag sits on
    // the final answer only, and the quotes of the two accepted codes follow after all three
    // answers.
    EXPECT_EQ(steps, (std::vector<std::string>{"cu2702 0", "zz0000 16", "m2705 0 last", "cu2702", "m2705"}));

    // Every step of the walk publishes both codes again.
    const std::size_t walk = md.spi.log.Size();
    front.Server().StepQuotes(20);
    // 20 steps times 2 subscribed codes make 40 quotes.
    ASSERT_TRUE(md.spi.log.WaitCount(walk, "OnRtnDepthMarketData", 40));
    for (const Callback& c : md.spi.log.Named(walk, "OnRtnDepthMarketData")) {
        const auto quote = c.As<CThostFtdcDepthMarketDataField>();
        ExpectSaneQuote(quote, std::strcmp(quote.InstrumentID, "cu2702") == 0 ? 10 : 1);
        EXPECT_DOUBLE_EQ(quote.PreSettlementPrice, std::strcmp(quote.InstrumentID, "cu2702") == 0 ? 86000 : 2950);
        EXPECT_GT(quote.Volume, 0);
        EXPECT_GT(quote.Turnover, 0);
        EXPECT_STREQ(quote.TradingDay, "20261216");
    }

    // A side with nothing on it reads DBL_MAX.
    const std::size_t empty = md.spi.log.Size();
    front.SetBook("cu2702", 85990, 3, 0, 0);
    const auto book = md.spi.log.WaitFor(empty, [](const Callback& c) {
        return c.name == "OnRtnDepthMarketData" &&
               std::strcmp(c.As<CThostFtdcDepthMarketDataField>().InstrumentID, "cu2702") == 0;
    });
    ASSERT_TRUE(book.has_value());
    const auto quote = book->As<CThostFtdcDepthMarketDataField>();
    EXPECT_DOUBLE_EQ(quote.BidPrice1, 85990);
    EXPECT_EQ(quote.BidVolume1, 3);
    EXPECT_EQ(quote.AskPrice1, DBL_MAX);
    EXPECT_EQ(quote.AskVolume1, 0);
    // The book was set with one bid level, so the second reads as empty although the first has a
    // price.
    EXPECT_EQ(quote.BidPrice2, DBL_MAX);

    const std::size_t gone = md.spi.log.Size();
    char* one[] = {cu};
    ASSERT_EQ(md.api->UnSubscribeMarketData(one, 1), 0);
    const auto unsubscribed = md.spi.log.WaitAnswer(gone, "OnRspUnSubMarketData");
    ASSERT_EQ(unsubscribed.size(), 1u);
    EXPECT_EQ(unsubscribed[0].errorId, 0);
    // Marked after the answer to the unsubscription, so a cu2702 quote sent before it took effect
    // is not held against the front.
    const std::size_t after = md.spi.log.Size();
    front.Server().StepQuotes(1);
    // The quote of m2705 proves that the step was published. Without it the absence of cu2702
    // would mean nothing.
    ASSERT_TRUE(md.spi.log.WaitFor(after, "OnRtnDepthMarketData"));
    for (const Callback& c : md.spi.log.Named(after, "OnRtnDepthMarketData")) {
        EXPECT_STREQ(c.As<CThostFtdcDepthMarketDataField>().InstrumentID, "m2705");
    }
}

TEST_F(FrontMarketDataTest, SubscribingBeforeLoginIsRefused) {
    MdProbe md(front.MdAddress(1));
    ASSERT_TRUE(md.spi.log.WaitFor(0, "OnFrontConnected"));
    char cu[] = "cu2702";
    char* codes[] = {cu};
    // The call itself returns 0, because the request could be sent. The refusal arrives later, as
    // error 6 in the answer.
    ASSERT_EQ(md.api->SubscribeMarketData(codes, 1), 0);
    const auto answer = md.spi.log.WaitAnswer(0, "OnRspSubMarketData");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].errorId, 6);
}

} // namespace
