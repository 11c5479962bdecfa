/*
 * Checks how the trading manager handles transfers between a bank account and a futures account,
 * from the outgoing request to the answer coming back. Outgoing requests are caught by a
 * RecordingTrader, which keeps a copy of the record each call carried, while answers are fed
 * straight into the Store methods or through the callbacks of CTraderSpi. The outcome is then read
 * from the getters, the queue of waiting queries, the recorded results and the trace text.
 * Passwords are followed the whole way: they must reach the library, yet be gone afterwards from
 * the records left behind and never show in the trace.
 */
#include "ResultRecorder.h"
#include "BankBalanceRecord.h"
#include "BankQueryRecord.h"
#include "TransferRecord.h"
#include "CTraderSpi.h"
#include "CtpLoginIdentity.h"
#include "TraceCapture.h"
#include "TradeMessages.h"
#include "TradingTesting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The rest of the record stays zeroed, so BankID alone tells the parts of a list apart.
CThostFtdcTransferBankField Bank(const char* id) {
    CThostFtdcTransferBankField bank = {};
    SetFieldText(bank.BankID, id);
    return bank;
}

// The transfer of these tests, through a broker apart from the session's 9999.
TransferRecord Transfer() {
    // Broker 8888 shows whether a request keeps the broker it was given or takes the session's
    // 9999.
    return TransferRecord()
        .Investor("8888", "000001")
        .Bank("1", "6222020000000001")
        .Passwords("bank-secret", "fund-secret");
}

// The session's request counter at a value of the test's own, and back as it was afterwards.
class ScopedRequestCounter {
public:
    // The exchange sets the new value and fetches the old one in a single step, so no number drawn
    // in between is lost.
    explicit ScopedRequestCounter(int value) : m_saved(g_nRequestID.exchange(value)) {}
    ~ScopedRequestCounter() { g_nRequestID = m_saved; }
    // A copy would put the counter back a second time when it is destroyed, possibly over a newer
    // value.
    ScopedRequestCounter(const ScopedRequestCounter&) = delete;
    ScopedRequestCounter& operator=(const ScopedRequestCounter&) = delete;

private:
    int m_saved;
};

class TransfersTest : public TraceCapture {
protected:
    // Declared ahead of the manager, so it is built first and destroyed last, and the session's
    // identity covers the manager's whole life.
    ScopedIdentity m_identity{"9999", "000001", "000001"};
    TradingProbe m_manager;
};

// Parts are gathered apart from the published list, and the last flag swaps them in. The getter's
// return value says whether the list is current; the records it copies are those of the last
// completed answer.
TEST_F(TransfersTest, ListBecomesCurrentOnItsLastPart) {
    std::vector<CThostFtdcTransferBankField> banks;
    const CThostFtdcTransferBankField parts[] = {Bank("1"), Bank("2"), Bank("3")};
    m_manager.StoreTransferBanks(&parts[0], false);
    m_manager.StoreTransferBanks(&parts[1], false);
    // Two of three parts have arrived: the list is not current, and the partial records stay
    // hidden.
    EXPECT_FALSE(m_manager.GetTransferBanks(banks));
    EXPECT_THAT(banks, IsEmpty());
    m_manager.StoreTransferBanks(&parts[2], true);
    EXPECT_TRUE(m_manager.GetTransferBanks(banks));
    ASSERT_EQ(banks.size(), 3u);
    EXPECT_EQ(FieldText(banks[2].BankID), "3");

    // The next answer replaces the list only when it completes, and may be empty.
    m_manager.StoreTransferBanks(&parts[0], false);
    // Bank 1 of the new answer is waiting unseen, so the three records of the previous answer are
    // still handed out.
    m_manager.GetTransferBanks(banks);
    EXPECT_EQ(banks.size(), 3u);
    // A null record with the last flag adds nothing but still completes the answer, which
    // publishes the single bank gathered before it.
    m_manager.StoreTransferBanks(nullptr, true);
    m_manager.GetTransferBanks(banks);
    EXPECT_EQ(banks.size(), 1u);
    // With nothing gathered since the last completion, the same call publishes an empty list. It
    // would show bank 1 again if completing an answer did not also reset the gathered parts.
    m_manager.StoreTransferBanks(nullptr, true);
    m_manager.GetTransferBanks(banks);
    EXPECT_THAT(banks, IsEmpty());
}

