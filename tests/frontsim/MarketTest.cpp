/*
 * Parses a small contract table from two CSV texts and checks the table, the quotes generated from
 * it and the margins computed on those quotes. Market() holds the parsed table for the whole run
 * and Listed() looks up rows in it; the quote tests each build their own generators on it, so
 * stepping or emptying a book in one does not affect another. The margin calculator in turn reads
 * its underlying prices from a generator. Expected figures are worked out from the CSV rows, so
 * editing a row can break tests far from it.
 */
#include "CoreSupport.h"
#include "GbkText.h"
#include "MarginCalculator.h"
#include "QuoteGenerator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using frontsim::ContractTable;
using frontsim::InstrumentQuote;
using frontsim::QuoteGenerator;

namespace {

// Products that differ where the reader must keep them apart: long and short margin, the three commissions, by
// turnover and by lot, the order size limits, and the same submarket number in two markets.
const char kProducts[] = "header\n"
                         "113,1,SHFE,cu,,,沪铜,10,0,5,0.09,0.1,0.07,0.00005,0.00006,0.0001,0,500,2\n"
                         "113,2,SHFE,al,,,沪铝,5,0,5,0.08,0.08,0.07,3,3,0,1,500,1\n"
                         "114,1,DCE,m,,,豆粕,1,0,10,0.07,0.07,0.06,1.5,1.5,1.5,1,1000,1\n"
                         "115,1,CZCE,SR,,,白糖,1,0,10,0.07,0.07,0.06,3,3,0,1,1000,1\n"
                         "140,1,DCE,m_o,m_o,m_o,豆粕期权,0.5,1,10,0,0.07,0.06,1,1,1,1,1000,1\n"
                         "141,1,CZCE,SRC,SRC,SRP,白糖期权,0.5,1,10,0,0.07,0.06,1.5,1.5,0,1,1000,1\n"
                         "151,1,SHFE,cu_o,cu_o,cu_o,沪铜期权,1,0,5,0,0.09,0.07,5,5,0,1,100,1\n"
                         "220,1,CFFEX,IF,,,沪深300股指,0.2,1,300,0.12,0.12,0.1,0.000023,0.000023,0.00023,0,20,1\n";

// Contracts whose settlement, close and open interest differ, a DCE option whose CTP code is not its dictionary
// code, a CZCE put with its own product id, calls and a put around the underlying, and at the end the rows a
// real dictionary also carries and a front does not list: a CFFEX continuous contract, an index, a main and a
// second-main continuous contract.
const char kContracts[] =
    "header\n"
    "113,1,SHFE,cu,cu2702,cu2702,沪铜2702,HT2702,1,1,1,,,,86000,86080,210000,20260224,20270215\n"
    "113,2,SHFE,al,al2702,al2702,沪铝2702,HL2702,1,1,1,,,,20500,20495,150000,20260224,20270215\n"
    "114,1,DCE,m,m2703,m2703,豆粕2703,DP2703,1,2,1,,,,2950,2948,800000,20260316,20270315\n"
    "115,1,CZCE,SR,SR703,SR703,白糖703,BT703,1,0,1,,,,5622,5627,12720,20260313,20270312\n"
    "140,1,DCE,m_o,m2703-C-2850,m2703c2850,豆粕2703购2850,DP2703G2850,1,0,2,m2703,1,2850,133,131.5,17481,20260924,"
    "20270223\n"
    "141,1,CZCE,SRP,SR703P5400,SR703P5400,白糖703沽5400,BT703G5400,1,0,2,SR703,2,5400,35.5,36,3122,20260907,"
    "20270204\n"
    "151,1,SHFE,cu_o,cu2702C86000,cu2702C86000,沪铜2702购86000,HT2702G86000,1,0,2,cu2702,1,86000,1745,1744,5399,"
    "20260824,20270122\n"
    "151,1,SHFE,cu_o,cu2702C90000,cu2702C90000,沪铜2702购90000,HT2702G90000,1,0,2,cu2702,1,90000,456,458,1944,"
    "20260824,20270122\n"
    "151,1,SHFE,cu_o,cu2702P82000,cu2702P82000,沪铜2702沽82000,HT2702G82000,1,0,2,cu2702,2,82000,402,405,1845,"
    "20260824,20270122\n"
    "220,1,CFFEX,IF,IF2701,IF2701,沪深300股指2701,HS300GZ2701,1,1,1,,,,4650,4650.6,250000,20260416,20270115\n"
    "220,1,CFFEX,IF,IF00,IF00,沪深300连续,HS300LX,1,0,1,,,,4650,4650,0,20260116,20270115\n"
    "113,1,SHFE,cu,cu888,cu888,沪铜指数,HTZS,2,0,1,,,,86000,86000,0,20260224,20270215\n"
    "114,1,DCE,m,m9999,m9999,豆粕主连,DPZL,1,3,1,,,,2950,2950,0,20260520,20270519\n"
    "114,1,DCE,m,m8888,m8888,豆粕次主连,DPCZL,1,4,1,,,,2950,2950,0,20260520,20270519\n";

const ContractTable& Market() {
    // Parsed on the first call and kept until the program ends, so references to its contracts
    // stay valid across tests.
    static const ContractTable table = [] {
        ContractTable contracts;
        std::string error;
        // A fatal assertion needs a function returning void and this lambda returns the table,
        // hence the non-fatal failure. It is reported in whichever test calls first.
        if (!contracts.Parse(kProducts, kContracts, error)) {
            ADD_FAILURE() << error;
        }
        return contracts;
    }();
    return table;
}

const frontsim::Contract& Listed(const char* instrumentId) {
    const frontsim::Contract* contract = Market().Find(instrumentId);
    if (contract == nullptr) {
        ADD_FAILURE() << instrumentId << " is not in the table";
        // Static, so that the returned reference outlives the call. An unknown id then shows up as
        // failed comparisons on an empty contract instead of a null dereference.
        static const frontsim::Contract none;
        return none;
    }
    return *contract;
}

TEST(ContractTableTest, ListsTheTradeableRowsInFileOrderUnderTheirCtpCodes) {
    std::vector<std::string> listed;
    for (const frontsim::Contract& c : Market().All()) {
        // Comparing whole lists checks the order as well as the selection: 14 rows go in, the last
        // four are dropped and ten remain.
        listed.push_back(c.instrumentId);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"cu2702", "al2702", "m2703", "SR703", "m2703-C-2850", "SR703P5400",
                                                "cu2702C86000", "cu2702C90000", "cu2702P82000", "IF2701"}));
    // The dictionary's code of the DCE option, another case, a dropped row: the front knows none of them.
    for (const char* unknown : {"m2703c2850", "CU2702", "cu888", "cu270"}) {
        // cu270 is a mere prefix of cu2702, so this also requires Find to match the whole code.
        EXPECT_EQ(Market().Find(unknown), nullptr) << unknown;
    }
}

