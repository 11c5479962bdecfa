/*
 * Drives the trader callbacks by hand and checks what an answer leaves behind: stored data, the
 * state of the query it answers, messages posted to the login and trading windows, and the trace.
 * A test typically queues a query and marks it sent, calls a callback on m_spi or m_handler, then
 * reads the outcome through m_probe and the two window objects. The trace is compared with the
 * block TraceResponseBlock writes for the same arguments, which works only if the trace is taken
 * at the right moments. Cases in one loop share the fixture, so state is reset by hand between
 * them.
 */
#include "AccountRecord.h"
#include "BankQueryRecord.h"
#include "ErrorRecord.h"
#include "InvestorRecord.h"
#include "MarginRateRecord.h"
#include "OptionCostRecord.h"
#include "ResultRecorder.h"
#include "LoginTesting.h"

#include "CTraderSpi.h"
#include "TraceBlock.h"
#include "TradeMessages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class CallbackBaseTest : public SessionTest {
protected:
    // Runs a response callback of the base and the trace's own writer of a response block with the same values,
    // and checks that the two wrote the same lines: whatever a hand-off does, the trace stays that block.
    // Spi is CTraderSpi or the traced base a plain callback comes from.
    template <class Spi, class Record>
    void ExpectResponseTrace(void (Spi::*method)(Record*, CThostFtdcRspInfoField*, int, bool), const char* name,
                             Record* record, CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
        // TraceSince hands out what was written since its previous call, so this first take drops
        // whatever earlier steps left. Otherwise those lines would land in written and the
        // comparison would fail for no fault of the callback.
        TraceSince();
        (m_spi.*method)(record, pRspInfo, nRequestID, bIsLast);
        // This take holds the callback's lines and empties the trace, so the next one, after
        // TraceResponseBlock, holds the reference lines alone. The helper therefore returns with
        // nothing pending.
        const std::string written = TraceSince();
        TraceResponseBlock(name, record, pRspInfo, nRequestID, bIsLast);
        EXPECT_EQ(written, TraceSince()) << name;
    }

    // Puts a query into the state in which an answer finds it: enqueued, then marked sent. A test
    // can then tell an answer that ended the query (CTP_QUERY_STATE_DONE) from one that left it
    // open (CTP_QUERY_STATE_SENT).
    void Queue(CtpQueryKind kind) {
        m_probe->EnqueueQuery(kind, {});
        m_probe->MarkQuerySent(kind);
    }

    // Answers given to this object arrive in the data that m_probe reads, which is what lets a
    // test call here and check there.
    CTraderSpi m_spi;
};

// The gathered answers: every call reaches the store, record or not; the last call makes the gathered records the
// current list and ends the query; the trace is the plain response block.
struct GatheredList {
    // One row of the table: call sends the answer, block writes the trace expected for it, and
    // current counts the records a reader of the store gets at that moment. The std::function
    // members hide the record type, so rows for different CTP structs fit in one array.
    const char* name;
    CtpQueryKind kind;
    std::function<void(CTraderSpi&, bool withRecord, CThostFtdcRspInfoField*, bool bIsLast)> call;
    std::function<void(bool withRecord, CThostFtdcRspInfoField*, bool bIsLast)> block;
    std::function<size_t(LoginProbe&)> current;
};

// Builds one row from a callback's member pointer. Record is deduced from that pointer, so a row
// cannot pair a callback with a record of another type.
template <class Record>
GatheredList Gathered(const char* name, CtpQueryKind kind,
                      void (CTraderSpi::*method)(Record*, CThostFtdcRspInfoField*, int, bool),
                      std::function<size_t(LoginProbe&)> current) {
    // Static, so the record outlives this function and the lambdas can use it without capturing
    // it; a plain local would be gone by the time they run. There is one zeroed instance per
    // record type, and call and block pass its address with the same request ID 7, which keeps
    // their traces comparable.
    static Record s_record = {};
    return {name, kind,
            [method](CTraderSpi& spi, bool withRecord, CThostFtdcRspInfoField* pRspInfo, bool bIsLast) {
                (spi.*method)(withRecord ? &s_record : nullptr, pRspInfo, 7, bIsLast);
            },
            [name](bool withRecord, CThostFtdcRspInfoField* pRspInfo, bool bIsLast) {
                TraceResponseBlock(name, withRecord ? &s_record : nullptr, pRspInfo, 7, bIsLast);
            },
            std::move(current)};
}

