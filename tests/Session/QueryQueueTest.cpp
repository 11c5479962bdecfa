/*
 * Checks the queue of session queries and the senders that turn its entries into trader API calls.
 * An entry moves from waiting to sent to done: EnqueueQuery adds it, PopPendingQuery offers it, a
 * sender issues the request and marks its kind sent, and once it is marked done PurgeDoneQueries
 * can remove it. The sender tests run a real trade handler and API wrapper over
 * RecordingTraderApi, which keeps the records and returns a chosen result, and they also compare
 * the captured trace. The login identity and the request counter are global, so SetUp sets the one
 * and the tests read the other before sending.
 */
#include "AccountRecord.h"
#include "BankQueryRecord.h"
#include "QuoteRecord.h"
#include "SessionTesting.h"
#include "TraceCapture.h"

#include "CTradeHandler.h"
#include "CtpLoginIdentity.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Call = RecordingTraderApi::Call;

class QueueTest : public ::testing::Test {
protected:
    // Expects an entry to be on offer and returns a copy of it; the entry itself stays in the
    // queue in its old state.
    CtpQueryRequest Pop() {
        CtpQueryRequest request;
        EXPECT_TRUE(m_manager.PopPendingQuery(request));
        return request;
    }

    ManagerProbe m_manager;
};

// A waiting or sent entry keeps a second one of its kind out. A done entry does not, so until the
// purge a kind can stand in the queue twice, once done and once waiting.
TEST_F(QueueTest, AKindIsQueuedOnceUntilItIsDone) {
    m_manager.EnqueueQuery(CTP_QUERY_POSITION, "");
    m_manager.EnqueueQuery(CTP_QUERY_POSITION, "");
    EXPECT_EQ(m_manager.States(CTP_QUERY_POSITION), std::vector<int>{CTP_QUERY_STATE_WAITING});
    m_manager.MarkQuerySent(CTP_QUERY_POSITION);
    m_manager.EnqueueQuery(CTP_QUERY_POSITION, "");
    EXPECT_EQ(m_manager.States(CTP_QUERY_POSITION), std::vector<int>{CTP_QUERY_STATE_SENT});
    m_manager.MarkQueryDone(CTP_QUERY_POSITION);
    m_manager.EnqueueQuery(CTP_QUERY_POSITION, "");
    EXPECT_EQ(m_manager.States(CTP_QUERY_POSITION), (std::vector<int>{CTP_QUERY_STATE_DONE, CTP_QUERY_STATE_WAITING}));
    m_manager.PurgeDoneQueries();
    EXPECT_EQ(m_manager.States(CTP_QUERY_POSITION), std::vector<int>{CTP_QUERY_STATE_WAITING});
}

// Entries are compared by kind alone. The second request is therefore dropped together with its
// hc2705, and the one entry keeps the parameter it was queued with.
TEST_F(QueueTest, TheParameterTakesNoPartInTheComparison) {
    m_manager.EnqueueQuery(CTP_QUERY_MARGIN_RATE, "rb2705");
    m_manager.EnqueueQuery(CTP_QUERY_MARGIN_RATE, "hc2705");
    ASSERT_EQ(m_manager.m_vecQueries.size(), 1u);
    const CtpQueryRequest request = Pop();
    EXPECT_EQ(request.kind, CTP_QUERY_MARGIN_RATE);
    EXPECT_EQ(request.state, CTP_QUERY_STATE_WAITING);
    EXPECT_EQ(request.param, "rb2705");
}

TEST_F(QueueTest, ASentEntryHoldsBackEverythingBehindIt) {
    m_manager.EnqueueQuery(CTP_QUERY_ORDER, "");
    m_manager.EnqueueQuery(CTP_QUERY_TRADE, "");
    EXPECT_EQ(Pop().kind, CTP_QUERY_ORDER);
    // Popping does not move the entry on; the sender does.
    EXPECT_EQ(Pop().kind, CTP_QUERY_ORDER);
    // One query is under way at a time: as long as the order query is sent but not done, nothing
    // is offered, although the trade query behind it is waiting.
    m_manager.MarkQuerySent(CTP_QUERY_ORDER);
    CtpQueryRequest request;
    EXPECT_FALSE(m_manager.PopPendingQuery(request));
    m_manager.MarkQueryDone(CTP_QUERY_ORDER);
    EXPECT_EQ(Pop().kind, CTP_QUERY_TRADE);
}

