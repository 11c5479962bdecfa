/*
 * Checks what a front carries over a change of trading day and over a restart. One test rolls the
 * day under a connected client, which is dropped and has to connect, authenticate, log in and
 * confirm the settlement again before it can trade. The other ends a front and starts a second one
 * on the same state file, then looks for the first one's password change, confirmation, trade and
 * transfer. Each test makes its fronts itself, after SetUp has cleared the files they use.
 */
#include "BankQueryRecord.h"
#include "FrontHarness.h"
#include "TransferRecord.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

class FrontDayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
        SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "100000");
    }

    void SetUp() override {
        // The file is named after the running test, so the tests do not load each other's state.
        statePath = ArtifactPath(std::string("frontsim_") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".state");
        // The state and its journal both have to go, or a front would start from what an earlier
        // run left. Where neither exists the calls just fail, which does no harm.
        DeleteFileA(statePath.c_str());
        DeleteFileA((statePath + ".journal").c_str());
    }

    std::string statePath;
};

std::string Statement(TraderProbe& probe) {
    std::string text;
    // The text comes in pieces, one to a callback. They are joined as raw bytes and converted once
    // at the end, because a cut between pieces may fall inside a multibyte character.
    for (const Callback& c : probe.Ask<CThostFtdcQrySettlementInfoField>(&CThostFtdcTraderApi::ReqQrySettlementInfo,
                                                                         "OnRspQrySettlementInfo")) {
        text += c.As<CThostFtdcSettlementInfoField>().Content;
    }
    return Utf8(text);
}

TEST_F(FrontDayTest, TheRollCarriesPositionsIntoTheNextDayAndAsksForANewConfirmation) {
    InProcessFront front(statePath);
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    // The bid is 85990 and the ask 86000: the buy at 86000 trades at once, while the one at 85000
    // rests and still holds margin when the day rolls.
    front.SetBook("cu2702", 85990, 5, 86000, 5);
    probe.Order("cu2702", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 86000, 1);
    probe.Order("cu2702", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 85000, 1);
    // Read before the roll, to be compared with the PreBalance of the next day.
    const double balance = probe.Account().Balance;

    // Both waits below start from this mark; without it, the connection made at the beginning
    // could pass for the one after the roll.
    const std::size_t mark = probe.spi.log.Size();
    std::string error;
    ASSERT_TRUE(front.Server().RollDay("", error)) << error;
    ASSERT_TRUE(probe.spi.log.WaitFor(mark, "OnFrontDisconnected"));
    ASSERT_TRUE(probe.WaitConnected(mark));
    ASSERT_EQ(probe.Authenticate().errorId, 0);
    const Callback login = probe.Login("000001", "123456");
    EXPECT_STREQ(login.As<CThostFtdcRspUserLoginField>().TradingDay, "20261217");

    const auto state = probe.Ask<CThostFtdcQrySettlementInfoConfirmField>(
        &CThostFtdcTraderApi::ReqQrySettlementInfoConfirm, "OnRspQrySettlementInfoConfirm");
    // An empty answer is still one callback, with no record in it; so the size is 1 although
    // nothing is confirmed for the new day.
    ASSERT_EQ(state.size(), 1u);
    EXPECT_FALSE(state[0].hasRecord);
    // Until the settlement is confirmed, an order is refused with 42 in both the response and the
    // error return.
    EXPECT_EQ(OrderSteps(probe.Order("cu2702", THOST_FTDC_D_Sell, THOST_FTDC_OF_CloseYesterday, 86000, 1)),
              (std::vector<std::string>{"OnRspOrderInsert 42", "OnErrRtnOrderInsert 42"}));
    // The statement can be read before it is confirmed, and it is that of the day just ended,
    // 20261216, while the login already gave 20261217.
    const std::string statement = Statement(probe);
    for (const char* expected : {"日期 Date：20261216", "成交记录", "cu2702", "持仓汇总"}) {
        SCOPED_TRACE(expected);
        EXPECT_NE(statement.find(expected), std::string::npos) << expected;
    }
    ASSERT_EQ(probe.Confirm().errorId, 0);

    const auto positions = probe.Positions();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_STREQ(positions[0].InstrumentID, "cu2702");
    EXPECT_EQ(positions[0].PositionDate, THOST_FTDC_PSD_History);
    // The lot bought before the roll is among these 3; it now counts as history, valued at the
    // settlement price of the day before.
    EXPECT_EQ(positions[0].YdPosition, 3);
    EXPECT_EQ(positions[0].Position, 3);
    EXPECT_DOUBLE_EQ(positions[0].PreSettlementPrice, 86000);
    const auto account = probe.Account();
    EXPECT_NEAR(account.PreBalance, balance, 1e-6);
    // The order resting at 85000 ended with its day: its margin is free again and the order query
    // below finds no order.
    EXPECT_DOUBLE_EQ(account.FrozenMargin, 0);
    const auto orders = probe.Ask<CThostFtdcQryOrderField>(&CThostFtdcTraderApi::ReqQryOrder, "OnRspQryOrder");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_FALSE(orders[0].hasRecord);
    // Yesterday's position closes with its own flag now.
    EXPECT_EQ(OrderSteps(probe.Order("cu2702", THOST_FTDC_D_Sell, THOST_FTDC_OF_CloseYesterday, 85990, 3)),
              (std::vector<std::string>{"a/0/0", "3/3/0", "0/3/3", "trade 3"}));
}