TEST(ContractTableTest, AContractKeepsItsOwnFiguresAndTakesTheRestFromItsProductRow) {
    const frontsim::Contract& cu = Listed("cu2702");
    EXPECT_EQ(cu.exchangeId, "SHFE");
    EXPECT_EQ(cu.productId, "cu");
    // The table keeps names in GBK, as the CTP records need them, although the CSV texts here are
    // UTF-8.
    EXPECT_EQ(frontsim::GbkToUtf8(cu.name), "沪铜2702");
    EXPECT_EQ(frontsim::GbkToUtf8(cu.productName), "沪铜");
    EXPECT_EQ(cu.productClass, 1);
    EXPECT_DOUBLE_EQ(cu.priceTick, 10);
    EXPECT_EQ(cu.decimals, 0);
    EXPECT_EQ(cu.volumeMultiple, 5);
    // The two ratios differ in the row, 0.09 and 0.1, so swapped columns would be noticed. The
    // three commissions below differ for the same reason.
    EXPECT_DOUBLE_EQ(cu.longMarginRatio, 0.09);
    EXPECT_DOUBLE_EQ(cu.shortMarginRatio, 0.1);
    EXPECT_DOUBLE_EQ(cu.limitRatio, 0.07);
    EXPECT_DOUBLE_EQ(cu.openCommission, 0.00005);
    EXPECT_DOUBLE_EQ(cu.closeCommission, 0.00006);
    EXPECT_DOUBLE_EQ(cu.closeTodayCommission, 0.0001);
    // For cu the commissions are shares of the turnover: one lot at 86000 costs 86000 × 5 ×
    // 0.00005 = 21.5 to open. For al, below, the flag is set and the 3 is an amount per lot.
    EXPECT_FALSE(cu.commissionByVolume);
    // The product row gives the maximum before the minimum: its cells 500,2 mean at most 500 lots
    // and at least 2.
    EXPECT_EQ(cu.maxLimitOrderVolume, 500);
    EXPECT_EQ(cu.minLimitOrderVolume, 2);
    EXPECT_DOUBLE_EQ(cu.preSettlement, 86000);
    EXPECT_DOUBLE_EQ(cu.preClose, 86080);
    EXPECT_DOUBLE_EQ(cu.preOpenInterest, 210000);
    EXPECT_EQ(cu.openDate, "20260224");
    EXPECT_EQ(cu.expireDate, "20270215");
    EXPECT_FALSE(cu.IsOption());

    // Another product of the same market, and the same submarket number in another market.
    const frontsim::Contract& al = Listed("al2702");
    // A product row is found by market and submarket together. By market 113 alone al2702 could
    // get the tick of cu, 10 instead of 5; by submarket 1 alone m2703 could get its multiplier, 5
    // instead of 10.
    EXPECT_DOUBLE_EQ(al.priceTick, 5);
    EXPECT_TRUE(al.commissionByVolume);
    EXPECT_EQ(frontsim::GbkToUtf8(al.productName), "沪铝");
    const frontsim::Contract& m = Listed("m2703");
    EXPECT_EQ(m.exchangeId, "DCE");
    EXPECT_EQ(m.volumeMultiple, 10);
    EXPECT_EQ(m.maxLimitOrderVolume, 1000);

    const frontsim::Contract& call = Listed("m2703-C-2850");
    EXPECT_TRUE(call.IsOption());
    EXPECT_EQ(call.underlying, "m2703");
    EXPECT_EQ(call.optionType, 1);
    EXPECT_DOUBLE_EQ(call.strike, 2850);
    EXPECT_DOUBLE_EQ(call.priceTick, 0.5);
    EXPECT_EQ(call.decimals, 1);
    // The buyer of an option pays the premium and posts no margin, so the long ratio is 0.
    EXPECT_DOUBLE_EQ(call.longMarginRatio, 0);
    EXPECT_DOUBLE_EQ(call.shortMarginRatio, 0.07);
    const frontsim::Contract& put = Listed("SR703P5400");
    // The product row opens with SRC, the code of the calls, while the put's own row says SRP. The
    // put must keep its own.
    EXPECT_EQ(put.productId, "SRP");
    EXPECT_EQ(put.optionType, 2);
}

