#include "CoreSupport.h"
#include "GbkText.h"
#include "MarginCalculator.h"
#include "QuoteGenerator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using frontsim::ContractTable;
using frontsim::InstrumentQuote;
using frontsim::QuoteGenerator;

namespace {

TEST(ContractTableTest, KeepsTheTradeableInstrumentsUnderTheirCtpCodes) {
    const ContractTable& table = Contracts();
    EXPECT_EQ(table.All().size(), 404u);
    for (const char* dropped : {"IF00", "IH00", "cu888", "m9999", "m2703c2850"}) {
        SCOPED_TRACE(dropped);
        EXPECT_EQ(table.Find(dropped), nullptr) << dropped;
    }
    const frontsim::Contract* cu = table.Find("cu2702");
    ASSERT_NE(cu, nullptr);
    EXPECT_EQ(cu->exchangeId, "SHFE");
    EXPECT_DOUBLE_EQ(cu->priceTick, 10);
    EXPECT_EQ(cu->volumeMultiple, 5);
    EXPECT_DOUBLE_EQ(cu->longMarginRatio, 0.09);
    EXPECT_FALSE(cu->commissionByVolume);
    EXPECT_EQ(frontsim::GbkToUtf8(cu->name), "沪铜2702");
    EXPECT_EQ(frontsim::GbkToUtf8(cu->productName), "沪铜");
    EXPECT_TRUE(cu->SplitsTodayPosition());

    const frontsim::Contract* dceOption = table.Find("m2703-C-2850");
    ASSERT_NE(dceOption, nullptr);
    EXPECT_TRUE(dceOption->IsOption());
    EXPECT_EQ(dceOption->underlying, "m2703");
    EXPECT_EQ(dceOption->optionType, 1);
    EXPECT_DOUBLE_EQ(dceOption->strike, 2850);
    EXPECT_DOUBLE_EQ(dceOption->longMarginRatio, 0);
    const frontsim::Contract* czcePut = table.Find("SR703P5400");
    ASSERT_NE(czcePut, nullptr);
    EXPECT_EQ(czcePut->productId, "SRP");
    EXPECT_FALSE(czcePut->SplitsTodayPosition());
    for (const frontsim::Contract& c : table.All()) {
        EXPECT_LE(c.name.size(), 20u) << c.instrumentId;
        EXPECT_TRUE(QuoteGenerator::OnTickGrid(c, c.preSettlement)) << c.instrumentId;
    }
}

TEST(ContractTableTest, RefusesRowsItCannotRead) {
    const std::string row = "113,1,SHFE,cu,,,沪铜,10,0,5,0.09,0.09,0.07,0.00005,0.00005,0.0001,0,";
    const std::string products = "header\n" + row + "500,1\n";
    const std::string contract = "113,1,SHFE,cu,cu2702,cu2702,沪铜2702,HT2702,1,1,1,,,,86000,86080,210000,"
                                 "20260224,20270215\n";
    ContractTable table;
    std::string error;
    EXPECT_TRUE(table.Parse(products, "header\n" + contract, error)) << error;
    EXPECT_FALSE(table.Parse(products, "header\n113,1,SHFE\n", error));
    EXPECT_NE(error.find("line 2: expected 19 cells"), std::string::npos) << error;
    EXPECT_FALSE(table.Parse(products, "header\n" + contract + contract, error));
    EXPECT_NE(error.find("duplicated"), std::string::npos) << error;
    EXPECT_FALSE(table.Parse("header\n", "header\n" + contract, error));
    EXPECT_NE(error.find("has no product row"), std::string::npos) << error;
    // Order size limits that no order could meet.
    for (const char* limits : {"0,1", "500,0", "5,10"}) {
        SCOPED_TRACE(limits);
        EXPECT_FALSE(table.Parse("header\n" + row + limits + "\n", "header\n" + contract, error));
        EXPECT_NE(error.find("order size limits"), std::string::npos) << error;
    }
}

TEST(QuoteGeneratorTest, TheWalkStaysOnTheGridWithinTheLimits) {
    QuoteGenerator quotes(Contracts(), 20261216);
    for (int step = 0; step < 300; ++step) {
        quotes.Step();
    }
    for (const InstrumentQuote& q : quotes.All()) {
        const auto md = quotes.Snapshot(q, "20261216");
        const double tick = q.contract->priceTick;
        EXPECT_TRUE(QuoteGenerator::OnTickGrid(*q.contract, md.LastPrice)) << md.InstrumentID;
        EXPECT_GE(md.LastPrice, md.LowerLimitPrice) << md.InstrumentID;
        EXPECT_LE(md.LastPrice, md.UpperLimitPrice) << md.InstrumentID;
        EXPECT_GE(md.LowerLimitPrice, tick) << md.InstrumentID;
        const double bids[] = {md.BidPrice1, md.BidPrice2, md.BidPrice3, md.BidPrice4, md.BidPrice5};
        const double asks[] = {md.AskPrice1, md.AskPrice2, md.AskPrice3, md.AskPrice4, md.AskPrice5};
        for (int level = 1; level < 5; ++level) {
            SCOPED_TRACE(::testing::Message() << "level " << level);
            if (bids[level] != DBL_MAX) {
                EXPECT_NEAR(bids[level - 1] - bids[level], tick, 1e-6) << md.InstrumentID;
            }
            if (asks[level] != DBL_MAX) {
                EXPECT_NEAR(asks[level] - asks[level - 1], tick, 1e-6) << md.InstrumentID;
            }
        }
        if (md.BidPrice1 != DBL_MAX && md.AskPrice1 != DBL_MAX) {
            EXPECT_NEAR(md.AskPrice1 - md.BidPrice1, tick, 1e-6) << md.InstrumentID;
        }
        EXPECT_EQ(md.ClosePrice, DBL_MAX);
    }
}

TEST(QuoteGeneratorTest, TheSeedDecidesTheWalk) {
    QuoteGenerator a(Contracts(), 7);
    QuoteGenerator b(Contracts(), 7);
    QuoteGenerator c(Contracts(), 8);
    bool differs = false;
    for (int step = 0; step < 50; ++step) {
        a.Step();
        b.Step();
        c.Step();
    }
    for (std::size_t i = 0; i < a.All().size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        EXPECT_EQ(a.All()[i].lastTicks, b.All()[i].lastTicks);
        differs = differs || a.All()[i].lastTicks != c.All()[i].lastTicks;
    }
    EXPECT_TRUE(differs);
}

struct LimitCase {
    const char* instrument;
    double upper;
    double lower;
};

TEST(QuoteGeneratorTest, LimitsFollowThePreSettlementAndForOptionsTheUnderlying) {
    const LimitCase cases[] = {
        {"cu2702", 92020, 79980},         // 86000 ± 7 %, inside the grid of 10
        {"m2705", 3127, 2773},            // 2950 ± 6 %
        {"cu2702C86000", 1745 + 6020, 1}, // ± 7 % of the underlying's 86000, never below one tick
    };
    QuoteGenerator quotes(Contracts(), 1);
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "instrument " << c.instrument << " upper " << c.upper << " lower " << c.lower);
        const InstrumentQuote* q = quotes.Find(c.instrument);
        ASSERT_NE(q, nullptr) << c.instrument;
        EXPECT_DOUBLE_EQ(q->Upper(), c.upper) << c.instrument;
        EXPECT_DOUBLE_EQ(q->Lower(), c.lower) << c.instrument;
    }
    const InstrumentQuote* option = quotes.Find("m2703-C-2850");
    const InstrumentQuote* underlying = quotes.Find("m2703");
    ASSERT_TRUE(option && underlying);
    EXPECT_DOUBLE_EQ(option->Upper(), std::floor((133 + underlying->preSettlement * 0.06) / 0.5 + 1e-9) * 0.5);
    EXPECT_DOUBLE_EQ(option->Lower(), 0.5);
}

