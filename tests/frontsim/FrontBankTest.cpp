/*
 * Runs bank transfers, bank balance queries and transfer serial queries through a trader client
 * against a front in the same process. A test readies a probe, notes the size of its callback log,
 * sends a request and compares the callbacks logged since then with the expected ones, written as
 * name and error number. Transfers in one test share the front's balances and serials, so the
 * order of the cases decides the sums and counts checked after them.
 */
#include "BankQueryRecord.h"
#include "FrontHarness.h"
#include "TransferRecord.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

class FrontBankTest : public ::testing::Test {
protected:
    // Runs once before the first fixture is constructed, so both variables are set before any
    // front of this suite starts.
    static void SetUpTestSuite() {
        SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
        SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "100000");
    }

    // gtest constructs a fixture for each test, so each test has its own front object, and
    // switching the bank off in one does not touch the front of another.
    InProcessFront front;
};

// The transfer's callbacks, "name error" each, up to the barrier.
std::vector<std::string> Send(TraderProbe& probe, CThostFtdcReqTransferField request) {
    // Taken before the request goes out: a reply that arrives at once still counts, and callbacks
    // of earlier requests do not.
    const std::size_t mark = probe.spi.log.Size();
    // Only 202001 goes from bank to futures; any other code, 202002 in these tests, is sent the
    // other way.
    const bool toFuture = std::strcmp(request.TradeCode, "202001") == 0;
    if (toFuture) {
        probe.api->ReqFromBankToFutureByFuture(&request, 1);
    } else {
        probe.api->ReqFromFutureToBankByFuture(&request, 1);
    }
    probe.Barrier();
    std::vector<std::string> steps;
    for (const Callback& c : probe.spi.log.Since(mark)) {
        if (c.name.find("Bank") != std::string::npos) {
            // Responses and error returns carry the error in their info part. A plain return has
            // no info, so its error is read from the record: that is how a transfer the bank
            // itself refuses shows up as "OnRtnFromBankToFutureByFuture 2002".
            const int error = c.hasInfo ? c.errorId : c.As<CThostFtdcRspTransferField>().ErrorID;
            steps.push_back(c.name + " " + std::to_string(error));
        }
    }
    return steps;
}

TEST_F(FrontBankTest, BanksRegistrationsAndBalance) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    const auto banks =
        probe.Ask<CThostFtdcQryTransferBankField>(&CThostFtdcTraderApi::ReqQryTransferBank, "OnRspQryTransferBank");
    ASSERT_EQ(banks.size(), 5u);
    EXPECT_EQ(Utf8(banks[0].As<CThostFtdcTransferBankField>().BankName), "工商银行");
    EXPECT_TRUE(banks.back().isLast);

    // The lambda blanks the whole request, so no field of it narrows the answer; the two
    // registrations still have to be those of the probe's investor.
    const auto registered = probe.Ask<CThostFtdcQryAccountregisterField>(
        &CThostFtdcTraderApi::ReqQryAccountregister, "OnRspQryAccountregister",
        [](CThostFtdcQryAccountregisterField& q) { std::memset(&q, 0, sizeof q); });
    ASSERT_EQ(registered.size(), 2u);
    const auto first = registered[0].As<CThostFtdcAccountregisterField>();
    EXPECT_STREQ(first.BankAccount, "6222021001000000001");
    EXPECT_STREQ(first.AccountID, "000001");
    EXPECT_EQ(Utf8(first.CustomerName), "张三");

    // An answered query gives one return with error 0. A refused one gives a response and an error
    // return, both with the same number, and no balance.
    struct BalanceCase {
        const char* bankPassword;
        const char* fundPassword;
        const char* bankAccount;
        std::vector<std::string> steps;
    };
    // Each refusal changes one value of the good case: the fund password gives 2001, the bank
    // password 2002 and the account 2004.
    const BalanceCase cases[] = {
        {"111111", "123456", "6222021001000000001", {"OnRtnQueryBankBalanceByFuture 0"}},
        {"111111",
         "000000",
         "6222021001000000001",
         {"OnRspQueryBankAccountMoneyByFuture 2001", "OnErrRtnQueryBankBalanceByFuture 2001"}},
        {"000000",
         "123456",
         "6222021001000000001",
         {"OnRspQueryBankAccountMoneyByFuture 2002", "OnErrRtnQueryBankBalanceByFuture 2002"}},
        {"111111",
         "123456",
         "6222029999999999999",
         {"OnRspQueryBankAccountMoneyByFuture 2004", "OnErrRtnQueryBankBalanceByFuture 2004"}},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.bankAccount);
        CThostFtdcReqQueryAccountField q =
            BankQueryRecord().Bank("1", c.bankAccount).Passwords(c.bankPassword, c.fundPassword);
        const std::size_t mark = probe.spi.log.Size();
        probe.api->ReqQueryBankAccountMoneyByFuture(&q, probe.NextId());
        probe.Barrier();
        std::vector<std::string> steps;
        for (const Callback& cb : probe.spi.log.Since(mark)) {
            if (cb.name.find("Bank") != std::string::npos) {
                // The same choice as in Send, but the record of a balance notice is of another
                // type, so the ErrorID has to be read through that one.
                steps.push_back(
                    cb.name + " " +
                    std::to_string(cb.hasInfo ? cb.errorId : cb.As<CThostFtdcNotifyQueryAccountField>().ErrorID));
                if (cb.name == "OnRtnQueryBankBalanceByFuture") {
                    const auto notice = cb.As<CThostFtdcNotifyQueryAccountField>();
                    EXPECT_STREQ(notice.BankID, "1");
                    // No transfer runs in this test, so this is the balance the bank starts with.
                    // The transfer tests calculate from the same 500000.
                    EXPECT_DOUBLE_EQ(notice.BankFetchAmount, 500000);
                    // The password sent with the query must not come back in the notice.
                    EXPECT_STREQ(notice.BankPassWord, "");
                }
            }
        }
        EXPECT_EQ(steps, c.steps) << c.bankPassword << " " << c.fundPassword;
    }
}

