/*
 * Checks how the trade data manager turns raw CTP position records into the position list, and the
 * profits and closable volumes it derives from them. StorePositions gathers records until the one
 * flagged as last; they are then merged by instrument, side, hedge flag and broker and read back
 * through GetPositionList. Quotes come in separately and are used when an answer is completed or
 * RefreshPositionProfits is called, so the order of Quote and Answer matters in a test. The
 * dictionary loaded in SetUp supplies the multipliers and decimals behind the expected amounts.
 */
#include "PositionRecord.h"
#include "QuoteRecord.h"
#include "SessionTesting.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using FUTURES::MoxCCHZCXRes_FT30014;

// One raw record in short form. Direction '2' is long and '3' short; date '1' is today and '2'
// history. The costs are amounts for the whole volume, not prices: 2 lots of rb2705 at a cost of
// 910 with multiplier 10 were opened at 45.5.
struct PositionRow {
    const char* instrument;
    const char* exchange;
    char direction;
    char date;
    int position;
    double openCost;
    double positionCost;
    char hedge = '1';
};

CThostFtdcInvestorPositionField MakePosition(const PositionRow& row) {
    return PositionRecord()
        .Account("9999", "10001")
        .Instrument(row.instrument, row.exchange)
        .Side(row.direction)
        .Date(row.date)
        .Volume(row.position)
        .Costs(row.openCost, row.positionCost)
        .Hedge(row.hedge);
}

class PositionsTest : public ::testing::Test {
protected:
    // zz2705 has no entry here; the tests use it as the contract outside the dictionary.
    void SetUp() override {
        LoadDictionary(m_manager, {MakeStock(113, 7, "rb2705", L"螺纹2705"), MakeStock(113, 8, "hc2705", L"热卷2705"),
                                   MakeStock(114, 1, "m2705", L"豆粕2705"), MakeStock(114, 6, "i2705", L"铁矿2705"),
                                   MakeStock(142, 1, "sc2705", L"原油2705"),
                                   MakeStock(221, 1, "IO2703-C-4000", L"沪深300购4000")});
    }

    // Stores the records as one answer, with the last flag on the final one. An empty list would
    // store nothing and complete nothing, so an answer without records needs
    // StorePositions(nullptr, true) instead.
    void Answer(const std::vector<CThostFtdcInvestorPositionField>& records) {
        for (size_t i = 0; i < records.size(); ++i) {
            m_manager.StorePositions(&records[i], i + 1 == records.size());
        }
    }

    // Stores a quote with a last price. Positions already in the list keep their old profits until
    // RefreshPositionProfits runs.
    void Quote(const char* instrument, double lastPrice) {
        const CThostFtdcDepthMarketDataField quote = QuoteRecord(instrument, lastPrice);
        m_manager.StoreDepthMarketData(&quote);
    }

    std::vector<MoxCCHZCXRes_FT30014> Positions() const {
        std::vector<MoxCCHZCXRes_FT30014> positions;
        return m_manager.GetPositionList(positions);
    }

    ManagerProbe m_manager;
};

// The volumes expected for the one holding that the test builds; those of the side not held are 0.
struct ClosableCase {
    const char* name;
    const char* exchange;
    char direction;
    int longTodayClosable, longTodayFrozen, longYdClosable, longYdFrozen;
    int shortTodayClosable, shortTodayFrozen, shortYdClosable, shortYdFrozen;
};

class ClosableVolumeTest : public PositionsTest, public ::testing::WithParamInterface<ClosableCase> {};