TEST_F(FrontDayTest, StateSurvivesARestart) {
    double bankBalance = 0;
    {
        // The front lives only in this block. Its end shuts the front down, so that the file can
        // be read and a second front can start on it.
        InProcessFront front(statePath);
        TraderProbe first(front.TradeAddress());
        first.user = "000002";
        ASSERT_TRUE(first.WaitConnected());
        ASSERT_EQ(first.Authenticate().errorId, 0);
        // 140 refuses the login until the password is changed, yet the session may still send the
        // change itself.
        ASSERT_EQ(first.Login("000002", "123456").errorId, 140);
        const auto changed = first.Ask<CThostFtdcUserPasswordUpdateField>(&CThostFtdcTraderApi::ReqUserPasswordUpdate,
                                                                          "OnRspUserPasswordUpdate",
                                                                          [](CThostFtdcUserPasswordUpdateField& r) {
                                                                              std::strcpy(r.UserID, "000002");
                                                                              std::strcpy(r.OldPassword, "123456");
                                                                              std::strcpy(r.NewPassword, "Secret2026");
                                                                          });
        ASSERT_EQ(changed.at(0).errorId, 0);

        TraderProbe probe(front.TradeAddress());
        ASSERT_TRUE(probe.Ready("000001", "123456"));
        front.SetBook("cu2702", 85990, 5, 86000, 5);
        probe.Order("cu2702", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 86000, 1);
        CThostFtdcReqTransferField transfer = TransferRecord().Passwords("111111", "123456").Amount(1000);
        const std::size_t mark = probe.spi.log.Size();
        probe.api->ReqFromBankToFutureByFuture(&transfer, 1);
        // The return has to arrive before the block ends, or the front could go down with the
        // transfer still under way.
        ASSERT_TRUE(probe.spi.log.WaitFor(mark, "OnRtnFromBankToFutureByFuture"));
        // Worked out, not asked from the front: 499000 is what the second front's bank has to
        // report.
        bankBalance = 500000 - 1000;
    }
    {
        // Closed again before the next front saves over it.
        std::ifstream file(statePath, std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        // The format mark shows that a state was written; the new password must not appear in it
        // as plain text.
        EXPECT_NE(contents.str().find("frontsim-state 1"), std::string::npos);
        EXPECT_EQ(contents.str().find("Secret2026"), std::string::npos);
    }

    InProcessFront again(statePath);
    TraderProbe first(again.TradeAddress());
    first.user = "000002";
    ASSERT_TRUE(first.WaitConnected());
    ASSERT_EQ(first.Authenticate().errorId, 0);
    // The changed password was kept: the old one is now wrong (3), no longer merely due for change
    // (140), and the new one logs in.
    EXPECT_EQ(first.Login("000002", "123456").errorId, 3);
    EXPECT_EQ(first.Login("000002", "Secret2026").errorId, 0);

    // The steps are made one by one and without Confirm, so the confirmation found below can only
    // be the one the first front kept.
    TraderProbe probe(again.TradeAddress());
    probe.user = "000001";
    ASSERT_TRUE(probe.WaitConnected());
    ASSERT_EQ(probe.Authenticate().errorId, 0);
    ASSERT_EQ(probe.Login("000001", "123456").errorId, 0);
    const auto confirmed = probe.Ask<CThostFtdcQrySettlementInfoConfirmField>(
        &CThostFtdcTraderApi::ReqQrySettlementInfoConfirm, "OnRspQrySettlementInfoConfirm");
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_TRUE(confirmed[0].hasRecord);
    // The account may hold other positions, so the whole list is searched for the one lot of
    // cu2702, which still has to count as opened today.
    bool today = false;
    for (const auto& p : probe.Positions()) {
        today = today || (std::strcmp(p.InstrumentID, "cu2702") == 0 && p.PositionDate == THOST_FTDC_PSD_Today &&
                          p.Position == 1 && p.OpenVolume == 1);
    }
    EXPECT_TRUE(today);
    EXPECT_DOUBLE_EQ(probe.Account().Deposit, 1000);
    // Exactly one trade and one serial of the day: the restart neither loses them nor enters them
    // twice.
    EXPECT_EQ(probe.Ask<CThostFtdcQryTradeField>(&CThostFtdcTraderApi::ReqQryTrade, "OnRspQryTrade").size(), 1u);
    EXPECT_EQ(SerialsOfDay(probe.Ask<CThostFtdcQryTransferSerialField>(&CThostFtdcTraderApi::ReqQryTransferSerial,
                                                                       "OnRspQryTransferSerial"),
                           again.GetBroker().TradingDay())
                  .size(),
              1u);
    CThostFtdcReqQueryAccountField q = BankQueryRecord().Passwords("111111", "123456");
    const std::size_t mark = probe.spi.log.Size();
    probe.api->ReqQueryBankAccountMoneyByFuture(&q, probe.NextId());
    const auto notice = probe.spi.log.WaitFor(mark, "OnRtnQueryBankBalanceByFuture");
    ASSERT_TRUE(notice.has_value());
    // The bank's side is kept as well: 499000, not the 500000 a new bank starts with.
    EXPECT_DOUBLE_EQ(notice->As<CThostFtdcNotifyQueryAccountField>().BankFetchAmount, bankBalance);
}

} // namespace