TEST_F(FrontBankTest, TransfersMoveMoneyAndLeaveSerials) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    struct TransferCase {
        const char* what;
        CThostFtdcReqTransferField request;
        std::vector<std::string> steps;
    };
    // The cases run in this order on one account. A refusal by the front (2001, 2004, 2005, 31)
    // gives a response and an error return. A refusal by the bank (2002, 2003) comes in the
    // ordinary return, with its error in the record. After the first two cases the bank holds
    // 500000 - 1000 + 400 = 499400, so 600000 is more than it has.
    const TransferCase cases[] = {
        {"bank to futures",
         TransferRecord().Passwords("111111", "123456").Amount(1000),
         {"OnRtnFromBankToFutureByFuture 0"}},
        {"futures to bank",
         TransferRecord().TradeCode("202002").Passwords("111111", "123456").Amount(400),
         {"OnRtnFromFutureToBankByFuture 0"}},
        {"wrong fund password",
         TransferRecord().Passwords("111111", "654321").Amount(10),
         {"OnRspFromBankToFutureByFuture 2001", "OnErrRtnBankToFutureByFuture 2001"}},
        {"unsigned account",
         TransferRecord().TradeCode("202002").Bank("1", "6222020000000000000").Passwords("111111", "123456").Amount(10),
         {"OnRspFromFutureToBankByFuture 2004", "OnErrRtnFutureToBankByFuture 2004"}},
        {"no amount",
         TransferRecord().Passwords("111111", "123456").Amount(0),
         {"OnRspFromBankToFutureByFuture 2005", "OnErrRtnBankToFutureByFuture 2005"}},
        {"over the withdrawal quota",
         TransferRecord().TradeCode("202002").Passwords("111111", "123456").Amount(5000000),
         {"OnRspFromFutureToBankByFuture 31", "OnErrRtnFutureToBankByFuture 31"}},
        {"the bank refuses its password",
         TransferRecord().Passwords("999999", "123456").Amount(10),
         {"OnRtnFromBankToFutureByFuture 2002"}},
        {"more than the bank holds",
         TransferRecord().Passwords("111111", "123456").Amount(600000),
         {"OnRtnFromBankToFutureByFuture 2003"}},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Send(probe, c.request), c.steps) << c.what;
    }
    // Only the first two cases may move money; a refused amount that was booked all the same would
    // show in these two sums.
    const auto account = probe.Account();
    EXPECT_DOUBLE_EQ(account.Deposit, 1000);
    EXPECT_DOUBLE_EQ(account.Withdraw, 400);

    // The answer also holds serials of earlier days, so it is cut down to the front's trading day.
    // Four of the eight cases leave one: the two that went through and the two the bank refused.
    // The four the front refused leave none.
    const auto serials = SerialsOfDay(probe.Ask<CThostFtdcQryTransferSerialField>(
                                          &CThostFtdcTraderApi::ReqQryTransferSerial, "OnRspQryTransferSerial"),
                                      front.GetBroker().TradingDay());
    ASSERT_EQ(serials.size(), 4u);
    const auto& deposit = serials[0];
    EXPECT_STREQ(deposit.TradeCode, "202001");
    EXPECT_DOUBLE_EQ(deposit.TradeAmount, 1000);
    EXPECT_EQ(deposit.AvailabilityFlag, THOST_FTDC_AVAF_Valid);
    // Serial numbers grow in the order of the transfers.
    EXPECT_GT(serials[1].PlateSerial, deposit.PlateSerial);
    // The last serial is that of the last case, the 600000 the bank did not hold.
    EXPECT_EQ(serials[3].ErrorID, 2003);

    // The bank's balance follows the transfers.
    CThostFtdcReqQueryAccountField q = BankQueryRecord().Passwords("111111", "123456");
    const std::size_t mark = probe.spi.log.Size();
    probe.api->ReqQueryBankAccountMoneyByFuture(&q, probe.NextId());
    const auto notice = probe.spi.log.WaitFor(mark, "OnRtnQueryBankBalanceByFuture");
    ASSERT_TRUE(notice.has_value());
    // 499400: the transfers refused with 2002 and 2003 took nothing from the bank.
    EXPECT_DOUBLE_EQ(notice->As<CThostFtdcNotifyQueryAccountField>().BankFetchAmount, 500000 - 1000 + 400);
}