// Runs each list through all eight mixes of record, last flag and error. The error plays no role
// in the outcome: neither the expected state nor the expected count looks at pRspInfo, so a record
// that comes with error 90 is still gathered.
TEST_F(CallbackBaseTest, GatheredAnswersReachTheirStoreOnEveryCallAndEndTheQueryOnTheLast) {
    const GatheredList lists[] = {
        Gathered("OnRspQryOrder", CTP_QUERY_ORDER, &CTraderSpi::OnRspQryOrder,
                 [](LoginProbe& m) { return m.GetOrderList()->size(); }),
        Gathered("OnRspQryTrade", CTP_QUERY_TRADE, &CTraderSpi::OnRspQryTrade,
                 [](LoginProbe& m) {
                     std::vector<CThostFtdcTradeField> trades;
                     m.GetTrades(trades);
                     return trades.size();
                 }),
        Gathered("OnRspQryInvestorPosition", CTP_QUERY_POSITION, &CTraderSpi::OnRspQryInvestorPosition,
                 [](LoginProbe& m) { return m.GetInvestorPositions()->size(); }),
        Gathered("OnRspQryTransferBank", CTP_QUERY_TRANSFER_BANK, &CTraderSpi::OnRspQryTransferBank,
                 [](LoginProbe& m) {
                     std::vector<CThostFtdcTransferBankField> banks;
                     m.GetTransferBanks(banks);
                     return banks.size();
                 }),
        Gathered("OnRspQryTransferSerial", CTP_QUERY_TRANSFER_SERIAL, &CTraderSpi::OnRspQryTransferSerial,
                 [](LoginProbe& m) {
                     std::vector<CThostFtdcTransferSerialField> serials;
                     m.GetTransferSerials(serials);
                     return serials.size();
                 }),
        Gathered("OnRspQryAccountregister", CTP_QUERY_ACCOUNT_REGISTER, &CTraderSpi::OnRspQryAccountregister,
                 [](LoginProbe& m) {
                     std::vector<CThostFtdcAccountregisterField> registers;
                     m.GetAccountRegisters(registers);
                     return registers.size();
                 }),
    };
    CThostFtdcRspInfoField error = ErrorRecord(90, "query failed");
    for (const GatheredList& list : lists) {
        for (const bool withRecord : {false, true}) {
            for (const bool bIsLast : {false, true}) {
                // The cast is needed because all elements of the braced list must have one type; a
                // bare nullptr next to &error would not compile.
                for (CThostFtdcRspInfoField* pRspInfo : {static_cast<CThostFtdcRspInfoField*>(nullptr), &error}) {
                    SCOPED_TRACE(testing::Message() << list.name << " record " << withRecord << " last " << bIsLast
                                                    << " result " << (pRspInfo != nullptr));
                    // An empty last answer first, so every case starts from an empty list and nothing gathered.
                    list.call(m_spi, false, nullptr, true);
                    // Cleared after the empty last answer and before Queue, so States returns
                    // exactly one entry below, and the preparing answer cannot end the query this
                    // case is about.
                    m_probe->ClearQueries();
                    Queue(list.kind);
                    // Drops the block the preparing call wrote, which would otherwise become part
                    // of written.
                    TraceSince();
                    list.call(m_spi, withRecord, pRspInfo, bIsLast);
                    const std::string written = TraceSince();
                    list.block(withRecord, pRspInfo, bIsLast);
                    EXPECT_EQ(written, TraceSince());
                    EXPECT_EQ(m_probe->States(list.kind),
                              std::vector<int>{bIsLast ? CTP_QUERY_STATE_DONE : CTP_QUERY_STATE_SENT});
                    // A record counts only once a last call has arrived. With a record and bIsLast
                    // false the count is 0 here and the query stays sent; with bIsLast true the
                    // count is 1 and the query is done.
                    EXPECT_EQ(list.current(*m_probe), bIsLast && withRecord ? 1u : 0u);
                    // A later last call completes what a non-last call gathered.
                    list.call(m_spi, false, nullptr, true);
                    // Mirrors the check above. The record of a non-last call now shows up, count
                    // 1, while a record that was already current gives way to an empty list, count
                    // 0, because this call had nothing gathered to publish.
                    EXPECT_EQ(list.current(*m_probe), withRecord && !bIsLast ? 1u : 0u);
                }
            }
        }
    }
}

// The account is a single value rather than a list, so its query ends even on a call with bIsLast
// false. The passes with a record run first, so the first pass without one starts from a stored
// balance of 1000.0, and the expected 0.0 shows that it was cleared rather than never set.
TEST_F(CallbackBaseTest, TheTradingAccountIsStoredOrClearedOnEveryCall) {
    CThostFtdcTradingAccountField account = AccountRecord::Bare("000001").Balance(1000.0);
    for (const bool withRecord : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "withRecord " << withRecord);
        for (const bool bIsLast : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "bIsLast " << bIsLast);
            m_probe->ClearQueries();
            Queue(CTP_QUERY_TRADING_ACCOUNT);
            ExpectResponseTrace(&CTraderSpi::OnRspQryTradingAccount, "OnRspQryTradingAccount",
                                withRecord ? &account : nullptr, nullptr, 3, bIsLast);
            EXPECT_EQ(m_probe->States(CTP_QUERY_TRADING_ACCOUNT), std::vector<int>{CTP_QUERY_STATE_DONE});
            CThostFtdcTradingAccountField stored = {};
            m_probe->GetTradingAccount(stored);
            EXPECT_EQ(stored.Balance, withRecord ? 1000.0 : 0.0);
        }
    }
}