TEST_F(TransfersTest, EachListMarksItsOwnKindAndFlag) {
    // All three queries wait in the queue, so a store that finishes the wrong kind shows up as a
    // wrong remainder.
    for (const CtpQueryKind kind : {CTP_QUERY_TRANSFER_BANK, CTP_QUERY_TRANSFER_SERIAL, CTP_QUERY_ACCOUNT_REGISTER}) {
        m_manager.EnqueueQuery(kind, {});
    }
    CThostFtdcTransferSerialField serial = {};
    serial.PlateSerial = 7;
    EXPECT_EQ(m_manager.GetTransferSerialVersion(), 0);
    m_manager.StoreTransferSerials(&serial, true);
    EXPECT_EQ(m_manager.GetTransferSerialVersion(), 1);
    // Only the serial query is done; the other two keep their places, and their lists below are
    // still not current.
    EXPECT_THAT(m_manager.QueuedKinds(), ElementsAre(CTP_QUERY_TRANSFER_BANK, CTP_QUERY_ACCOUNT_REGISTER));
    std::vector<CThostFtdcTransferSerialField> serials;
    std::vector<CThostFtdcTransferBankField> banks;
    std::vector<CThostFtdcAccountregisterField> registers;
    EXPECT_TRUE(m_manager.GetTransferSerials(serials));
    EXPECT_FALSE(m_manager.GetTransferBanks(banks));
    EXPECT_FALSE(m_manager.GetAccountRegisters(registers));

    CThostFtdcAccountregisterField registration = {};
    SetFieldText(registration.BankAccount, "6222020000000001");
    m_manager.StoreAccountRegisters(&registration, true);
    EXPECT_THAT(m_manager.QueuedKinds(), ElementsAre(CTP_QUERY_TRANSFER_BANK));
    EXPECT_TRUE(m_manager.GetAccountRegisters(registers));
    ASSERT_EQ(registers.size(), 1u);
    // The version moves with the serial list alone: completing the account registers leaves it at
    // 1.
    EXPECT_EQ(m_manager.GetTransferSerialVersion(), 1);
}

TEST_F(TransfersTest, SendingABankQueryMakesTheListStale) {
    RecordingTrader trader(m_manager);
    const CThostFtdcTransferBankField bank = Bank("1");
    m_manager.StoreTransferBanks(&bank, true);
    std::vector<CThostFtdcTransferBankField> banks;
    EXPECT_TRUE(m_manager.GetTransferBanks(banks));
    m_manager.SendQueryTransferBanks();
    // Sending drops the current mark at once but keeps the records, so a caller still gets the old
    // bank along with the false, until the next complete answer makes the list current again.
    EXPECT_FALSE(m_manager.GetTransferBanks(banks));
    EXPECT_EQ(banks.size(), 1u);
    m_manager.StoreTransferBanks(&bank, true);
    EXPECT_TRUE(m_manager.GetTransferBanks(banks));
}