// A holding of 3 today (one frozen by a working close) and 5 from yesterday.
TEST_P(ClosableVolumeTest, TodayAndHistoryRecordsBecomeOnePosition) {
    const ClosableCase& c = GetParam();
    // Picks a dictionary contract of the case's exchange. Only DCE and INE are told apart, so
    // another exchange would get rb2705.
    const std::string code = std::string(c.exchange) == "DCE"   ? "m2705"
                             : std::string(c.exchange) == "INE" ? "sc2705"
                                                                : "rb2705";
    // A long is closed by selling, so its frozen lot is counted in ShortFrozen, and that of a
    // short in LongFrozen.
    CThostFtdcInvestorPositionField today = MakePosition({code.c_str(), c.exchange, c.direction, '1', 3, 9000, 9000});
    (c.direction == '2' ? today.ShortFrozen : today.LongFrozen) = 1;
    const CThostFtdcInvestorPositionField history =
        MakePosition({code.c_str(), c.exchange, c.direction, '2', 5, 15000, 15000});
    Answer({today, history});
    const std::vector<MoxCCHZCXRes_FT30014> positions = Positions();
    ASSERT_EQ(positions.size(), 1u);
    const MoxCCHZCXRes_FT30014& p = positions[0];
    // The volumes and costs are sums, 3 + 5 lots and 9000 + 15000, while the date and the row key
    // are those of the first record.
    EXPECT_EQ(p.Position, 8);
    EXPECT_EQ(p.PositionDate, '1');
    EXPECT_EQ(p.RowKey, 1000);
    EXPECT_EQ(p.OpenCost, 24000);
    EXPECT_EQ(p.LongTodayClosable, c.longTodayClosable);
    EXPECT_EQ(p.LongTodayFrozen, c.longTodayFrozen);
    EXPECT_EQ(p.LongYdClosable, c.longYdClosable);
    EXPECT_EQ(p.LongYdFrozen, c.longYdFrozen);
    EXPECT_EQ(p.ShortTodayClosable, c.shortTodayClosable);
    EXPECT_EQ(p.ShortTodayFrozen, c.shortTodayFrozen);
    EXPECT_EQ(p.ShortYdClosable, c.shortYdClosable);
    EXPECT_EQ(p.ShortYdFrozen, c.shortYdFrozen);
}

// SHFE and INE keep today's lots apart from yesterday's: 3 less 1 frozen gives 2 for today, and 5
// for yesterday. DCE makes no such difference, so everything lands in the today fields: 3 - 1 + 5
// = 7.
INSTANTIATE_TEST_SUITE_P(Exchanges, ClosableVolumeTest,
                         ::testing::Values(ClosableCase{"ShfeLong", "SHFE", '2', 2, 1, 5, 0, 0, 0, 0, 0},
                                           ClosableCase{"IneLong", "INE", '2', 2, 1, 5, 0, 0, 0, 0, 0},
                                           ClosableCase{"ShfeShort", "SHFE", '3', 0, 0, 0, 0, 2, 1, 5, 0},
                                           ClosableCase{"DceLong", "DCE", '2', 7, 1, 0, 0, 0, 0, 0, 0},
                                           ClosableCase{"DceShort", "DCE", '3', 0, 0, 0, 0, 7, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The short of 2 has both lots frozen by closes, which leaves 0. The long of 4 loses one lot to
// StrikeFrozen and one to AbandonFrozen, which leaves 2; counting its LongFrozen of 3 as well
// would take it below zero.
TEST_F(PositionsTest, FrozenVolumesCountAgainstTheClosableOnes) {
    CThostFtdcInvestorPositionField shortPosition = MakePosition({"m2705", "DCE", '3', '1', 2, 6000, 6000});
    shortPosition.LongFrozen = 2;
    CThostFtdcInvestorPositionField longPosition = MakePosition({"i2705", "DCE", '2', '1', 4, 3000, 3000});
    longPosition.StrikeFrozen = 1;
    longPosition.AbandonFrozen = 1;
    longPosition.LongFrozen = 3; // frozen by working opens, not by closes
    Answer({shortPosition, longPosition});
    const std::vector<MoxCCHZCXRes_FT30014> positions = Positions();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].ShortTodayClosable, 0);
    EXPECT_EQ(positions[0].ShortTodayFrozen, 2);
    EXPECT_EQ(positions[1].LongTodayClosable, 2);
    EXPECT_EQ(positions[1].LongTodayFrozen, 2);
}

// Date '3' is neither today nor history. The position is still listed, but neither closable field
// is filled.
TEST_F(PositionsTest, AnotherPositionDateOnShfeSetsNoClosableVolume) {
    Answer({MakePosition({"rb2705", "SHFE", '2', '3', 3, 9000, 9000})});
    const std::vector<MoxCCHZCXRes_FT30014> positions = Positions();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].LongTodayClosable + positions[0].LongYdClosable, 0);
}