// Storing and ending are independent here: a record sets the name on a non-last call too, and the
// last flag alone decides the state. {true, false} gives a name with the query still sent, {false,
// true} a finished query without a name.
TEST_F(CallbackBaseTest, AnInvestorAnswerEndsItsQueryOnTheLastCallEvenWithoutARecord) {
    CThostFtdcInvestorField investor = InvestorRecord(Gbk(L"张三")).Id("000001");
    struct Case {
        bool withRecord;
        bool bIsLast;
        int state;
    };
    for (const Case& c : {Case{true, true, CTP_QUERY_STATE_DONE}, Case{false, true, CTP_QUERY_STATE_DONE},
                          Case{true, false, CTP_QUERY_STATE_SENT}, Case{false, false, CTP_QUERY_STATE_SENT}}) {
        SCOPED_TRACE(::testing::Message()
                     << "withRecord " << c.withRecord << " bIsLast " << c.bIsLast << " state " << c.state);
        m_probe->ClearQueries();
        // Without this reset the name stored by the first case could still be there in the second,
        // which expects an empty one.
        m_probe->m_investor = {};
        Queue(CTP_QUERY_INVESTOR);
        ExpectResponseTrace(&CTraderSpi::OnRspQryInvestor, "OnRspQryInvestor", c.withRecord ? &investor : nullptr,
                            nullptr, 4, c.bIsLast);
        EXPECT_EQ(m_probe->States(CTP_QUERY_INVESTOR), std::vector<int>{c.state});
        // The record was filled with GBK bytes and the getter is compared with wide text, so the
        // conversion is covered too.
        EXPECT_EQ(m_probe->GetInvestorName(), c.withRecord ? CString(L"张三") : CString());
    }
}

// In contrast to the investor answer, the call ends the query whatever bIsLast says. Error 16
// comes along in each pass and still does not keep a given rate from being stored.
TEST_F(CallbackBaseTest, TheMarginRateQueryEndsOnEveryCallAndOnlyARecordIsStored) {
    CThostFtdcInstrumentMarginRateField rate = MarginRateRecord("cu2702").ByMoney(0.1, 0);
    CThostFtdcRspInfoField error = ErrorRecord(16, "not found");
    for (CThostFtdcInstrumentMarginRateField* record :
         {static_cast<CThostFtdcInstrumentMarginRateField*>(nullptr), &rate}) {
        for (const bool bIsLast : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "bIsLast " << bIsLast);
            m_probe->ClearQueries();
            // Emptied so that the second pass with the rate has to store it again; otherwise the
            // entry from the pass before would satisfy HasMarginRate.
            m_probe->m_mapMarginRates.clear();
            Queue(CTP_QUERY_MARGIN_RATE);
            ExpectResponseTrace(&CTraderSpi::OnRspQryInstrumentMarginRate, "OnRspQryInstrumentMarginRate", record,
                                &error, 5, bIsLast);
            EXPECT_EQ(m_probe->States(CTP_QUERY_MARGIN_RATE), std::vector<int>{CTP_QUERY_STATE_DONE});
            EXPECT_EQ(m_probe->HasMarginRate("cu2702"), record != nullptr);
        }
    }
}

// Both queries are open at the same time, and each must end through the last call of its own
// callback. The cost is stored as soon as its record arrives, so HasOptionTradeCost follows
// withRecord and not the query state: with a record and bIsLast false it is true while the query
// is still sent.
TEST_F(CallbackBaseTest, OptionTradeCostAndBankBalanceEndTheirQueryOnTheLastCallOnly) {
    CThostFtdcOptionInstrTradeCostField cost = OptionCostRecord("m2705-C-3000");
    CThostFtdcReqQueryAccountField balance = {};
    for (const bool withRecord : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "withRecord " << withRecord);
        for (const bool bIsLast : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "bIsLast " << bIsLast);
            m_probe->ClearQueries();
            m_probe->m_mapOptionCosts.clear();
            Queue(CTP_QUERY_OPTION_TRADE_COST);
            Queue(CTP_QUERY_BANK_BALANCE);
            ExpectResponseTrace(&CTraderSpi::OnRspQryOptionInstrTradeCost, "OnRspQryOptionInstrTradeCost",
                                withRecord ? &cost : nullptr, nullptr, 6, bIsLast);
            ExpectResponseTrace(&CTraderSpi::OnRspQueryBankAccountMoneyByFuture, "OnRspQueryBankAccountMoneyByFuture",
                                withRecord ? &balance : nullptr, nullptr, 6, bIsLast);
            const int state = bIsLast ? CTP_QUERY_STATE_DONE : CTP_QUERY_STATE_SENT;
            EXPECT_EQ(m_probe->States(CTP_QUERY_OPTION_TRADE_COST), std::vector<int>{state});
            EXPECT_EQ(m_probe->States(CTP_QUERY_BANK_BALANCE), std::vector<int>{state});
            EXPECT_EQ(m_probe->HasOptionTradeCost("m2705-C-3000"), withRecord);
        }
    }
}