// The request methods take the caller's record by reference, hand it to the library and then blank
// both passwords in it. The library's copy must therefore hold the passwords while the caller's
// record no longer does.
TEST_F(TransfersTest, TransfersGoOutAndTheirPasswordsAreWiped) {
    RecordingTrader trader(m_manager);
    // A transfer always goes out as request 1, whatever the session's own counter has reached.
    const ScopedRequestCounter counter(40);
    // A named record rather than a temporary, because the wiping is checked on this very object
    // further down.
    CThostFtdcReqTransferField toFutures = Transfer();
    m_manager.RequestBankToFuture(toFutures);
    CThostFtdcReqTransferField toBank = Transfer().TradeCode("202002");
    m_manager.RequestFutureToBank(toBank);

    const auto inCalls = trader.Calls("ReqFromBankToFutureByFuture");
    const auto outCalls = trader.Calls("ReqFromFutureToBankByFuture");
    ASSERT_EQ(inCalls.size(), 1u);
    ASSERT_EQ(outCalls.size(), 1u);
    EXPECT_EQ(inCalls[0].requestId, 1);
    EXPECT_EQ(outCalls[0].requestId, 1);
    EXPECT_EQ(g_nRequestID.load(), 40) << "a transfer takes no number of the counter";
    const auto in = trader.library.RecordOf<CThostFtdcReqTransferField>(inCalls[0]);
    const auto out = trader.library.RecordOf<CThostFtdcReqTransferField>(outCalls[0]);
    CThostFtdcReqTransferField expectedIn = Transfer();
    // Comparing every byte shows that this direction changes nothing before sending: even broker
    // 8888 goes out as given.
    EXPECT_EQ(std::memcmp(&in, &expectedIn, sizeof in), 0);
    // The other direction replaces the given broker 8888 with the session's.
    EXPECT_EQ(FieldText(out.BrokerID), "9999");
    EXPECT_EQ(FieldText(out.TradeCode), "202002");
    EXPECT_EQ(FieldText(out.BankPassWord), "bank-secret");
    EXPECT_EQ(FieldText(out.Password), "fund-secret");

    for (const CThostFtdcReqTransferField* record : {&toFutures, &toBank}) {
        SCOPED_TRACE(record == &toFutures ? "to futures" : "to bank");
        EXPECT_EQ(FieldText(record->BankPassWord), "");
        EXPECT_EQ(FieldText(record->Password), "");
        // Wiping is limited to the two passwords; the remaining fields survive for the caller.
        EXPECT_EQ(FieldText(record->BankAccount), "6222020000000001");
    }
    // The session's broker is written into the caller's own record, not just into what is sent.
    EXPECT_EQ(FieldText(toBank.BrokerID), "9999");
    // The traced calls never show the passwords.
    EXPECT_THAT(Written(), Not(HasSubstr("secret")));
}

// Wiping must not depend on a send having happened, or typed passwords would linger in the record
// whenever no trader is connected.
TEST_F(TransfersTest, WithoutTraderNothingGoesOutAndThePasswordsAreWipedAllTheSame) {
    CThostFtdcReqTransferField request = Transfer();
    m_manager.RequestBankToFuture(request);
    EXPECT_EQ(FieldText(request.BankPassWord), "");
    // The first call has blanked the passwords, so the record is filled anew; otherwise the second
    // check would pass without any wiping.
    request = Transfer();
    m_manager.RequestFutureToBank(request);
    EXPECT_EQ(FieldText(request.Password), "");
    EXPECT_EQ(Written(), "");
}

// This query is sent from a record the manager holds, so it is the manager's copy that has to lose
// its passwords, and only after the library has accepted the call.
TEST_F(TransfersTest, BankBalanceQueryForgetsItsPasswordsOnceSent) {
    RecordingTrader trader(m_manager);
    const CThostFtdcReqQueryAccountField query =
        BankQueryRecord::Bare().TradeCode("204002").Bank("1", "").Passwords("bank-secret", "fund-secret");
    m_manager.SetBankQueryRecord(query);
    m_manager.SendQueryBankBalance();
    const auto calls = trader.Calls("ReqQueryBankAccountMoneyByFuture");
    ASSERT_EQ(calls.size(), 1u);
    const auto sent = trader.library.RecordOf<CThostFtdcReqQueryAccountField>(calls[0]);
    EXPECT_EQ(FieldText(sent.BankPassWord), "bank-secret");
    EXPECT_EQ(FieldText(sent.Password), "fund-secret");
    EXPECT_EQ(FieldText(sent.AccountID), "000001");
    EXPECT_EQ(FieldText(m_manager.m_bankQueryRecord.BankPassWord), "");
    EXPECT_EQ(FieldText(m_manager.m_bankQueryRecord.Password), "");
    // The bank outlives the send; just the passwords are cleared.
    EXPECT_EQ(FieldText(m_manager.m_bankQueryRecord.BankID), "1");
}