TEST_F(PositionsTest, EmptyAndCostlessRecordsLeaveNoTrace) {
    // Queued first so that the last record of the answer can be seen to mark the query done.
    m_manager.EnqueueQuery(CTP_QUERY_POSITION, "");
    // The first record goes for its zero volume and the second because both costs are next to
    // nothing. The third stays, since a position cost of 6000 is enough even without an open cost.
    Answer({MakePosition({"rb2705", "SHFE", '2', '1', 0, 9000, 9000}),
            MakePosition({"hc2705", "SHFE", '2', '1', 2, 0.000001, 0.000001}),
            MakePosition({"m2705", "DCE", '2', '1', 2, 0.000001, 6000})});
    const std::vector<MoxCCHZCXRes_FT30014> positions = Positions();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].InstrumentID, L"m2705");
    // The row key counts the raw records, skipped ones included.
    EXPECT_EQ(positions[0].RowKey, 1002);
    // Skipping concerns the merged list; the raw records are kept in full.
    EXPECT_EQ(m_manager.GetInvestorPositions()->size(), 3u);
    EXPECT_EQ(m_manager.States(CTP_QUERY_POSITION), std::vector<int>{CTP_QUERY_STATE_DONE});
}

TEST_F(PositionsTest, AnAnswerWithoutRecordsEmptiesThePositions) {
    Answer({MakePosition({"rb2705", "SHFE", '2', '1', 2, 9000, 9000})});
    ASSERT_EQ(Positions().size(), 1u);
    // A complete answer replaces the one before it, so an empty one clears both the merged list
    // and the raw records.
    m_manager.StorePositions(nullptr, true);
    EXPECT_TRUE(Positions().empty());
    EXPECT_TRUE(m_manager.GetInvestorPositions()->empty());
}

TEST_F(PositionsTest, AGatheredAnswerShowsOnlyWhenComplete) {
    Answer({MakePosition({"rb2705", "SHFE", '2', '1', 2, 9000, 9000})});
    const CThostFtdcInvestorPositionField next = MakePosition({"hc2705", "SHFE", '2', '1', 1, 4000, 4000});
    // The gathered record must not show yet: until the last flag comes, readers go on seeing the
    // whole previous answer. Then the new one replaces it, so rb2705 disappears instead of
    // standing beside hc2705.
    m_manager.StorePositions(&next, false);
    ASSERT_EQ(Positions().size(), 1u);
    EXPECT_EQ(Positions()[0].InstrumentID, L"rb2705");
    m_manager.StorePositions(nullptr, true);
    ASSERT_EQ(Positions().size(), 1u);
    EXPECT_EQ(Positions()[0].InstrumentID, L"hc2705");
}

TEST_F(PositionsTest, HedgeFlagsAndBrokersKeepPositionsApart) {
    CThostFtdcInvestorPositionField otherBroker = MakePosition({"m2705", "DCE", '2', '1', 1, 3000, 3000});
    SetFieldText(otherBroker.BrokerID, "8888");
    Answer({MakePosition({"m2705", "DCE", '2', '1', 2, 6000, 6000}),
            MakePosition({"m2705", "DCE", '2', '1', 1, 3000, 3000, '3'}), otherBroker,
            MakePosition({"m2705", "DCE", '2', '1', 3, 9300, 9300})});
    // The first and the fourth record match in instrument, side, hedge flag and broker, and merge
    // although two others stand between them: 2 + 3 = 5 lots and 6000 + 9300 = 15300 of cost, an
    // average of 306 at multiplier 10. The merged position keeps the place of its first record.
    const std::vector<MoxCCHZCXRes_FT30014> positions = Positions();
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[0].Position, 5);
    EXPECT_EQ(positions[0].LongTodayClosable, 5);
    EXPECT_EQ(positions[0].AvgOpenPrice, 15300.0 / 5 / 10);
    EXPECT_EQ(positions[1].HedgeFlag, '3');
    EXPECT_EQ(positions[1].RowKey, 1001);
    EXPECT_EQ(positions[2].BrokerID, L"8888");
}