// The contract table counts as loaded because of the last flag, not because of a record. First a
// record with bIsLast false leaves it unloaded, then a last answer with no record completes it and
// ends the query.
TEST_F(CallbackBaseTest, TheLastInstrumentAnswerCompletesTheContractTableWithOrWithoutARecord) {
    CThostFtdcInstrumentField instrument = {};
    SetFieldText(instrument.InstrumentID, std::string("cu2702"));
    ExpectResponseTrace(&CTraderSpi::OnRspQryInstrument, "OnRspQryInstrument", &instrument, nullptr, 8, false);
    EXPECT_FALSE(m_probe->IsContractsLoaded());
    Queue(CTP_QUERY_CONTRACTS);
    // The cast gives the null record its type. ExpectResponseTrace deduces Record from this
    // argument as well as from the callback, and that deduction fails for a bare nullptr.
    ExpectResponseTrace(&CTraderSpi::OnRspQryInstrument, "OnRspQryInstrument",
                        static_cast<CThostFtdcInstrumentField*>(nullptr), nullptr, 8, true);
    EXPECT_TRUE(m_probe->IsContractsLoaded());
    EXPECT_EQ(m_probe->States(CTP_QUERY_CONTRACTS), std::vector<int>{CTP_QUERY_STATE_DONE});
}

// The pieces collect in a gather buffer, and the text becomes readable when the last one arrives.
// After i == 1 the statement is still not ready; after i == 2, the only call with the last flag
// set, it reads "first second third".
TEST_F(CallbackBaseTest, AStatementInPiecesIsJoinedInOrderAndReadyOnlyWithTheLast) {
    CThostFtdcSettlementInfoField piece = {};
    Queue(CTP_QUERY_SETTLEMENT_INFO);
    const char* pieces[] = {"first ", "second ", "third"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        SetFieldText(piece.Content, std::string(pieces[i]));
        ExpectResponseTrace(&CTraderSpi::OnRspQrySettlementInfo, "OnRspQrySettlementInfo", &piece, nullptr, 9, i == 2);
        EXPECT_EQ(m_probe->IsSettlementTextReady(), i == 2);
    }
    EXPECT_EQ(m_probe->GetSettlementText(), "first second third");
    EXPECT_EQ(m_probe->States(CTP_QUERY_SETTLEMENT_INFO), std::vector<int>{CTP_QUERY_STATE_DONE});
    // An emptied buffer is what keeps the next statement from starting with this one's text.
    EXPECT_TRUE(m_probe->m_strSettlementGather.empty());
}

// A missing record adds nothing, yet its last flag still counts. The non-last call without a
// record leaves the gathered piece waiting, and the last call without one publishes it.
TEST_F(CallbackBaseTest, AStatementCallWithoutARecordCompletesOnlyWhenItIsTheLast) {
    CThostFtdcSettlementInfoField piece = {};
    SetFieldText(piece.Content, std::string("only piece"));
    m_spi.OnRspQrySettlementInfo(&piece, nullptr, 9, false);
    ExpectResponseTrace(&CTraderSpi::OnRspQrySettlementInfo, "OnRspQrySettlementInfo",
                        static_cast<CThostFtdcSettlementInfoField*>(nullptr), nullptr, 9, false);
    EXPECT_FALSE(m_probe->IsSettlementTextReady());
    ExpectResponseTrace(&CTraderSpi::OnRspQrySettlementInfo, "OnRspQrySettlementInfo",
                        static_cast<CThostFtdcSettlementInfoField*>(nullptr), nullptr, 9, true);
    EXPECT_TRUE(m_probe->IsSettlementTextReady());
    EXPECT_EQ(m_probe->GetSettlementText(), "only piece");
    // A further last answer with nothing gathered replaces the old statement with an empty text
    // rather than keeping it.
    m_spi.OnRspQrySettlementInfo(nullptr, nullptr, 10, true);
    EXPECT_EQ(m_probe->GetSettlementText(), "");
}