// A send the library refuses is tried again at the next tick, with the passwords the trader typed.
TEST_F(TransfersTest, ARefusedBankBalanceQueryKeepsItsPasswordsForTheRetry) {
    RecordingTrader trader(m_manager);
    m_manager.SetBankQueryRecord(
        BankQueryRecord::Bare().TradeCode("204002").Bank("1", "").Passwords("bank-secret", "fund-secret"));
    // Any send now returns -3, a refusal, until the result is set back to 0.
    trader.library.result = -3;
    m_manager.SendQueryBankBalance();
    trader.library.result = 0;
    // The record is not set again, so the passwords of this second send can only come from the one
    // kept after the refusal.
    m_manager.SendQueryBankBalance();
    const auto calls = trader.Calls("ReqQueryBankAccountMoneyByFuture");
    // The refused call is recorded as well, which makes index 1 the retry.
    ASSERT_EQ(calls.size(), 2u);
    const auto retried = trader.library.RecordOf<CThostFtdcReqQueryAccountField>(calls[1]);
    EXPECT_EQ(FieldText(retried.BankPassWord), "bank-secret");
    EXPECT_EQ(FieldText(retried.Password), "fund-secret");
    EXPECT_EQ(FieldText(m_manager.m_bankQueryRecord.BankPassWord), "");
    EXPECT_EQ(FieldText(m_manager.m_bankQueryRecord.Password), "");
}

TEST_F(TransfersTest, BankBalanceNotice) {
    const CThostFtdcNotifyQueryAccountField notice = BankBalanceRecord("1", 52000.5).Password("bank-secret");
    m_manager.StoreBankBalanceNotice(&notice);
    // A null notice must leave the stored one alone, as the bank and amount read below show.
    m_manager.StoreBankBalanceNotice(nullptr);
    CThostFtdcNotifyQueryAccountField copy = {};
    m_manager.GetBankBalanceNotice(copy);
    EXPECT_EQ(FieldText(copy.BankID), "1");
    EXPECT_EQ(copy.BankFetchAmount, 52000.5);
    // The password that came with the notice is dropped on the way into the store.
    EXPECT_EQ(FieldText(copy.BankPassWord), "");
    m_manager.ClearBankBalanceNotice();
    // The copy still holds bank 1 from the earlier read, so an empty id proves that the getter
    // overwrites it with the cleared record.
    m_manager.GetBankBalanceNotice(copy);
    EXPECT_EQ(FieldText(copy.BankID), "");
}

// The returns that hand their records on, through the traced callback base.
class ReturnCallbacksTest : public TransfersTest {
protected:
    // The callback object is given no manager, so the instance set here is what leads its
    // callbacks to m_manager.
    ScopedInstance m_instance{m_manager};
    CTraderSpi m_spi;
};