TEST_F(PositionsTest, MergeAddsTheSummedFieldsAndKeepsTheFirstRecordsOnes) {
    MoxCCHZCXRes_FT30014 target;
    target.InstrumentID = L"rb2705";
    target.PosiDirection = '2';
    target.HedgeFlag = '1';
    target.Position = 2;
    target.OpenCost = 6000;
    target.SettlementPrice = 3001;
    target.RowKey = 1000;
    MoxCCHZCXRes_FT30014 source = target;
    source.Position = 4;
    source.OpenCost = 12600;
    source.SettlementPrice = 3100;
    source.RowKey = 1001;
    source.ShortYdFrozen = 1;
    // The average is worked out again from the sums: 18600 / 6 lots / multiplier 10 = 310. The
    // settlement price and the row key are not summed and stay those of the target.
    ASSERT_TRUE(CCtpTradeDataMgr::MergePositionRecord(target, source, 10));
    EXPECT_EQ(target.Position, 6);
    EXPECT_EQ(target.OpenCost, 18600);
    EXPECT_EQ(target.AvgOpenPrice, 310.0);
    EXPECT_EQ(target.ShortYdFrozen, 1);
    EXPECT_EQ(target.SettlementPrice, 3001);
    EXPECT_EQ(target.RowKey, 1000);
    // With a multiplier of 0 the merge still succeeds, and the average becomes 0 instead of the
    // result of a division by zero.
    ASSERT_TRUE(CCtpTradeDataMgr::MergePositionRecord(target, source, 0));
    EXPECT_EQ(target.AvgOpenPrice, 0.0);

    MoxCCHZCXRes_FT30014 other = source;
    other.HedgeFlag = '3';
    // Taken after the second merge, so the check below shows that a refused merge leaves the
    // volume alone.
    const int before = target.Position;
    EXPECT_FALSE(CCtpTradeDataMgr::MergePositionRecord(target, other, 10));
    EXPECT_EQ(target.Position, before);
}

TEST_F(PositionsTest, FloatingProfitsFollowTheDirection) {
    // At 50.5 the 2 lots are worth 2 * 50.5 * 10 = 1010. That is 100 above the open cost of 910
    // and 110 above the position cost of 900; for the short the signs turn round.
    Quote("rb2705", 50.5);
    Answer({MakePosition({"rb2705", "SHFE", '2', '1', 2, 910, 900}),
            MakePosition({"rb2705", "SHFE", '3', '1', 2, 910, 900})});
    const std::vector<MoxCCHZCXRes_FT30014> positions = Positions();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_DOUBLE_EQ(positions[0].FloatProfitByOpenCost, 100.0);
    EXPECT_DOUBLE_EQ(positions[0].FloatProfitByPositionCost, 110.0);
    EXPECT_DOUBLE_EQ(positions[1].FloatProfitByOpenCost, -100.0);
    EXPECT_DOUBLE_EQ(positions[1].FloatProfitByPositionCost, -110.0);
    EXPECT_DOUBLE_EQ(positions[0].AvgOpenPrice, 45.5);
}

TEST_F(PositionsTest, TheMarketValueTakesThePriceAsItsDecimalsShowIt) {
    // The price is rounded to the one decimal of the contract before it is used: 50.26 becomes
    // 50.3, and 2 * 50.3 * 100 = 10060 instead of 10052. The value is positive for a short as
    // well.
    Quote("i2705", 50.26);
    Answer({MakePosition({"i2705", "DCE", '3', '1', 2, 10000, 10000})});
    ASSERT_EQ(Positions().size(), 1u);
    EXPECT_DOUBLE_EQ(Positions()[0].MarketValue, 2 * 50.3 * 100);
}