// The confirmation state counts as confirmed only for today's confirmation without an error; every answer ends the
// confirmation query and makes the state known.
TEST_F(CallbackBaseTest, TheConfirmationStateIsConfirmedOnlyByTodaysConfirmationWithoutAnError) {
    // Two conditions have to hold: the date is the trading day, and no error is reported. A
    // missing result record and ErrorID 0 both count as no error, so {"20261216", -1} and
    // {"20261216", 0} are confirmed while {"20261216", 12} is not. An older date, an empty date
    // and a missing record are all unconfirmed.
    struct Case {
        const char* confirmDate; // null: no record
        int errorId;             // -1: no result record
        bool confirmed;
    };
    const Case cases[] = {
        {"20261216", -1, true}, {"20261216", 0, true}, {"20261216", 12, false}, {"20261215", -1, false},
        {"19990101", 0, false}, {"", -1, false},       {"", 0, false},          {nullptr, -1, false},
        {nullptr, 0, false},    {nullptr, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.confirmDate ? c.confirmDate : "no record") << " error " << c.errorId);
        // A confirmed case leaves the session ready. The flag starts false each time so that this
        // cannot carry over into the next case.
        m_probe->SetSessionReady(false);
        m_probe->ClearQueries();
        Queue(CTP_QUERY_SETTLEMENT_CONFIRM);
        CThostFtdcSettlementInfoConfirmField record = {};
        if (c.confirmDate != nullptr) {
            SetFieldText(record.ConfirmDate, std::string(c.confirmDate));
            SetFieldText(record.InvestorID, std::string("000001"));
        }
        // Built for errorId -1 as well, but then its address is not passed and the callback gets a
        // null result pointer.
        CThostFtdcRspInfoField info = ErrorRecord(c.errorId, "refused");
        m_handler->OnRspQrySettlementInfoConfirm(c.confirmDate ? &record : nullptr, c.errorId >= 0 ? &info : nullptr,
                                                 11, true);
        // The trading day is asked before the answer's block opens; the block itself is the plain one.
        const std::string written = TraceSince();
        TraceBlock("GetTradingDay");
        TraceResponseBlock("OnRspQrySettlementInfoConfirm", c.confirmDate ? &record : nullptr,
                           c.errorId >= 0 ? &info : nullptr, 11, true);
        EXPECT_EQ(written, TraceSince());
        // Known and confirmed are separate flags: an answer that is refused, outdated or empty
        // still sets the first one.
        EXPECT_TRUE(m_probe->IsConfirmQueried());
        EXPECT_EQ(m_probe->IsSettlementConfirmed(), c.confirmed);
        EXPECT_EQ(m_probe->IsSessionReady(), c.confirmed);
        EXPECT_EQ(m_probe->States(CTP_QUERY_SETTLEMENT_CONFIRM), std::vector<int>{CTP_QUERY_STATE_DONE});
        // The outcome decides what is fetched next. A confirmed day goes straight to the five
        // first queries, in this order; an unconfirmed one asks for the statement text. The
        // confirmation query is done by now and so does not appear in Unfinished.
        const std::vector<int> queued = c.confirmed
                                            ? std::vector<int>{CTP_QUERY_POSITION, CTP_QUERY_ORDER, CTP_QUERY_TRADE,
                                                               CTP_QUERY_TRADING_ACCOUNT, CTP_QUERY_INVESTOR}
                                            : std::vector<int>{CTP_QUERY_SETTLEMENT_INFO};
        EXPECT_EQ(m_probe->Unfinished(), queued);
    }
}

// The record carries the date that counts as confirmed in the test above, but with no handler
// attached there is no trading day to match it. The answer still makes the state known and leads
// to the statement query, like any other unconfirmed answer.
TEST_F(CallbackBaseTest, WithoutATraderConnectionNoConfirmationCountsAsToday) {
    m_probe->AttachTradeHandler(nullptr);
    CThostFtdcSettlementInfoConfirmField record = {};
    SetFieldText(record.ConfirmDate, std::string("20261216"));
    m_spi.OnRspQrySettlementInfoConfirm(&record, nullptr, 1, true);
    EXPECT_TRUE(m_probe->IsConfirmQueried());
    EXPECT_FALSE(m_probe->IsSettlementConfirmed());
    EXPECT_EQ(m_probe->Unfinished(), std::vector<int>{CTP_QUERY_SETTLEMENT_INFO});
}