// Each return becomes one result, carrying its direction, ErrorID and message, and asks for fresh
// transfer history and account figures. A refused transfer does so as well as a completed one.
TEST_F(ReturnCallbacksTest, TransferResultsReachTheWindowAndTheQueriesFollow) {
    ResultRecorder results(m_manager);
    CThostFtdcRspTransferField done = {};
    SetFieldText(done.TradeCode, "202001");
    m_spi.OnRtnFromBankToFutureByFuture(&done);
    CThostFtdcRspTransferField refused = {};
    refused.ErrorID = 5;
    // The text goes in as GBK bytes and must come out as the same wide string in the result below.
    SetFieldText(refused.ErrorMsg, Gbk(L"银行余额不足"));
    m_spi.OnRtnFromFutureToBankByFuture(&refused);

    const std::vector<RspInfo> taken = results.Take();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].nDataId, CTP_RSP_BANK_TO_FUTURE);
    EXPECT_EQ(taken[0].nResult, 0);
    EXPECT_EQ(taken[0].strMessage, L"");
    EXPECT_EQ(taken[1].nDataId, CTP_RSP_FUTURE_TO_BANK);
    EXPECT_EQ(taken[1].nResult, 5);
    EXPECT_EQ(taken[1].strMessage, L"银行余额不足");
    // Queued once each while still waiting, the history ahead of the account.
    EXPECT_THAT(m_manager.QueuedKinds(), ElementsAre(CTP_QUERY_TRANSFER_SERIAL, CTP_QUERY_TRADING_ACCOUNT));

    const std::string written = Written();
    EXPECT_TRUE(written.starts_with("<OnRtnFromBankToFutureByFuture>\r\n\tTradeCode [202001]\r\n"));
    EXPECT_THAT(written, HasSubstr("\tErrorID [5]\r\n"));
    EXPECT_TRUE(written.ends_with("</OnRtnFromFutureToBankByFuture>\r\n"));
}

TEST_F(ReturnCallbacksTest, NullRecordsOnlyTrace) {
    ResultRecorder results(m_manager);
    m_spi.OnRtnFromBankToFutureByFuture(nullptr);
    m_spi.OnRtnFromFutureToBankByFuture(nullptr);
    m_spi.OnRtnQueryBankBalanceByFuture(nullptr);
    m_spi.OnRtnTrade(nullptr);
    // The whole trace is compared, so a null record may give its opening and closing line but no
    // field in between.
    EXPECT_EQ(Written(), Crlf({"<OnRtnFromBankToFutureByFuture>", "</OnRtnFromBankToFutureByFuture>",
                               "<OnRtnFromFutureToBankByFuture>", "</OnRtnFromFutureToBankByFuture>",
                               "<OnRtnQueryBankBalanceByFuture>", "</OnRtnQueryBankBalanceByFuture>", "<OnRtnTrade>",
                               "</OnRtnTrade>"}));
    EXPECT_THAT(results.Take(), IsEmpty());
    EXPECT_TRUE(m_manager.QueueEmpty());
    EXPECT_THAT(m_manager.Notices(), IsEmpty());
}

TEST_F(ReturnCallbacksTest, BankBalanceNoticeIsStoredAndItsQueryDone) {
    // Queued first, so that the empty queue below shows the notice itself finished the query.
    m_manager.EnqueueQuery(CTP_QUERY_BANK_BALANCE, {});
    CThostFtdcNotifyQueryAccountField notice = BankBalanceRecord("1", 800.0);
    m_spi.OnRtnQueryBankBalanceByFuture(&notice);
    CThostFtdcNotifyQueryAccountField copy = {};
    m_manager.GetBankBalanceNotice(copy);
    EXPECT_EQ(copy.BankFetchAmount, 800.0);
    EXPECT_THAT(m_manager.QueuedKinds(), IsEmpty());
    // Amounts are traced with eight decimals.
    EXPECT_THAT(Written(), HasSubstr("\tBankFetchAmount [800.00000000]\r\n"));
}

TEST_F(ReturnCallbacksTest, TradeReturnGivesANoticeWhateverTheInvestor) {
    CThostFtdcTradeField trade = {};
    // Differs from the session's investor 000001, yet the trade must still raise a notice.
    SetFieldText(trade.InvestorID, "someone-else");
    SetFieldText(trade.TradeTime, "10:00:00");
    trade.Volume = 1;
    m_spi.OnRtnTrade(&trade);
    const std::vector<tagTradeMsgInfo> notices = m_manager.Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].TradeMsgKind, 11);
    const std::string written = Written();
    EXPECT_TRUE(written.starts_with("<OnRtnTrade>\r\n\tBrokerID []\r\n\tInvestorID [someone-else]\r\n"));
    // Price closes the traced record, and it reads zero because the test never sets it.
    EXPECT_TRUE(written.ends_with("\tPrice [0.00000000]\r\n</OnRtnTrade>\r\n"));
}

} // namespace