TEST_F(QueueTest, DoneEntriesAreSkippedAndPurgedInOrder) {
    m_manager.EnqueueQuery(CTP_QUERY_POSITION, "");
    m_manager.EnqueueQuery(CTP_QUERY_TRADING_ACCOUNT, "");
    m_manager.EnqueueQuery(CTP_QUERY_INVESTOR, "");
    m_manager.MarkQueryDone(CTP_QUERY_POSITION);
    // The done entry at the front is passed over even before the purge; the purge then removes it
    // and leaves the rest in their order.
    EXPECT_EQ(Pop().kind, CTP_QUERY_TRADING_ACCOUNT);
    m_manager.PurgeDoneQueries();
    ASSERT_EQ(m_manager.m_vecQueries.size(), 2u);
    EXPECT_EQ(m_manager.m_vecQueries[0].kind, CTP_QUERY_TRADING_ACCOUNT);
    EXPECT_EQ(m_manager.m_vecQueries[1].kind, CTP_QUERY_INVESTOR);
}

TEST_F(QueueTest, AnEmptyOrFinishedQueueOffersNothing) {
    CtpQueryRequest request;
    EXPECT_FALSE(m_manager.PopPendingQuery(request));
    m_manager.EnqueueQuery(CTP_QUERY_TRADE, "");
    m_manager.MarkQueryDone(CTP_QUERY_TRADE);
    EXPECT_FALSE(m_manager.PopPendingQuery(request));
}

// An answer can be stored before the sender gets to mark its query. MarkQuerySent must then leave
// the done entry alone: turned back to sent, it would hold up the queue for an answer that has
// already come.
TEST_F(QueueTest, AnAnswerThatOvertakesTheSenderIsNotWaitedForAgain) {
    m_manager.EnqueueQuery(CTP_QUERY_POSITION, "");
    m_manager.MarkQueryDone(CTP_QUERY_POSITION);
    m_manager.MarkQuerySent(CTP_QUERY_POSITION);
    EXPECT_EQ(m_manager.States(CTP_QUERY_POSITION), std::vector<int>{CTP_QUERY_STATE_DONE});
}

// The senders, with a session identity and a trader handler over a recording library object.
class SenderTest : public TraceCapture {
protected:
    void SetUp() override {
        TraceCapture::SetUp();
        // The senders fill their records from this identity, which is shared by the whole process;
        // the values are those that ExpectSession looks for.
        CtpLoginIdentity::Update([](CtpLoginIdentity& identity) {
            SetFieldText(identity.BrokerID, "9999");
            SetFieldText(identity.UserID, "10001");
            SetFieldText(identity.InvestorID, "10001");
        });
        m_manager.AttachTradeHandler(&m_handler);
    }
    // Detaches the handler while it is still alive, so the manager is not left pointing at it.
    void TearDown() override {
        m_manager.AttachTradeHandler(nullptr);
        TraceCapture::TearDown();
    }

    // The reference points into the library's list of calls, so it is to be read before the next
    // send adds to that list.
    const Call& OnlyCall() const {
        EXPECT_EQ(m_library.calls.size(), 1u);
        return m_library.calls.back();
    }

    // The order matters: the wrapper takes the address of the library object, and the handler that
    // of the wrapper. The manager comes last and so is destroyed first.
    RecordingTraderApi m_library;
    CTraderApi m_api{&m_library};
    CTradeHandler m_handler{"KVW 1.0.0", &m_api};
    ManagerProbe m_manager;
};

// One sender with what it must leave behind: the API method it calls, the line it adds to the
// trace on success or failure, and the contents of the record it passes. The three parameterised
// tests below run every row.
struct SenderCase {
    const char* name;
    CtpQueryKind kind;
    std::function<void(CCtpTradeDataMgr&)> send;
    const char* method;
    const wchar_t* success; // null: the sender writes no line of its own
    const wchar_t* failure; // with -3 in place of %d
    std::function<void(const RecordingTraderApi&, const Call&)> checkRecord;
};