TEST_F(PositionsTest, OptionsHaveNoFloatingProfitAgainstThePositionCost) {
    // One lot at 120 with multiplier 100 is worth 12000, which is 2000 above the open cost. The
    // position cost is the same 10000, yet the profit against it stays 0.
    Quote("IO2703-C-4000", 120.0);
    Answer({MakePosition({"IO2703-C-4000", "CFFEX", '2', '1', 1, 10000, 10000})});
    const std::vector<MoxCCHZCXRes_FT30014> positions = Positions();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_DOUBLE_EQ(positions[0].FloatProfitByOpenCost, 2000.0);
    EXPECT_EQ(positions[0].FloatProfitByPositionCost, 0.0);
    EXPECT_DOUBLE_EQ(positions[0].MarketValue, 12000.0);
}

// Yesterday's holding, opened at 3000 and settled at 3100; the front reckoned its profit at 3150.
CThostFtdcInvestorPositionField YesterdaysHolding(char direction) {
    // With multiplier 10 the open cost is 3000 * 10 = 30000 and the position cost 3100 * 10 =
    // 31000. The reported profit is (3150 - 3100) * 10 = 500 for the long and the opposite for the
    // short.
    return PositionRecord()
        .Account("9999", "10001")
        .Instrument("rb2705")
        .Side(direction)
        .Date('2')
        .Volume(1)
        .Costs(30000, 31000)
        .Profit(direction == '2' ? 500 : -500);
}

TEST_F(PositionsTest, WithoutALastPriceTheFrontsOwnProfitStands) {
    // A quote whose last price is DBL_MAX, the CTP's mark for no price, must give the same results
    // as no quote at all.
    for (const bool quoted : {false, true}) {
        SCOPED_TRACE(quoted ? "a quote without a last price" : "no quote");
        if (quoted) {
            Quote("rb2705", DBL_MAX);
        }
        Answer(
            {YesterdaysHolding('2'), YesterdaysHolding('3'), MakePosition({"zz2705", "SHFE", '2', '1', 2, 910, 900})});
        const std::vector<MoxCCHZCXRes_FT30014> positions = Positions();
        ASSERT_EQ(positions.size(), 3u);
        // The profit against the open cost is derived from the reported one by the difference of
        // the costs: 500 + (31000 - 30000) = 1500, and for the short -500 - 1000 = -1500.
        EXPECT_DOUBLE_EQ(positions[0].FloatProfitByPositionCost, 500.0);
        EXPECT_DOUBLE_EQ(positions[0].FloatProfitByOpenCost, 1500.0) << "the same price against the open cost";
        EXPECT_EQ(positions[0].MarketValue, 0.0);
        EXPECT_DOUBLE_EQ(positions[1].FloatProfitByPositionCost, -500.0);
        EXPECT_DOUBLE_EQ(positions[1].FloatProfitByOpenCost, -1500.0);
        // Outside the dictionary: multiplier 1 for the average, no last-price values at all.
        EXPECT_DOUBLE_EQ(positions[2].AvgOpenPrice, 455.0);
        EXPECT_EQ(positions[2].FloatProfitByOpenCost, 0.0);
        EXPECT_EQ(positions[2].FloatProfitByPositionCost, 0.0);
    }
    // Once the price comes, the profits follow it.
    Quote("rb2705", 3160);
    // From here the last price counts: 3160 * 10 = 31600, which is 600 above the position cost and
    // 1600 above the open cost.
    m_manager.RefreshPositionProfits();
    EXPECT_DOUBLE_EQ(Positions()[0].FloatProfitByPositionCost, 600.0);
    EXPECT_DOUBLE_EQ(Positions()[0].FloatProfitByOpenCost, 1600.0);
    EXPECT_DOUBLE_EQ(Positions()[0].MarketValue, 31600.0);
}

TEST_F(PositionsTest, RefreshingFollowsTheQuotes) {
    Quote("rb2705", 50.5);
    Answer({MakePosition({"rb2705", "SHFE", '2', '1', 2, 910, 900})});
    // A new quote alone changes nothing in the list: the profit stays at 2 * 50.5 * 10 - 910 = 100
    // until the refresh brings it to 2 * 60 * 10 - 910 = 290.
    Quote("rb2705", 60.0);
    EXPECT_DOUBLE_EQ(Positions()[0].FloatProfitByOpenCost, 100.0);
    m_manager.RefreshPositionProfits();
    EXPECT_DOUBLE_EQ(Positions()[0].FloatProfitByOpenCost, 290.0);
    EXPECT_DOUBLE_EQ(Positions()[0].MarketValue, 1200.0);
}