// Before the day's transfers the answer holds the investor's earlier days: four transfers of each signed account,
// oldest first, dated back from the local date, of trading days before the front's, the last one refused by the
// bank; the day's come after them.
TEST_F(FrontBankTest, TheSerialsHoldEarlierDaysBeforeTheDays) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    ASSERT_EQ(Send(probe, TransferRecord().Passwords("111111", "123456").Amount(1000)),
              std::vector<std::string>{"OnRtnFromBankToFutureByFuture 0"});
    const auto answer = probe.Ask<CThostFtdcQryTransferSerialField>(&CThostFtdcTraderApi::ReqQryTransferSerial,
                                                                    "OnRspQryTransferSerial");
    // Four earlier transfers for each of two signed accounts, then the one just sent: 4 * 2 + 1 =
    // 9.
    ASSERT_EQ(answer.size(), 9u);
    SYSTEMTIME now;
    GetLocalTime(&now);
    char today[16];
    // Year, month and day are padded with zeros to a fixed width, so comparing the strings below
    // compares the dates.
    std::snprintf(today, sizeof today, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    // Empty at first, and so not greater than any date: the first serial passes the order check.
    std::string lastDate;
    std::vector<std::string> earlier;
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        const auto serial = answer[i].As<CThostFtdcTransferSerialField>();
        EXPECT_LT(std::string(serial.TradingDay), front.GetBroker().TradingDay());
        EXPECT_LT(std::string(serial.TradeDate), std::string(today));
        // Equal dates are allowed, since transfers of both accounts may fall on one day; only a
        // step back in time fails.
        EXPECT_GE(std::string(serial.TradeDate), lastDate);
        lastDate = serial.TradeDate;
        // Bank, trade code, amount, error and availability flag in one string. The flag is a
        // character and is appended as it is: "1 202001 800 2002 0" is a refused transfer whose
        // flag is 0, where those that went through have 1.
        earlier.push_back(std::string(serial.BankID) + " " + serial.TradeCode + " " +
                          std::to_string(static_cast<int>(serial.TradeAmount)) + " " + std::to_string(serial.ErrorID) +
                          " " + serial.AvailabilityFlag);
    }
    EXPECT_EQ(earlier, (std::vector<std::string>{"1 202001 20000 0 1", "4 202001 20000 0 1", "1 202001 5000 0 1",
                                                 "4 202001 5000 0 1", "1 202002 2000 0 1", "4 202002 2000 0 1",
                                                 "1 202001 800 2002 0", "4 202001 800 2002 0"}));
    const auto latest = answer[8].As<CThostFtdcTransferSerialField>();
    EXPECT_EQ(std::string(latest.TradingDay), front.GetBroker().TradingDay());
    EXPECT_DOUBLE_EQ(latest.TradeAmount, 1000);
    // They moved no money.
    EXPECT_DOUBLE_EQ(probe.Account().Deposit, 1000);
}

TEST_F(FrontBankTest, ABankServiceTurnedOffRefusesEveryTransfer) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    {
        // The lock ends with this block, before Send. Held any longer, it would block a request
        // whose handling needs the same mutex while this thread waits for the reply.
        std::lock_guard lock(front.GetBroker().Mutex());
        front.GetBroker().SetBankEnabled(false);
    }
    // Passwords and amount are good, so 2000 can only come from the switch. The front refuses by
    // itself: there is no ordinary return, as there would be for a refusal by the bank.
    EXPECT_EQ(Send(probe, TransferRecord().Passwords("111111", "123456").Amount(10)),
              (std::vector<std::string>{"OnRspFromBankToFutureByFuture 2000", "OnErrRtnBankToFutureByFuture 2000"}));
}

} // namespace