// The answer to the user's confirmation: a record without an error makes the session ready and starts the first
// queries; an error shows its text in the login dialog and changes nothing else.
TEST_F(CallbackBaseTest, OnlyAnAcceptedConfirmationMakesTheSessionReady) {
    // Ready needs both a record and the absence of an error. A missing record without an error is
    // the quiet case: the session does not become ready, and no message is posted either.
    struct Case {
        bool withRecord;
        int errorId; // -1: no result record
        bool ready;
        std::vector<UINT> posted;
    };
    const Case cases[] = {
        {true, -1, true, {}},   {true, 0, true, {}},   {true, 42, false, {WM_TRADE_SHOW_ERROR}},
        {false, -1, false, {}}, {false, 0, false, {}}, {false, 31, false, {WM_TRADE_SHOW_ERROR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.withRecord << " error " << c.errorId);
        m_probe->SetSessionReady(false);
        m_probe->ClearQueries();
        // Emptied because the cases without an error expect an empty text, which the text of an
        // earlier refusal would spoil.
        m_probe->SetLastError(0, "");
        CThostFtdcSettlementInfoConfirmField record = {};
        SetFieldText(record.ConfirmDate, std::string("20261216"));
        CThostFtdcRspInfoField info = ErrorRecord(c.errorId, "front says no");
        CThostFtdcRspInfoField* pRspInfo = c.errorId >= 0 ? &info : nullptr;
        TraceSince();
        m_handler->OnRspSettlementInfoConfirm(c.withRecord ? &record : nullptr, pRspInfo, 12, true);
        const std::string written = TraceSince();
        TraceResponseBlock("OnRspSettlementInfoConfirm", c.withRecord ? &record : nullptr, pRspInfo, 12, true);
        EXPECT_EQ(written, TraceSince());
        EXPECT_EQ(m_probe->IsSessionReady(), c.ready);
        // Stays false even when the answer is accepted and the session becomes ready, so neither
        // flag can stand in for the other.
        EXPECT_FALSE(m_probe->IsSettlementConfirmed());
        const std::vector<int> firstQueries = {CTP_QUERY_POSITION, CTP_QUERY_ORDER, CTP_QUERY_TRADE,
                                               CTP_QUERY_TRADING_ACCOUNT, CTP_QUERY_INVESTOR};
        EXPECT_EQ(m_probe->Unfinished(), c.ready ? firstQueries : std::vector<int>{});
        // Take also empties the list of posted messages, so each case sees only its own.
        EXPECT_EQ(m_logonWindow.Take(), c.posted);
        std::string text;
        m_probe->GetLastErrorText(text);
        // Error 42 has a text of the program's own, which replaces the front's words; 31 has none,
        // so "front says no" comes through unchanged. The remaining cases expect the empty text
        // set above.
        EXPECT_EQ(text, c.errorId == 42 ? Gbk(L"结算结果未确认") : c.errorId == 31 ? "front says no" : "");
    }
}

// The stored result follows the result record, not the data record. With a null pRspInfo the -1
// set beforehand stays, and a refusal with a null data record still stores 142.
TEST_F(CallbackBaseTest, APasswordAnswerStoresItsResultOnlyWithAResultRecord) {
    CThostFtdcUserPasswordUpdateField record = {};
    SetFieldText(record.OldPassword, std::string("old-secret"));
    SetFieldText(record.NewPassword, std::string("new-secret"));
    m_probe->SetPasswordUpdateResult(-1, "");
    ExpectResponseTrace(&CTraderSpi::OnRspUserPasswordUpdate, "OnRspUserPasswordUpdate", &record, nullptr, 2, true);
    std::string text;
    EXPECT_EQ(m_probe->GetPasswordUpdateResult(text), -1);
    CThostFtdcRspInfoField ok = ErrorRecord(0, "done");
    ExpectResponseTrace(&CTraderSpi::OnRspUserPasswordUpdate, "OnRspUserPasswordUpdate", &record, &ok, 2, true);
    EXPECT_EQ(m_probe->GetPasswordUpdateResult(text), 0);
    EXPECT_EQ(text, "done");
    CThostFtdcRspInfoField refused = ErrorRecord(142, "same");
    m_handler->OnRspUserPasswordUpdate(nullptr, &refused, 3, true);
    EXPECT_EQ(m_probe->GetPasswordUpdateResult(text), 142);
    EXPECT_EQ(text, "same");
    // The block comparison cannot reveal a password in the trace, since a password written on both
    // sides would still compare equal. This search can, and the word it looks for is part of both
    // the old and the new password.
    EXPECT_EQ(Written().find("secret"), std::string::npos);
}

// Errors the user must see go to the trading window: order refusals always with their result record, cancel
// refusals only when they failed.
TEST_F(CallbackBaseTest, TradeErrorsArePostedToTheTradingWindow) {
    CThostFtdcInputOrderField order = {};
    CThostFtdcOrderActionField action = {};
    struct Case {
        const char* name;
        std::function<void(CThostFtdcRspInfoField*)> call;
        bool postsOnSuccess;
    };
    // Both rows expect a message for ErrorID 0 too, so for these two callbacks the presence of a
    // result record decides, not its number. With a null pointer nothing is posted.
    const Case cases[] = {
        {"OnErrRtnOrderInsert", [&](CThostFtdcRspInfoField* p) { m_spi.OnErrRtnOrderInsert(&order, p); }, true},
        {"OnErrRtnOrderAction", [&](CThostFtdcRspInfoField* p) { m_spi.OnErrRtnOrderAction(&action, p); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call(nullptr);
        EXPECT_TRUE(m_tradeWindow.Take().empty());
        CThostFtdcRspInfoField ok = ErrorRecord(0, "ok");
        c.call(&ok);
        EXPECT_EQ(m_tradeWindow.Take(),
                  c.postsOnSuccess ? std::vector<UINT>{WM_TRADE_SHOW_ERROR} : std::vector<UINT>{});
        CThostFtdcRspInfoField refused = ErrorRecord(26, "front text");
        c.call(&refused);
        EXPECT_EQ(m_tradeWindow.Take(), std::vector<UINT>{WM_TRADE_SHOW_ERROR});
        std::string text;
        m_probe->GetLastErrorText(text);
        // 26 has a text of the program's own, so the user reads that instead of "front text".
        EXPECT_EQ(text, Gbk(L"报单已全成交或已撤销，不能再撤"));
    }
    EXPECT_TRUE(m_logonWindow.Take().empty());
}

// A refused cancel comes back twice, as the response and as the error return. The response has to
// stay silent and leave the message to the error return, or the user would see the same refusal
// twice.
TEST_F(CallbackBaseTest, ARefusedCancelAnsweredByBothCallbacksPostsOneError) {
    CThostFtdcInputOrderActionField inputAction = {};
    CThostFtdcOrderActionField action = {};
    CThostFtdcRspInfoField refused = ErrorRecord(26, "front text");
    m_spi.OnRspOrderAction(&inputAction, &refused, 1, true);
    EXPECT_TRUE(m_tradeWindow.Take().empty());
    m_spi.OnErrRtnOrderAction(&action, &refused);
    EXPECT_EQ(m_tradeWindow.Take(), std::vector<UINT>{WM_TRADE_SHOW_ERROR});
}

// A transfer the front refuses reaches the transfer window once, from the response, as the result of its direction
// with the front's text; the serials and the account are queried again. The error return that follows is only
// traced, and an accepted request (its result comes with the transfer return) pushes nothing.
TEST_F(CallbackBaseTest, ARefusedTransferGivesTheTransferWindowOneResult) {
    CThostFtdcReqTransferField transfer = {};
    // Joins the two callbacks of one transfer direction with the data ID its result is pushed
    // under, so a result reported for the wrong direction fails on nDataId.
    struct Case {
        const char* name;
        void (CTraderSpi::*response)(CThostFtdcReqTransferField*, CThostFtdcRspInfoField*, int, bool);
        void (CTraderSpi::*errorReturn)(CThostFtdcReqTransferField*, CThostFtdcRspInfoField*);
        const char* errorReturnName;
        int dataId;
    };
    const Case cases[] = {
        {"OnRspFromBankToFutureByFuture", &CTraderSpi::OnRspFromBankToFutureByFuture,
         &CTraderSpi::OnErrRtnBankToFutureByFuture, "OnErrRtnBankToFutureByFuture", CTP_RSP_BANK_TO_FUTURE},
        {"OnRspFromFutureToBankByFuture", &CTraderSpi::OnRspFromFutureToBankByFuture,
         &CTraderSpi::OnErrRtnFutureToBankByFuture, "OnErrRtnFutureToBankByFuture", CTP_RSP_FUTURE_TO_BANK},
    };
    ResultRecorder results(*m_probe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.Take();
        m_probe->ClearQueries();
        CThostFtdcRspInfoField ok = ErrorRecord(0, "");
        ExpectResponseTrace(c.response, c.name, &transfer, static_cast<CThostFtdcRspInfoField*>(nullptr), 1, true);
        ExpectResponseTrace(c.response, c.name, &transfer, &ok, 1, true);
        // A null result and ErrorID 0 both mean accepted: no result is pushed and no query is
        // started.
        EXPECT_TRUE(results.Take().empty());
        EXPECT_TRUE(m_probe->Unfinished().empty());

        CThostFtdcRspInfoField refused = ErrorRecord(2001, "CTP:wrong");
        ExpectResponseTrace(c.response, c.name, &transfer, &refused, 1, true);
        TraceSince();
        (m_spi.*c.errorReturn)(&transfer, &refused);
        const std::string written = TraceSince();
        TraceErrorReturnBlock(c.errorReturnName, &transfer, &refused);
        EXPECT_EQ(written, TraceSince());
        // Taken after both callbacks have run, so a second result from the error return would make
        // the size 2.
        const std::vector<RspInfo> refusals = results.Take();
        // ASSERT rather than EXPECT, because the next lines index the first element.
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_EQ(refusals[0].nDataId, c.dataId);
        EXPECT_EQ(refusals[0].nResult, 2001);
        // 2001 has a text of the program's own among the error texts, but a transfer result does
        // not use it: the front's message arrives as it was sent.
        EXPECT_EQ(refusals[0].strMessage, CString(L"CTP:wrong"));
        // The window's list was not emptied after the accepted calls, so this single message also
        // shows that they posted none.
        EXPECT_EQ(m_tradeWindow.Take(), std::vector<UINT>{WM_TRADE_RSP_INFO});
        // The outer parentheses are needed because braces do not keep the comma inside them from
        // splitting the macro's arguments.
        EXPECT_EQ(m_probe->Unfinished(), (std::vector<int>{CTP_QUERY_TRANSFER_SERIAL, CTP_QUERY_TRADING_ACCOUNT}));
    }
}

// A refused balance query leaves its refusal where the window looks for the balance, for the bank the query named.
TEST_F(CallbackBaseTest, ARefusedBankBalanceQueryLeavesItsRefusalInTheNotice) {
    // The notice takes the bank and its account from the query record, and the number and text
    // from the result record. That way a refusal can be matched to the bank that was asked.
    CThostFtdcReqQueryAccountField query = BankQueryRecord::Bare().Bank("1", "6222021001000000001");
    CThostFtdcRspInfoField refused = ErrorRecord(2002, "CTP:bank");
    ExpectResponseTrace(&CTraderSpi::OnRspQueryBankAccountMoneyByFuture, "OnRspQueryBankAccountMoneyByFuture", &query,
                        &refused, 4, true);
    CThostFtdcNotifyQueryAccountField notice = {};
    m_probe->GetBankBalanceNotice(notice);
    EXPECT_STREQ(notice.BankID, "1");
    EXPECT_STREQ(notice.BankAccount, "6222021001000000001");
    EXPECT_EQ(notice.ErrorID, 2002);
    EXPECT_STREQ(notice.ErrorMsg, "CTP:bank");
    EXPECT_EQ(notice.BankFetchAmount, 0.0);

    // Removes the refusal, so whatever the next read finds must come from the accepted answer.
    m_probe->ClearBankBalanceNotice();
    CThostFtdcRspInfoField ok = ErrorRecord(0, "");
    ExpectResponseTrace(&CTraderSpi::OnRspQueryBankAccountMoneyByFuture, "OnRspQueryBankAccountMoneyByFuture", &query,
                        &ok, 5, true);
    // The struct still holds bank "1" from the first read, so the empty BankID also shows that the
    // getter overwrites it.
    m_probe->GetBankBalanceNotice(notice);
    EXPECT_EQ(notice.BankID[0], '\0');
}

// These callbacks may write to the trace and do nothing else. The queue and both windows are
// checked at the end, after all of them have run.
TEST_F(CallbackBaseTest, TraceOnlyCallbacksWriteTheirBlockAndChangeNothing) {
    CThostFtdcExchangeField exchange = {};
    SetFieldText(exchange.ExchangeID, std::string("SHFE"));
    CThostFtdcRspInfoField error = ErrorRecord(1, "x");
    ExpectResponseTrace(&CTraderSpi::OnRspQryExchange, "OnRspQryExchange", &exchange, &error, 1, true);
    ExpectResponseTrace(&CTraderSpi::OnRspQryExchange, "OnRspQryExchange",
                        static_cast<CThostFtdcExchangeField*>(nullptr), nullptr, 2, false);
    TraceSince();
    // The lines expected here are spelled out instead of coming from a reference writer, which
    // pins the format itself: tab-indented values in brackets, a bool as 1, and no lines for a
    // null result.
    m_spi.OnRspError(nullptr, 5, true);
    EXPECT_EQ(TraceSince(), Crlf({"<OnRspError>", "\tnRequestID [5]", "\tbIsLast [1]", "</OnRspError>"}));
    m_spi.OnFrontConnected();
    m_spi.OnFrontDisconnected(4097);
    m_spi.OnHeartBeatWarning(30);
    // One take covers three callbacks, so the order of their blocks is checked along with the
    // content.
    EXPECT_EQ(TraceSince(),
              Crlf({"<OnFrontConnected>", "</OnFrontConnected>", "<OnFrontDisconnected>", "\tnReason [4097]",
                    "</OnFrontDisconnected>", "<OnHeartBeatWarning>", "\tnTimeLapse [30]", "</OnHeartBeatWarning>"}));
    EXPECT_TRUE(m_probe->QueueEmpty());
    EXPECT_TRUE(m_tradeWindow.Take().empty());
    EXPECT_TRUE(m_logonWindow.Take().empty());
}

} // namespace