void ExpectSession(const char* brokerId, const char* investorId) {
    EXPECT_STREQ(brokerId, "9999");
    EXPECT_STREQ(investorId, "10001");
}

// The failure lines are written out in full because their wording differs between senders: some
// say 错误序号 and others 序号. The name of a row becomes part of the test name, so it must be unique
// and made of letters, digits or underscores.
const SenderCase kSenderCases[] = {
    {"Positions", CTP_QUERY_POSITION, [](CCtpTradeDataMgr& m) { m.SendQueryPositions(); }, "ReqQryInvestorPosition",
     L"请求查询投资者持仓......发送成功", L"请求查询投资者持仓......发送失败，错误序号=[-3]",
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcQryInvestorPositionField>(call);
         ExpectSession(r.BrokerID, r.InvestorID);
         EXPECT_STREQ(r.InstrumentID, "");
     }},
    {"Orders", CTP_QUERY_ORDER, [](CCtpTradeDataMgr& m) { m.SendQueryOrders(); }, "ReqQryOrder",
     L"请求查询报单......发送成功", L"请求查询报单......发送失败，序号=[-3]",
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcQryOrderField>(call);
         ExpectSession(r.BrokerID, r.InvestorID);
         EXPECT_STREQ(r.ExchangeID, "");
     }},
    {"TradingAccount", CTP_QUERY_TRADING_ACCOUNT, [](CCtpTradeDataMgr& m) { m.SendQueryTradingAccount(); },
     "ReqQryTradingAccount", L"请求查询资金账户......发送成功", L"请求查询资金账户......发送失败，序号=[-3]",
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcQryTradingAccountField>(call);
         ExpectSession(r.BrokerID, r.InvestorID);
         EXPECT_STREQ(r.CurrencyID, "CNY");
         EXPECT_EQ(r.BizType, '\0');
     }},
    {"Trades", CTP_QUERY_TRADE, [](CCtpTradeDataMgr& m) { m.SendQueryTrades(); }, "ReqQryTrade",
     L"请求查询成交......发送成功", L"请求查询成交......发送失败，错误序号=[-3]",
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcQryTradeField>(call);
         ExpectSession(r.BrokerID, r.InvestorID);
     }},
    {"SettlementConfirm", CTP_QUERY_SETTLEMENT_CONFIRM, [](CCtpTradeDataMgr& m) { m.SendQuerySettlementConfirm(); },
     "ReqQrySettlementInfoConfirm", L"请求查询结算信息确认......发送成功",
     L"请求查询结算信息确认......发送失败，错误序号=[-3]",
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcQrySettlementInfoConfirmField>(call);
         ExpectSession(r.BrokerID, r.InvestorID);
         EXPECT_STREQ(r.CurrencyID, "CNY");
     }},
    {"SettlementInfo", CTP_QUERY_SETTLEMENT_INFO, [](CCtpTradeDataMgr& m) { m.SendQuerySettlementInfo(); },
     "ReqQrySettlementInfo", L"请求查询投资者结算结果......发送成功",
     L"请求查询投资者结算结果......发送失败，错误序号=[-3]",
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcQrySettlementInfoField>(call);
         ExpectSession(r.BrokerID, r.InvestorID);
         EXPECT_STREQ(r.TradingDay, "");
     }},
    {"Investor", CTP_QUERY_INVESTOR, [](CCtpTradeDataMgr& m) { m.SendQueryInvestor(); }, "ReqQryInvestor", nullptr,
     nullptr,
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcQryInvestorField>(call);
         ExpectSession(r.BrokerID, r.InvestorID);
     }},
    {"TransferBanks", CTP_QUERY_TRANSFER_BANK, [](CCtpTradeDataMgr& m) { m.SendQueryTransferBanks(); },
     "ReqQryTransferBank", L"请求查询转帐银行......发送成功", L"请求查询转帐银行......发送失败，错误序号=[-3]",
     [](const RecordingTraderApi&, const Call& call) {
         // The whole record is compared byte by byte, so this query must carry no session fields
         // either.
         EXPECT_EQ(call.record, std::vector<char>(sizeof(CThostFtdcQryTransferBankField), 0));
     }},
    {"TransferSerials", CTP_QUERY_TRANSFER_SERIAL, [](CCtpTradeDataMgr& m) { m.SendQueryTransferSerials(); },
     "ReqQryTransferSerial", L"请求查询转帐流水......发送成功", L"请求查询转帐流水......发送失败，错误序号=[-3]",
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcQryTransferSerialField>(call);
         EXPECT_STREQ(r.BrokerID, "9999");
         EXPECT_STREQ(r.AccountID, "10001");
         EXPECT_STREQ(r.BankID, "");
     }},
    {"BankBalance", CTP_QUERY_BANK_BALANCE, [](CCtpTradeDataMgr& m) { m.SendQueryBankBalance(); },
     "ReqQueryBankAccountMoneyByFuture", L"期货发起查询银行余额请求......发送成功",
     L"期货发起查询银行余额请求......发送失败，错误序号=[-3]",
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcReqQueryAccountField>(call);
         // The trade code and the bank are those SetUp stored in the manager's bank record; the
         // broker and the account are the session's.
         EXPECT_STREQ(r.TradeCode, "204002");
         EXPECT_STREQ(r.BankID, "1");
         EXPECT_STREQ(r.BankBranchID, "0000");
         EXPECT_STREQ(r.BrokerID, "9999");
         EXPECT_STREQ(r.AccountID, "10001");
     }},
    {"AccountRegister", CTP_QUERY_ACCOUNT_REGISTER, [](CCtpTradeDataMgr& m) { m.SendQueryAccountRegister(); },
     "ReqQryAccountregister", L"请求查询银期签约关系......发送成功", L"请求查询银期签约关系......发送失败，序号=[-3]",
     [](const RecordingTraderApi&, const Call& call) {
         EXPECT_EQ(call.record, std::vector<char>(sizeof(CThostFtdcQryAccountregisterField), 0));
     }},
    {"MarginRate", CTP_QUERY_MARGIN_RATE, [](CCtpTradeDataMgr& m) { m.SendQueryMarginRate("rb2705"); },
     "ReqQryInstrumentMarginRate", L"请求查询合约保证金率......发送成功",
     L"请求查询合约保证金率......发送失败，错误序号=[-3]",
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcQryInstrumentMarginRateField>(call);
         ExpectSession(r.BrokerID, r.InvestorID);
         // The contract code belongs in InstrumentID alone; reserve1 must stay empty.
         EXPECT_STREQ(r.InstrumentID, "rb2705");
         EXPECT_EQ(r.HedgeFlag, '1');
         EXPECT_STREQ(r.reserve1, "");
     }},
    {"OptionTradeCost", CTP_QUERY_OPTION_TRADE_COST,
     [](CCtpTradeDataMgr& m) { m.SendQueryOptionTradeCost("IO2703-C-4000"); }, "ReqQryOptionInstrTradeCost", nullptr,
     nullptr,
     [](const RecordingTraderApi& api, const Call& call) {
         const auto r = api.RecordOf<CThostFtdcQryOptionInstrTradeCostField>(call);
         ExpectSession(r.BrokerID, r.InvestorID);
         EXPECT_STREQ(r.InstrumentID, "IO2703-C-4000");
         EXPECT_EQ(r.HedgeFlag, '1');
         // The input price is the previous settlement price of the quote stored in SetUp, 118.6,
         // and not its last price of 120.
         EXPECT_EQ(r.InputPrice, 118.6);
         EXPECT_EQ(r.UnderlyingPrice, 0.0);
     }},
};