TEST_F(PositionsTest, ClosableVolumeOfOneSide) {
    CThostFtdcInvestorPositionField today = MakePosition({"rb2705", "SHFE", '3', '1', 3, 9000, 9000});
    today.LongFrozen = 1;
    Answer({MakePosition({"rb2705", "SHFE", '2', '1', 4, 9000, 9000}), today,
            MakePosition({"rb2705", "SHFE", '3', '2', 5, 9000, 9000})});
    int todayVolume = -1;
    int yesterdayVolume = -1;
    // The last two arguments are the side and the hedge flag. The short has 3 - 1 frozen = 2 lots
    // of today and 5 of yesterday, and the result is their sum.
    EXPECT_EQ(m_manager.GetClosableVolume(todayVolume, yesterdayVolume, L"rb2705", '3', '1'), 7);
    EXPECT_EQ(todayVolume, 2);
    EXPECT_EQ(yesterdayVolume, 5);
    EXPECT_EQ(m_manager.GetClosableVolume(todayVolume, yesterdayVolume, L"rb2705", '2', '1'), 4);
    // No long is held under hedge flag '3'. The full form then sets both outputs to 0, so the 4 of
    // the call before does not linger.
    EXPECT_EQ(m_manager.GetClosableVolume(todayVolume, yesterdayVolume, L"rb2705", '2', '3'), 0);
    EXPECT_EQ(todayVolume, 0);
    EXPECT_EQ(yesterdayVolume, 0);
    EXPECT_EQ(m_manager.GetClosableVolume(todayVolume, yesterdayVolume, L"hc2705", '2', '1'), 0);

    // The short form takes the first position of the instrument, on its own side.
    EXPECT_EQ(m_manager.GetClosableVolume(todayVolume, yesterdayVolume, L"rb2705"), 4);
    EXPECT_EQ(todayVolume, 4);
    EXPECT_EQ(yesterdayVolume, 0);
    // For an instrument without a position the short form, unlike the full one, leaves both
    // outputs as they were and returns their sum, here 1 + 2 = 3. What the caller puts into them
    // therefore decides the result.
    todayVolume = 1;
    yesterdayVolume = 2;
    EXPECT_EQ(m_manager.GetClosableVolume(todayVolume, yesterdayVolume, L"hc2705"), 3);
    EXPECT_EQ(todayVolume, 1);
    EXPECT_EQ(yesterdayVolume, 2);
}

TEST_F(PositionsTest, LongAndShortTotalsOfAContract) {
    Answer({MakePosition({"rb2705", "SHFE", '2', '1', 4, 9000, 9000}),
            MakePosition({"rb2705", "SHFE", '3', '1', 3, 9000, 9000}),
            MakePosition({"rb2705", "SHFE", '2', '1', 1, 9000, 9000, '3'}),
            MakePosition({"hc2705", "SHFE", '2', '1', 6, 9000, 9000}),
            MakePosition({"zz2705", "SHFE", '2', '1', 6, 9000, 9000})});
    int longTotal = -1;
    int shortTotal = -1;
    // Hedge flags are added together here, so the long total is 4 + 1 = 5; the lots of hc2705 take
    // no part.
    EXPECT_TRUE(m_manager.GetLongShortPosition(L"rb2705", longTotal, shortTotal));
    EXPECT_EQ(longTotal, 5);
    EXPECT_EQ(shortTotal, 3);
    // zz2705 is held with 6 lots but is not in the dictionary: the call still answers true, with
    // both totals set to 0.
    EXPECT_TRUE(m_manager.GetLongShortPosition(L"zz2705", longTotal, shortTotal));
    EXPECT_EQ(longTotal, 0);
    EXPECT_EQ(shortTotal, 0);
}

} // namespace