TEST(QuoteGeneratorTest, TakingFromTheBookEmptiesLevelsInOrder) {
    QuoteGenerator quotes(Contracts(), 1);
    InstrumentQuote& q = *quotes.Find("cu2702");
    q.asks = {frontsim::BookLevel{8600, 2}, {8601, 3}, {8602, 4}, {}, {}};
    const auto fills = quotes.Take(q, true, 8601, 10);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].ticks, 8600);
    EXPECT_EQ(fills[0].volume, 2);
    EXPECT_EQ(fills[1].ticks, 8601);
    EXPECT_EQ(fills[1].volume, 3);
    EXPECT_EQ(q.asks[0].ticks, 8602);
    EXPECT_EQ(q.asks[0].volume, 4);
    EXPECT_EQ(q.asks[1].volume, 0);
    EXPECT_TRUE(quotes.Take(q, true, 8601, 1).empty());
    EXPECT_TRUE(quotes.Take(q, false, 1, 1).size() <= 1u);
}

struct MarginCase {
    const char* instrument;
    bool isLong;
    double price;
    double margin;
};

TEST(MarginCalculatorTest, FuturesByRatioShortOptionsByTheExchangeFormula) {
    const MarginCase cases[] = {
        {"cu2702", true, 86000, 86000.0 * 5 * 0.09},
        {"m2705", false, 2950, 2950.0 * 10 * 0.07},
        {"cu2702C86000", true, 1745, 0},
        // At the money: premium plus the underlying's whole margin.
        {"cu2702C86000", false, 1745, 1745.0 * 5 + 86000 * 5 * 0.09},
        // 4000 out of the money: the margin less half of that, above half the margin.
        {"cu2702C90000", false, 456, 456.0 * 5 + 86000 * 5 * 0.09 - 0.5 * 4000 * 5},
        {"cu2702P82000", false, 402, 402.0 * 5 + 86000 * 5 * 0.09 - 0.5 * 4000 * 5},
    };
    QuoteGenerator quotes(Contracts(), 1);
    const frontsim::MarginCalculator margins(quotes);
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "instrument " << c.instrument << " isLong " << c.isLong << " price "
                                          << c.price << " margin " << c.margin);
        const frontsim::Contract* contract = Contracts().Find(c.instrument);
        ASSERT_NE(contract, nullptr) << c.instrument;
        EXPECT_NEAR(margins.PerLot(*contract, c.isLong, c.price), c.margin, 1e-6) << c.instrument;
    }
    // Deep out of the money the margin is half the underlying's at least.
    const auto cost = margins.OptionTradeCost(*Contracts().Find("cu2702P82000"), 402, 100000);
    EXPECT_DOUBLE_EQ(cost.MiniMargin, 0.5 * 100000 * 5 * 0.09);
    EXPECT_DOUBLE_EQ(cost.FixedMargin, cost.MiniMargin);
    EXPECT_DOUBLE_EQ(cost.Royalty, 402.0 * 5);
}

} // namespace