class SenderCaseTest : public SenderTest, public ::testing::WithParamInterface<SenderCase> {
protected:
    void SetUp() override {
        SenderTest::SetUp();
        // Two senders need data beforehand: the bank balance query builds on this record, and the
        // option cost query takes its price from the quote below and is dropped without one.
        const CThostFtdcReqQueryAccountField bankQuery = BankQueryRecord::Bare().TradeCode("204002").Bank("1", "");
        m_manager.SetBankQueryRecord(bankQuery);
        const CThostFtdcDepthMarketDataField quote = QuoteRecord("IO2703-C-4000", 120.0).PreSettlement(118.6);
        m_manager.StoreDepthMarketData(&quote);
        // The senders change the state of an entry by its kind, so there has to be one in the
        // queue for the tests to look at.
        m_manager.EnqueueQuery(GetParam().kind, "");
    }

    // The end of the trace block that is named after the API method. A sender's own line, where it
    // has one, follows directly after it.
    std::string BlockEnd() const { return std::string("</") + GetParam().method + ">\r\n"; }
};

TEST_P(SenderCaseTest, ASuccessfulSendFillsTheRecordWritesItsLineAndMarksTheKindSent) {
    const SenderCase& c = GetParam();
    // Read before the send, because the call must carry the counter's old value and leave it one
    // higher. Other tests use the same counter, so a fixed number would not do.
    const int requestId = g_nRequestID;
    c.send(m_manager);
    const Call& call = OnlyCall();
    EXPECT_EQ(call.method, c.method);
    EXPECT_EQ(call.requestId, requestId);
    EXPECT_EQ(g_nRequestID, requestId + 1);
    c.checkRecord(m_library, call);
    EXPECT_EQ(m_manager.States(c.kind), std::vector<int>{CTP_QUERY_STATE_SENT});

    const std::string written = Written();
    const std::string opening = std::string("<") + c.method + ">\r\n";
    EXPECT_EQ(written.compare(0, opening.size(), opening), 0) << written;
    // Only the beginning and the end of the trace are compared. A sender without a line of its own
    // must end with the closing tag, which also shows that it adds nothing.
    const std::string tail = c.success != nullptr ? BlockEnd() + Crlf({Gbk(c.success)}) : BlockEnd();
    ASSERT_GE(written.size(), tail.size());
    EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
}