TEST(ContractTableTest, OnlyShfeAndIneKeepTodaysPositionsApartAndRefuseMarketOrders) {
    for (const char* id : {"cu2702", "cu2702C86000", "m2703", "SR703", "IF2701"}) {
        const frontsim::Contract& c = Listed(id);
        // Both properties depend on the exchange and are opposite to each other: cu2702 splits its
        // positions and takes no market orders, m2703 the other way round.
        const bool splits = c.exchangeId == "SHFE" || c.exchangeId == "INE";
        EXPECT_EQ(c.SplitsTodayPosition(), splits) << id;
        EXPECT_EQ(c.TakesMarketOrders(), !splits) << id;
    }
}

// The shipped files load, and each name fits the record's 20 bytes and each settlement lies on its tick grid.
TEST(ContractTableTest, TheShippedTableLoads) {
    ContractTable shipped;
    std::string error;
    ASSERT_TRUE(shipped.Load(CoreDataDir(), error)) << error;
    // On an empty table the loop below would pass without checking anything.
    EXPECT_FALSE(shipped.All().empty());
    for (const frontsim::Contract& c : shipped.All()) {
        // The size counts GBK bytes, two for a Chinese character: 沪铜2702 takes 8.
        EXPECT_LE(c.name.size(), 20u) << c.instrumentId;
        EXPECT_TRUE(QuoteGenerator::OnTickGrid(c, c.preSettlement)) << c.instrumentId;
    }
}

TEST(ContractTableTest, RefusesRowsItCannotRead) {
    // The row stops before its last two cells, the order size limits, so that each case can add
    // its own.
    const std::string row = "113,1,SHFE,cu,,,沪铜,10,0,5,0.09,0.09,0.07,0.00005,0.00005,0.0001,0,";
    const std::string products = "header\n" + row + "500,1\n";
    const std::string contract = "113,1,SHFE,cu,cu2702,cu2702,沪铜2702,HT2702,1,1,1,,,,86000,86080,210000,"
                                 "20260224,20270215\n";
    ContractTable table;
    std::string error;
    // The unchanged input has to parse first; otherwise the refusals below could come from a
    // mistake in the sample rows.
    EXPECT_TRUE(table.Parse(products, "header\n" + contract, error)) << error;
    EXPECT_FALSE(table.Parse(products, "header\n113,1,SHFE\n", error));
    EXPECT_NE(error.find("line 2: expected 19 cells"), std::string::npos) << error;
    // A repeated contract is an error; the second row does not quietly replace the first.
    EXPECT_FALSE(table.Parse(products, "header\n" + contract + contract, error));
    EXPECT_NE(error.find("duplicated"), std::string::npos) << error;
    EXPECT_FALSE(table.Parse("header\n", "header\n" + contract, error));
    EXPECT_NE(error.find("has no product row"), std::string::npos) << error;
    // Order size limits that no order could meet.
    for (const char* limits : {"0,1", "500,0", "5,10"}) {
        SCOPED_TRACE(limits);
        // The cells are maximum, then minimum: a maximum of 0, a minimum of 0, and a maximum of 5
        // below a minimum of 10.
        EXPECT_FALSE(table.Parse("header\n" + row + limits + "\n", "header\n" + contract, error));
        EXPECT_NE(error.find("order size limits"), std::string::npos) << error;
    }
}

