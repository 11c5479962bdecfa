// The front's margins and withdrawable funds, which the client's tests take as the broker's truth: each held lot
// margined at its own price and a floating profit kept in the account but not paid out.
#include "Account.h"
#include "CoreSupport.h"
#include "MarginCalculator.h"
#include "QuoteGenerator.h"

#include <gtest/gtest.h>

#include <vector>

using frontsim::PositionLeg;

namespace {

class MarginAndFundsTest : public ::testing::Test {
protected:
    const frontsim::Contract& Contract(const char* id) { return *Contracts().Find(id); }
    frontsim::InstrumentQuote& Quote(const char* id) { return *quotes.Find(id); }

    frontsim::QuoteGenerator quotes{Contracts(), 1};
    frontsim::MarginCalculator margins{quotes};
};

// Lots of earlier days are margined at the pre-settlement price, today's at the price they were opened at, never at
// the last price; the prices of each case all differ.
//   cu2702 (SHFE, 5 t a lot, ratio 0.09 both sides; pre-settlement 86000, last 86400), one record a day:
//     long:  2 earlier lots bought at 85800: 2 × 86000 × 5 × 0.09 = 77,400; 1 today at 86500: 86500 × 5 × 0.09 = 38,925
//     short: 1 earlier lot sold at 86200:        86000 × 5 × 0.09 = 38,700; 2 today at 85700: 2 × 85700 × 5 × 0.09
//            = 77,130
//   m2705 (DCE, 10 t a lot, ratio 0.07; pre-settlement 2950, last 2960), one record for both days:
//     short: 3 earlier at 2980: 3 × 2950 × 10 × 0.07 = 6,195 and 2 today at 2970: 2 × 2970 × 10 × 0.07 = 4,158
TEST_F(MarginAndFundsTest, TodaysLotsAreMarginedAtTheirOpenPriceEarlierOnesAtThePreSettlement) {
    Quote("cu2702").lastTicks = 8640;
    Quote("m2705").lastTicks = 2960;
    struct Case {
        const char* instrument;
        bool isLong;
        frontsim::PositionLot earlier;
        frontsim::PositionLot today;
        std::vector<double> useMargins; // by record: earlier days, then today
    };
    const Case cases[] = {
        {"cu2702", true, {2, 85800}, {1, 86500}, {77400, 38925}},
        {"cu2702", false, {1, 86200}, {2, 85700}, {38700, 77130}},
        {"m2705", false, {3, 2980}, {2, 2970}, {6195 + 4158}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.instrument << (c.isLong ? " long" : " short"));
        PositionLeg leg(Contract(c.instrument), c.isLong, '1');
        leg.Lots(false).push_back(c.earlier);
        leg.SetYesterdayStart(c.earlier.volume);
        leg.Open(c.today.volume, c.today.openPrice);
        const auto records = leg.ToRecords(margins, Quote(c.instrument));
        ASSERT_EQ(records.size(), c.useMargins.size());
        double total = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "record " << i);
            EXPECT_NEAR(records[i].UseMargin, c.useMargins[i], 1e-6);
            total += c.useMargins[i];
        }
        EXPECT_NEAR(leg.Margin(margins, Quote(c.instrument).preSettlement), total, 1e-6);
    }
}

// A floating profit counts in the balance and the available funds, but cannot be taken out; a floating loss is
// already off the balance. One long lot of cu2702 bought today at 86000 (margin 86000 × 5 × 0.09 = 38,700,
// commission 86000 × 5 × 0.00005 = 21.5) on 1,000,000:
//   last 86400: profit +2,000, balance 1,001,978.5, available 963,278.5, withdrawable 961,278.5
//   last 85600: profit −2,000, balance   997,978.5, available 959,278.5, withdrawable 959,278.5
TEST_F(MarginAndFundsTest, AFloatingProfitIsNotWithdrawable) {
    struct Case {
        long long lastTicks;
        double positionProfit;
        double balance;
        double available;
        double withdrawQuota;
    };
    const Case cases[] = {
        {8640, 2000, 1001978.5, 963278.5, 961278.5},
        {8560, -2000, 997978.5, 959278.5, 959278.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "last " << c.lastTicks * 10);
        frontsim::AccountConfig config;
        config.investorId = "000001";
        config.funds = 1000000;
        frontsim::Account account(config);
        account.positions.Leg(Contract("cu2702"), true, '1').Open(1, 86000);
        Quote("cu2702").lastTicks = c.lastTicks;
        const CThostFtdcTradingAccountField record = account.ToRecord("9999", "20261216", quotes, margins);
        EXPECT_NEAR(record.PositionProfit, c.positionProfit, 1e-6);
        EXPECT_NEAR(record.CurrMargin, 38700, 1e-6);
        EXPECT_NEAR(record.Balance, c.balance, 1e-6);
        EXPECT_NEAR(record.Available, c.available, 1e-6);
        EXPECT_NEAR(record.WithdrawQuota, c.withdrawQuota, 1e-6);
    }
}

} // namespace