TEST_P(SenderCaseTest, ARefusedSendWritesTheFailureLineAndLeavesTheEntryWaiting) {
    const SenderCase& c = GetParam();
    m_library.result = -3;
    c.send(m_manager);
    EXPECT_EQ(OnlyCall().method, c.method);
    // No answer will come to a refused request. Marked sent, the entry would hold back everything
    // behind it, so it has to stay waiting.
    EXPECT_EQ(m_manager.States(c.kind), std::vector<int>{CTP_QUERY_STATE_WAITING});
    const std::string written = Written();
    const std::string tail = c.failure != nullptr ? BlockEnd() + Crlf({Gbk(c.failure)}) : BlockEnd();
    ASSERT_GE(written.size(), tail.size());
    EXPECT_EQ(written.substr(written.size() - tail.size()), tail);

    // The next tick takes the same entry again.
    m_library.result = 0;
    c.send(m_manager);
    EXPECT_EQ(m_manager.States(c.kind), std::vector<int>{CTP_QUERY_STATE_SENT});
}

// The senders give up before they touch the library or the trace. The entry keeps waiting, so the
// query is not lost while no handler is attached.
TEST_P(SenderCaseTest, WithoutATraderHandlerNothingIsSent) {
    m_manager.AttachTradeHandler(nullptr);
    GetParam().send(m_manager);
    EXPECT_TRUE(m_library.calls.empty());
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(m_manager.States(GetParam().kind), std::vector<int>{CTP_QUERY_STATE_WAITING});
}