TEST(QuoteGeneratorTest, TheWalkStaysOnTheGridWithinTheLimits) {
    QuoteGenerator quotes(Market(), 20261216);
    for (int step = 0; step < 300; ++step) {
        quotes.Step();
    }
    for (const InstrumentQuote& q : quotes.All()) {
        // The generator counts prices in whole ticks; the snapshot turns them into the prices of a
        // CTP record, which is what clients see.
        const auto md = quotes.Snapshot(q, "20261216");
        const double tick = q.contract->priceTick;
        EXPECT_TRUE(QuoteGenerator::OnTickGrid(*q.contract, md.LastPrice)) << md.InstrumentID;
        EXPECT_GE(md.LastPrice, md.LowerLimitPrice) << md.InstrumentID;
        EXPECT_LE(md.LastPrice, md.UpperLimitPrice) << md.InstrumentID;
        // This matters for cheap options, whose range comes from the underlying: 1745 − 6,020
        // would put the lower limit of cu2702C86000 below zero.
        EXPECT_GE(md.LowerLimitPrice, tick) << md.InstrumentID;
        const double bids[] = {md.BidPrice1, md.BidPrice2, md.BidPrice3, md.BidPrice4, md.BidPrice5};
        const double asks[] = {md.AskPrice1, md.AskPrice2, md.AskPrice3, md.AskPrice4, md.AskPrice5};
        for (int level = 1; level < 5; ++level) {
            SCOPED_TRACE(::testing::Message() << "level " << level);
            // DBL_MAX is CTP's mark for a price that is not there. Only the deeper level is tested
            // for it, so a gap, a missing level with a filled one behind it, gives a huge
            // difference and fails.
            if (bids[level] != DBL_MAX) {
                EXPECT_NEAR(bids[level - 1] - bids[level], tick, 1e-6) << md.InstrumentID;
            }
            if (asks[level] != DBL_MAX) {
                EXPECT_NEAR(asks[level] - asks[level - 1], tick, 1e-6) << md.InstrumentID;
            }
        }
        // One side of the book may be empty, and then there is no spread to check.
        if (md.BidPrice1 != DBL_MAX && md.AskPrice1 != DBL_MAX) {
            EXPECT_NEAR(md.AskPrice1 - md.BidPrice1, tick, 1e-6) << md.InstrumentID;
        }
        // There is no closing price while the day is still trading, so the field must hold the
        // mark for no value and not 0.
        EXPECT_EQ(md.ClosePrice, DBL_MAX);
    }
}

TEST(QuoteGeneratorTest, TheSeedDecidesTheWalk) {
    QuoteGenerator a(Market(), 7);
    QuoteGenerator b(Market(), 7);
    QuoteGenerator c(Market(), 8);
    bool differs = false;
    for (int step = 0; step < 50; ++step) {
        a.Step();
        b.Step();
        c.Step();
    }
    for (std::size_t i = 0; i < a.All().size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        // Ticks are integers, so the equality is exact and needs no tolerance.
        EXPECT_EQ(a.All()[i].lastTicks, b.All()[i].lastTicks);
        // One differing instrument is enough, because single prices may well end on the same tick
        // under two seeds.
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
        {"cu2702", 92020, 79980}, // 86000 ± 7 %, on the grid of 10
        {"SR703", 5959, 5285},    // 5622 ± 6 % is 337.32: inward to the grid of 1
        {"IF2701", 5115, 4185},   // 4650 ± 10 % on the grid of 0.2
        // ± 7 % of the underlying's 86000, never below one tick.
        {"cu2702C86000", 1745 + 6020, 1},
        {"m2703-C-2850", 133 + 177, 0.5}, // ± 6 % of the underlying's 2950
        {"SR703P5400", 372.5, 0.5},       // 35.5 + 337.32 inward to the grid of 0.5
    };
    QuoteGenerator quotes(Market(), 1);
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "instrument " << c.instrument << " upper " << c.upper << " lower " << c.lower);
        const InstrumentQuote* q = quotes.Find(c.instrument);
        ASSERT_NE(q, nullptr) << c.instrument;
        // Rounding inward means down for the upper limit and up for the lower: SR703 has 5622 +
        // 337.32 = 5,959.32, so 5959, and 5622 − 337.32 = 5,284.68, so 5285. For SR703P5400 the
        // lower value would be negative and one tick, 0.5, takes its place.
        EXPECT_DOUBLE_EQ(q->Upper(), c.upper) << c.instrument;
        EXPECT_DOUBLE_EQ(q->Lower(), c.lower) << c.instrument;
    }
}

