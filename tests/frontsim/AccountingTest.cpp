/*
 * Checks the bookkeeping of one position leg, with profits, margins, costs and commissions worked
 * out by hand from contract multipliers and rates. A leg is fed lots and closes, then turned into
 * position records by ToRecords, which also needs the margins and a quote. Yesterday's lots are
 * put in directly together with their starting volume, because Open adds to today's. The last test
 * goes through a PositionBook to see what a new day does to its legs.
 */
#include "CoreSupport.h"
#include "MarginCalculator.h"
#include "PositionBook.h"
#include "QuoteGenerator.h"

#include <gtest/gtest.h>

using frontsim::CloseBucket;
using frontsim::PositionLeg;
using frontsim::QuoteGenerator;

namespace {

class PositionLegTest : public ::testing::Test {
protected:
    // The id has to be one the contracts know, since the found pointer is dereferenced directly;
    // the same goes for Quote.
    const frontsim::Contract& Contract(const char* id) { return *Contracts().Find(id); }
    frontsim::InstrumentQuote& Quote(const char* id) { return *quotes.Find(id); }

    // Must stay ahead of margins, which is built from it.
    QuoteGenerator quotes{Contracts(), 1};
    frontsim::MarginCalculator margins{quotes};
};

TEST_F(PositionLegTest, ShfeKeepsYesterdayAndTodayApartWithTheirOwnProfits) {
    PositionLeg leg(Contract("cu2702"), true, '1');
    leg.Lots(false).push_back({2, 85800});
    // The starting volume is kept apart from the lots: after one close YdPosition still reads 2
    // while Position is 1.
    leg.SetYesterdayStart(2);
    leg.Open(3, 86000);
    leg.Close(CloseBucket::Yesterday, 1, 86100, 86000);
    leg.Close(CloseBucket::Today, 2, 86100, 86000);
    frontsim::InstrumentQuote& quote = Quote("cu2702");
    // Ticks of 10 make this a last price of 86080, that is 80 above the settlement and the open
    // price.
    quote.lastTicks = 8608;
    const auto records = leg.ToRecords(margins, quote);
    ASSERT_EQ(records.size(), 2u);
    const auto& history = records[0];
    EXPECT_EQ(history.PositionDate, '2');
    EXPECT_EQ(history.YdPosition, 2);
    EXPECT_EQ(history.Position, 1);
    EXPECT_EQ(history.TodayPosition, 0);
    // By date, yesterday's lot is measured from the settlement: 100 * 5 = 500. By trade it is
    // measured from its own open price: 300 * 5 = 1500.
    EXPECT_DOUBLE_EQ(history.CloseProfitByDate, (86100.0 - 86000) * 5);
    EXPECT_DOUBLE_EQ(history.CloseProfitByTrade, (86100.0 - 85800) * 5);
    EXPECT_DOUBLE_EQ(history.PositionCost, 86000.0 * 5);
    EXPECT_DOUBLE_EQ(history.OpenCost, 85800.0 * 5);
    EXPECT_DOUBLE_EQ(history.UseMargin, 86000.0 * 5 * 0.09);
    // PreMargin covers the two lots the day began with, 77400, while UseMargin covers the one
    // still held, 38700.
    EXPECT_DOUBLE_EQ(history.PreMargin, 86000.0 * 5 * 0.09 * 2);
    EXPECT_DOUBLE_EQ(history.PositionProfit, (86080.0 - 86000) * 5);
    EXPECT_DOUBLE_EQ(history.Commission, 0.00005 * 86100 * 5);
    const auto& today = records[1];
    EXPECT_EQ(today.PositionDate, '1');
    EXPECT_EQ(today.YdPosition, 0);
    EXPECT_EQ(today.Position, 1);
    EXPECT_EQ(today.TodayPosition, 1);
    EXPECT_EQ(today.OpenVolume, 3);
    EXPECT_EQ(today.CloseVolume, 2);
    EXPECT_DOUBLE_EQ(today.CloseProfit, (86100.0 - 86000) * 2 * 5);
    // Opening three lots costs 64.5; closing two of today's takes the double rate and costs 86.1,
    // so 150.6 in all.
    EXPECT_DOUBLE_EQ(today.Commission, 0.00005 * 86000 * 5 * 3 + 0.0001 * 86100 * 5 * 2);
    EXPECT_DOUBLE_EQ(today.PositionProfit, (86080.0 - 86000) * 5);
    EXPECT_DOUBLE_EQ(leg.CloseProfit(), history.CloseProfit + today.CloseProfit);
}

TEST_F(PositionLegTest, ElsewhereACloseTakesYesterdayFirstAndOneRecordHoldsAll) {
    PositionLeg leg(Contract("m2705"), false, '1');
    leg.Lots(false).push_back({5, 2980});
    leg.SetYesterdayStart(5);
    leg.Open(2, 2960);
    leg.Frozen().closeAny = 1;
    // Six lots use up yesterday's five and then one of today's two.
    leg.Close(CloseBucket::Any, 6, 2940, 2950);
    EXPECT_EQ(leg.YesterdayVolume(), 0);
    EXPECT_EQ(leg.TodayVolume(), 1);
    // One lot is left, but closeAny has frozen it.
    EXPECT_EQ(leg.Closable(CloseBucket::Any), 0);
    const auto records = leg.ToRecords(margins, Quote("m2705"));
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records[0];
    EXPECT_EQ(r.PosiDirection, '3');
    EXPECT_EQ(r.PositionDate, '1');
    EXPECT_EQ(r.YdPosition, 5);
    EXPECT_EQ(r.Position, 1);
    EXPECT_EQ(r.TodayPosition, 1);
    // Closing a short leg means buying, so its frozen lot counts on the long side.
    EXPECT_EQ(r.LongFrozen, 1);
    // Short: yesterday's five against the settlement, today's one against its open price.
    EXPECT_DOUBLE_EQ(r.CloseProfit, (2950.0 - 2940) * 5 * 10 + (2960.0 - 2940) * 10);
    EXPECT_DOUBLE_EQ(r.CloseProfitByTrade, (2980.0 - 2940) * 5 * 10 + (2960.0 - 2940) * 10);
    EXPECT_DOUBLE_EQ(r.Commission, 1.5 * 2 + 1.5 * 6);
}

TEST_F(PositionLegTest, OptionPremiumsGoThroughTheCashFlows) {
    PositionLeg buyer(Contract("cu2702C86000"), true, '1');
    buyer.Open(2, 1745);
    buyer.Close(CloseBucket::Today, 1, 1800, 1745);
    const auto bought = buyer.ToRecords(margins, Quote("cu2702C86000"));
    ASSERT_EQ(bought.size(), 1u);
    // Paying 17450 for two lots and getting 9000 back for one leaves -8450. The premium is booked
    // here alone, so the profits stay zero.
    EXPECT_DOUBLE_EQ(bought[0].CashIn, -1745.0 * 5 * 2 + 1800.0 * 5);
    EXPECT_DOUBLE_EQ(bought[0].CloseProfit, 0);
    EXPECT_DOUBLE_EQ(bought[0].PositionProfit, 0);
    EXPECT_DOUBLE_EQ(bought[0].UseMargin, 0);
    PositionLeg seller(Contract("cu2702P82000"), false, '1');
    seller.Open(1, 402);
    const auto sold = seller.ToRecords(margins, Quote("cu2702P82000"));
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_DOUBLE_EQ(sold[0].CashIn, 402.0 * 5);
    // The seller receives the premium and, unlike the buyer, has to put up margin.
    EXPECT_DOUBLE_EQ(sold[0].UseMargin, margins.PerLot(Contract("cu2702P82000"), false, 402));
}

TEST_F(PositionLegTest, ANewDayMakesTodaysLotsYesterdaysAndDropsEmptyLegs) {
    frontsim::PositionBook book;
    PositionLeg& held = book.Leg(Contract("cu2702"), true, '1');
    held.Open(3, 86000);
    held.Close(CloseBucket::Today, 1, 86100, 86000);
    PositionLeg& closed = book.Leg(Contract("m2705"), true, '1');
    closed.Open(1, 2950);
    // Opened and closed within the day, this leg is empty when the new day starts and has to go.
    closed.Close(CloseBucket::Any, 1, 2960, 2950);
    book.StartDay();
    ASSERT_EQ(book.Legs().size(), 1u);
    PositionLeg& leg = book.Legs().begin()->second;
    EXPECT_EQ(leg.YesterdayStart(), 2);
    EXPECT_EQ(leg.YesterdayVolume(), 2);
    EXPECT_EQ(leg.TodayVolume(), 0);
    EXPECT_DOUBLE_EQ(leg.Commission(), 0);
    EXPECT_DOUBLE_EQ(leg.CloseProfit(), 0);
    // The lots that moved over keep their original open price, which profit by trade depends on.
    EXPECT_DOUBLE_EQ(leg.Lots(false).front().openPrice, 86000);
}

} // namespace