INSTANTIATE_TEST_SUITE_P(Kinds, SenderCaseTest, ::testing::ValuesIn(kSenderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SenderTest, TheContractStepIsDoneAtOnceAndSendsNothing) {
    m_manager.EnqueueQuery(CTP_QUERY_CONTRACTS, "");
    m_manager.SendQueryContracts("");
    EXPECT_TRUE(m_library.calls.empty());
    EXPECT_EQ(Written(), "");
    // The purge removes done entries only, so an empty queue afterwards shows that the sender
    // itself marked the step done. Nothing is sent, so no answer could do it.
    m_manager.PurgeDoneQueries();
    EXPECT_TRUE(m_manager.QueueEmpty());
}

TEST_F(SenderTest, AnOptionCostQueryWithoutAQuoteIsDroppedAndHoldsNothingUp) {
    m_manager.EnqueueQuery(CTP_QUERY_OPTION_TRADE_COST, "IO2703-C-4000");
    m_manager.EnqueueQuery(CTP_QUERY_POSITION, "");
    // The sender finds no quote to take the input price from. It marks its entry done without
    // sending, and after the purge the position query is next in line.
    m_manager.SendQueryOptionTradeCost("IO2703-C-4000");
    EXPECT_TRUE(m_library.calls.empty());
    EXPECT_EQ(Written(), "");
    m_manager.PurgeDoneQueries();
    CtpQueryRequest request;
    ASSERT_TRUE(m_manager.PopPendingQuery(request));
    EXPECT_EQ(request.kind, CTP_QUERY_POSITION);
}

TEST_F(SenderTest, TheOrderQueryStartsTheAnswerCountAgain) {
    // A count left from an earlier answer; unless it is set back, the next answer would go on
    // counting from 7.
    g_nOrderQuerySeq = 7;
    m_manager.SendQueryOrders();
    EXPECT_EQ(g_nOrderQuerySeq, 0);
}

TEST_F(SenderTest, TheAccountQueryHidesTheAccountUntilItsAnswer) {
    const CThostFtdcTradingAccountField account = AccountRecord::Bare("10001");
    m_manager.StoreTradingAccount(&account);
    // A successful send makes the stored account stale, so both getters refuse to hand it out
    // until a new answer is stored.
    m_manager.SendQueryTradingAccount();
    CThostFtdcTradingAccountField out = {};
    TradingAccountEx extended = {};
    EXPECT_FALSE(m_manager.GetTradingAccount(out));
    EXPECT_FALSE(m_manager.GetTradingAccountEx(extended));
    EXPECT_EQ(m_manager.GetAccountVersion(), 1);

    // A refused send leaves the stored account alone.
    m_manager.StoreTradingAccount(&account);
    m_library.result = -1;
    m_manager.SendQueryTradingAccount();
    EXPECT_TRUE(m_manager.GetTradingAccount(out));
}

TEST_F(SenderTest, TransferQueriesMarkTheirListsStale) {
    // An answer that is complete but empty still makes its list valid, so the getters return true
    // although there are no records.
    m_manager.StoreTransferBanks(nullptr, true);
    m_manager.StoreTransferSerials(nullptr, true);
    m_manager.StoreAccountRegisters(nullptr, true);
    std::vector<CThostFtdcTransferBankField> banks;
    std::vector<CThostFtdcTransferSerialField> serials;
    std::vector<CThostFtdcAccountregisterField> registers;
    // While the library refuses, no list may become stale. Afterwards the queries succeed one at a
    // time, and each spoils its own list and leaves those not yet queried valid.
    m_library.result = -1;
    m_manager.SendQueryTransferBanks();
    m_manager.SendQueryTransferSerials();
    m_manager.SendQueryAccountRegister();
    EXPECT_TRUE(m_manager.GetTransferBanks(banks));
    EXPECT_TRUE(m_manager.GetTransferSerials(serials));
    EXPECT_TRUE(m_manager.GetAccountRegisters(registers));
    m_library.result = 0;
    m_manager.SendQueryTransferBanks();
    EXPECT_FALSE(m_manager.GetTransferBanks(banks));
    EXPECT_TRUE(m_manager.GetTransferSerials(serials));
    m_manager.SendQueryTransferSerials();
    EXPECT_FALSE(m_manager.GetTransferSerials(serials));
    EXPECT_TRUE(m_manager.GetAccountRegisters(registers));
    m_manager.SendQueryAccountRegister();
    EXPECT_FALSE(m_manager.GetAccountRegisters(registers));
}

// The session's broker is filled into a copy for sending: the call carries 9999, while the stored
// record keeps the 1234 it was given. Otherwise one query would change the record that the next
// one starts from.
TEST_F(SenderTest, TheBankBalanceQueryKeepsTheWindowsRecordForTheNextQuery) {
    const CThostFtdcReqQueryAccountField bankQuery = BankQueryRecord::Bare().Investor("1234", "");
    m_manager.SetBankQueryRecord(bankQuery);
    m_manager.SendQueryBankBalance();
    EXPECT_STREQ(m_manager.m_bankQueryRecord.BrokerID, "1234");
    EXPECT_STREQ(m_library.RecordOf<CThostFtdcReqQueryAccountField>(OnlyCall()).BrokerID, "9999");
}

} // namespace