TEST(QuoteGeneratorTest, TakingFromTheBookEmptiesLevelsInOrder) {
    QuoteGenerator quotes(Market(), 1);
    InstrumentQuote& q = *quotes.Find("cu2702");
    // Replaces the generated asks with a known book: 2 lots at 8600 ticks, which is a price of
    // 86000, then 3 and 4 lots, and two empty levels.
    q.asks = {frontsim::BookLevel{8600, 2}, {8601, 3}, {8602, 4}, {}, {}};
    // Buys up to 10 lots at 8601 ticks or better. The first two levels give 2 + 3 = 5; the third
    // lies above the limit, so the other five stay unfilled.
    const auto fills = quotes.Take(q, true, 8601, 10);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].ticks, 8600);
    EXPECT_EQ(fills[0].volume, 2);
    EXPECT_EQ(fills[1].ticks, 8601);
    EXPECT_EQ(fills[1].volume, 3);
    // Emptied levels are removed and the rest move up, so the best ask is again at index 0 and the
    // freed level behind it has volume 0.
    EXPECT_EQ(q.asks[0].ticks, 8602);
    EXPECT_EQ(q.asks[0].volume, 4);
    EXPECT_EQ(q.asks[1].volume, 0);
    EXPECT_TRUE(quotes.Take(q, true, 8601, 1).empty());
    // The bids are still the generated ones, so the test does not count on a fill; one lot can be
    // filled at one level at most.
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
        {"cu2702", false, 86000, 86000.0 * 5 * 0.1},
        {"m2703", false, 2950, 2950.0 * 10 * 0.07},
        {"cu2702C86000", true, 1745, 0},
        // At the money: premium plus the underlying's whole margin at the options' ratio.
        {"cu2702C86000", false, 1745, 1745.0 * 5 + 86000 * 5 * 0.09},
        // 4000 out of the money: the margin less half of that, above half the margin.
        {"cu2702C90000", false, 456, 456.0 * 5 + 86000 * 5 * 0.09 - 0.5 * 4000 * 5},
        {"cu2702P82000", false, 402, 402.0 * 5 + 86000 * 5 * 0.09 - 0.5 * 4000 * 5},
    };
    QuoteGenerator quotes(Market(), 1);
    const frontsim::MarginCalculator margins(quotes);
    for (const MarginCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "instrument " << c.instrument << " isLong " << c.isLong << " price "
                                          << c.price << " margin " << c.margin);
        const frontsim::Contract* contract = Market().Find(c.instrument);
        ASSERT_NE(contract, nullptr) << c.instrument;
        // Worked out for one lot, the short call at 86000 needs 8,725 + 38,700 = 47,425, the one
        // at 90000 2,280 + 38,700 − 10,000 = 30,980. The ratio of 0.09 comes from the option's
        // product row; the short ratio of cu itself is 0.1.
        EXPECT_NEAR(margins.PerLot(*contract, c.isLong, c.price), c.margin, 1e-6) << c.instrument;
    }
    // Deep out of the money the margin is half the underlying's at least.
    const auto cost = margins.OptionTradeCost(*Market().Find("cu2702P82000"), 402, 100000);
    // At 100000 the put struck at 82000 is 18,000 out of the money. The whole margin is 45,000 and
    // half of the distance is 18,000 × 5 × 0.5 = 45,000 as well, which leaves nothing, so the
    // minimum of 22,500 applies.
    EXPECT_DOUBLE_EQ(cost.MiniMargin, 0.5 * 100000 * 5 * 0.09);
    EXPECT_DOUBLE_EQ(cost.FixedMargin, cost.MiniMargin);
    // The premium, 2,010, is reported on its own and is not part of the fixed margin, unlike in
    // PerLot, which adds the two.
    EXPECT_DOUBLE_EQ(cost.Royalty, 402.0 * 5);
}

} // namespace
