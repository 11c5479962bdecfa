/*
 * Calls the trade handler's callbacks directly, as the trading API would, and checks what each one
 * leaves behind: trace text, queued queries, messages posted to the two windows and requests
 * recorded by the API double. The usual course is to drain the trace, call the handler and read
 * the trace again; where a record block is expected, the test writes the same block with the trace
 * functions and compares the two. The identity decides whose records count. Queue, stored error
 * and recorded calls persist between calls, so loops over cases clear what they check.
 */
#include "ErrorRecord.h"
#include "LoginTesting.h"

#include "CFuturesSessionLink.h"
#include "CtpLoginIdentity.h"
#include "GbkTestText.h"
#include "TraceBlock.h"
#include "TradeMessages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TradeHandlerTest = SessionTest;

// The callbacks that carry an investor: a record of another investor, even one that differs in letter case only,
// leaves no line and no change; the logged-in investor's record and a missing record go through to the base.
TEST_F(TradeHandlerTest, RecordsOfAnotherInvestorAreDroppedWithoutATrace) {
    CThostFtdcInputOrderField inputOrder = {};
    CThostFtdcParkedOrderField parked = {};
    CThostFtdcParkedOrderActionField parkedAction = {};
    CThostFtdcRemoveParkedOrderField removeParked = {};
    CThostFtdcRemoveParkedOrderActionField removeParkedAction = {};
    CThostFtdcOrderField order = {};
    CThostFtdcTradeField trade = {};
    CThostFtdcOrderActionField action = {};
    CThostFtdcQuoteField quote = {};
    CThostFtdcRspInfoField info = ErrorRecord(22, "dup");
    // investorId points into the very record that call passes on, so the loop can change the
    // investor without knowing the record's type. With withRecord false the callback gets a null
    // record instead.
    struct Filtered {
        const char* name;
        char* investorId;
        std::function<void(bool withRecord)> call;
    };
    CTradeHandler& h = *m_handler;
    const Filtered callbacks[] = {
        {"OnRspOrderInsert", inputOrder.InvestorID,
         [&](bool r) { h.OnRspOrderInsert(r ? &inputOrder : nullptr, &info, 1, true); }},
        {"OnRspParkedOrderInsert", parked.InvestorID,
         [&](bool r) { h.OnRspParkedOrderInsert(r ? &parked : nullptr, &info, 1, true); }},
        {"OnRspParkedOrderAction", parkedAction.InvestorID,
         [&](bool r) { h.OnRspParkedOrderAction(r ? &parkedAction : nullptr, &info, 1, true); }},
        {"OnRspRemoveParkedOrder", removeParked.InvestorID,
         [&](bool r) { h.OnRspRemoveParkedOrder(r ? &removeParked : nullptr, &info, 1, true); }},
        {"OnRspRemoveParkedOrderAction", removeParkedAction.InvestorID,
         [&](bool r) { h.OnRspRemoveParkedOrderAction(r ? &removeParkedAction : nullptr, &info, 1, true); }},
        {"OnRtnOrder", order.InvestorID, [&](bool r) { h.OnRtnOrder(r ? &order : nullptr); }},
        {"OnRtnTrade", trade.InvestorID, [&](bool r) { h.OnRtnTrade(r ? &trade : nullptr); }},
        {"OnErrRtnOrderInsert", inputOrder.InvestorID,
         [&](bool r) { h.OnErrRtnOrderInsert(r ? &inputOrder : nullptr, &info); }},
        {"OnErrRtnOrderAction", action.InvestorID,
         [&](bool r) { h.OnErrRtnOrderAction(r ? &action : nullptr, &info); }},
        {"OnRtnQuote", quote.InvestorID, [&](bool r) { h.OnRtnQuote(r ? &quote : nullptr); }},
    };
    SetIdentity("Inv01");
    for (const Filtered& callback : callbacks) {
        // Another id, the own id in other letter case, a longer id that begins with the own one,
        // and an empty id. Together they rule out a comparison that ignores case, one that looks
        // at a prefix only, and one that lets an empty investor through.
        for (const char* investor : {"Inv02", "inv01", "Inv01x", ""}) {
            SCOPED_TRACE(testing::Message() << callback.name << " of '" << investor << "'");
            std::strcpy(callback.investorId, investor);
            // Discards what was written so far, so that the next read holds the output of this one
            // call.
            TraceSince();
            callback.call(true);
            EXPECT_EQ(TraceSince(), "");
            EXPECT_TRUE(m_tradeWindow.Take().empty());
            EXPECT_TRUE(m_probe->QueueEmpty());
        }
        SCOPED_TRACE(callback.name);
        std::strcpy(callback.investorId, "Inv01");
        callback.call(true);
        const std::string own = TraceSince();
        // A search backwards from position 0 can match at the very start only, so the result 0
        // means that the trace begins with the callback's own opening tag.
        EXPECT_EQ(own.rfind("<" + std::string(callback.name) + ">\r\n", 0), 0u);
        EXPECT_NE(own.find("\tInvestorID [Inv01]\r\n"), std::string::npos);
        callback.call(false);
        EXPECT_EQ(TraceSince().rfind("<" + std::string(callback.name) + ">\r\n", 0), 0u);
        // The accepted records may have queued queries and posted messages; left there, they would
        // fail the emptiness checks of the next callback.
        m_probe->ClearQueries();
        m_tradeWindow.Take();
    }
}

TEST_F(TradeHandlerTest, AnOrderReturnWritesItsStatusLineAndQueuesTheFourRefreshes) {
    struct Case {
        char status;
        const wchar_t* line; // null: no line
    };
    const Case cases[] = {
        {'0', L"报单全部成交\n\n"},
        {'1', L"部分成交还在队列中\n\n"},
        {'2', L"部分成交不在队列中\n\n"},
        {'3', L"未成交还在队列中\n\n"},
        {'4', L"未成交不在队列中\n\n"},
        {'5', L"撤单\n\n"},
        {'a', L"未知\n\n"},
        {'b', L"尚未触发\n\n"},
        {'c', L"已触发\n\n"},
        {'x', nullptr},
    };
    // The getter has to be empty before the first order return here, so that the exchanges seen in
    // the loop come from the orders sent below.
    EXPECT_EQ(GetLastOrderExchangeID(), "");
    int ref = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        m_probe->ClearQueries();
        CThostFtdcOrderField order = {};
        SetFieldText(order.InvestorID, std::string("000001"));
        SetFieldText(order.InstrumentID, std::string("cu2702"));
        // The status without a line also brings another exchange. The last pass therefore shows
        // that the stored exchange changes from SHFE to DCE even when no status line is written.
        SetFieldText(order.ExchangeID, std::string(c.status == 'x' ? "DCE" : "SHFE"));
        SetFieldText(order.OrderRef, std::to_string(++ref));
        order.OrderStatus = c.status;
        TraceSince();
        m_handler->OnRtnOrder(&order);
        const std::string written = TraceSince();
        // Writes the block for the same record a second time and drains it, so the expected text
        // follows the trace format instead of repeating it here.
        TraceRecordBlock("OnRtnOrder", &order);
        std::string expected = TraceSince();
        if (c.line != nullptr) {
            // The two trailing newlines are cut off and replaced by the trace's CR LF pairs. For
            // status '5' the GBK text has 6 bytes, 4 for the two characters and 2 for the
            // newlines, so substr keeps the first 4.
            std::string line = Gbk(c.line);
            expected += line.substr(0, line.size() - 2) + "\r\n\r\n";
        }
        // Only the beginning is compared; text that follows the block and its status line is not
        // checked. For 'x' the expected part is the block alone.
        EXPECT_EQ(written.substr(0, expected.size()), expected);
        EXPECT_EQ(GetLastOrderExchangeID(), c.status == 'x' ? "DCE" : "SHFE");
        // The queue was cleared at the top of this pass, so the four entries, in this order, come
        // from a single order return.
        EXPECT_EQ(m_probe->Unfinished(),
                  (std::vector<int>{CTP_QUERY_POSITION, CTP_QUERY_ORDER, CTP_QUERY_TRADE, CTP_QUERY_TRADING_ACCOUNT}));
    }
    // Unfinished entries are not queued twice; an order return without a record stops after its block.
    CThostFtdcOrderField order = {};
    SetFieldText(order.InvestorID, std::string("000001"));
    order.OrderStatus = '3';
    // The four entries of the last loop pass are still unfinished. This return asks for the same
    // four again, and the count has to stay at 4 instead of growing to 8.
    m_handler->OnRtnOrder(&order);
    EXPECT_EQ(m_probe->Unfinished().size(), 4u);
    m_probe->ClearQueries();
    TraceSince();
    m_handler->OnRtnOrder(nullptr);
    EXPECT_EQ(TraceSince(), Crlf({"<OnRtnOrder>", "</OnRtnOrder>"}));
    EXPECT_TRUE(m_probe->QueueEmpty());
}

TEST_F(TradeHandlerTest, OrderQueryAnswersAreNumberedFromOneAfterEachOrderQuery) {
    CThostFtdcOrderField order = {};
    // The second pass is the one that proves the restart: if sending the order query did not reset
    // the number, its three answers would be numbered 4 to 6.
    for (int query = 0; query < 2; ++query) {
        SCOPED_TRACE(::testing::Message() << "query " << query);
        m_probe->SendQueryOrders();
        TraceSince();
        m_handler->OnRspQryOrder(&order, nullptr, 1, false);
        m_handler->OnRspQryOrder(&order, nullptr, 1, false);
        // The closing answer has no record but is numbered like the others, which makes 3 the last
        // number of each pass.
        m_handler->OnRspQryOrder(nullptr, nullptr, 1, true);
        const std::string written = TraceSince();
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(::testing::Message() << "n " << n);
            const std::string line = "\r\n" + Gbk(L"查询序号：") + "\"" + std::to_string(n) + "\"\r\n\r\n";
            EXPECT_NE(written.find(line), std::string::npos) << n;
        }
        EXPECT_EQ(written.find("\"4\""), std::string::npos);
    }
}

TEST_F(TradeHandlerTest, AnInstrumentAnswerAppendsItsCodeToTheMarketDataList) {
    // The list is shared and may already hold codes, so the test measures growth and not an
    // absolute size.
    const size_t before = MdCodeList.size();
    CThostFtdcInstrumentField instrument = {};
    SetFieldText(instrument.InstrumentID, std::string("rb2705"));
    m_handler->OnRspQryInstrument(&instrument, nullptr, 1, false);
    m_handler->OnRspQryInstrument(&instrument, nullptr, 1, false);
    m_handler->OnRspQryInstrument(nullptr, nullptr, 1, true);
    // Two answers with the same code add two entries, as duplicates are kept, and the closing
    // answer without a record adds none: before + 2.
    ASSERT_EQ(MdCodeList.size(), before + 2);
    EXPECT_EQ(MdCodeList.back(), "rb2705");
}

TEST_F(TradeHandlerTest, TheConnectionCallbacksWriteTheirOwnLines) {
    // A simulation identity is stored first, so that the production values read after the
    // connection must have been set by OnFrontConnected.
    CtpLoginIdentity::Update([](CtpLoginIdentity& identity) {
        SetFieldText(identity.AuthCode, std::string("0000000000000000"));
        SetFieldText(identity.AppID, std::string("simnow_client_test"));
    });
    m_handler->OnFrontConnected();
    EXPECT_EQ(TraceSince(), Crlf({"<OnFrontConnected>", "</OnFrontConnected>"}));
    // After a simulation login the connection carries the production identity again.
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    EXPECT_STREQ(identity.AppID, "KV_CTP_1.0");
    EXPECT_STREQ(identity.AuthCode, "KV8D3Q7W2X9C4N6B");

    // Both flags and a piece of unfinished settlement text are set beforehand. Without them the
    // checks after the disconnect would pass even if nothing had been reset.
    m_probe->SetConfirmQueried(true);
    m_probe->SetSettlementConfirmed(true);
    ASSERT_TRUE(m_probe->IsSessionReady());
    m_probe->AppendSettlementText("cut off", false);
    m_handler->OnFrontDisconnected(4097);
    EXPECT_EQ(TraceSince(), Crlf({"<OnFrontDisconnected>", "\tnReason = 4097", "</OnFrontDisconnected>"}));
    EXPECT_FALSE(m_probe->IsSessionReady());
    EXPECT_FALSE(m_probe->IsConfirmQueried());
    EXPECT_FALSE(m_probe->IsSettlementConfirmed());
    EXPECT_TRUE(m_probe->QueueEmpty());
    EXPECT_TRUE(m_probe->m_strSettlementGather.empty());
    // The login dialog learns of it, whatever the session was doing.
    EXPECT_EQ(m_logonWindow.Take(), std::vector<UINT>{WM_LOGON_FRONT_LOST});
}

TEST_F(TradeHandlerTest, ALogoutAnswerWritesTheBlockItself) {
    CThostFtdcUserLogoutField logout = {};
    SetFieldText(logout.BrokerID, std::string("9999"));
    SetFieldText(logout.UserID, std::string("000001"));
    CThostFtdcRspInfoField info = ErrorRecord(0, "CTP:正确");
    // Covers the four combinations of record and result. withRecord is also passed as the
    // last-answer flag, so both of its values are traced as well.
    for (const bool withRecord : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "withRecord " << withRecord);
        for (CThostFtdcRspInfoField* pRspInfo : {&info, static_cast<CThostFtdcRspInfoField*>(nullptr)}) {
            SCOPED_TRACE(pRspInfo ? "with an answer" : "without an answer");
            m_handler->OnRspUserLogout(withRecord ? &logout : nullptr, pRspInfo, 9, withRecord);
            const std::string written = TraceSince();
            TraceResponseBlock("OnRspUserLogout", withRecord ? &logout : nullptr, pRspInfo, 9, withRecord);
            // The text of the handler was drained before the helper wrote its own, so this read
            // returns the helper's block only. Equality of the whole text means that the handler
            // adds nothing to the block.
            EXPECT_EQ(written, TraceSince());
        }
    }
}

TEST_F(TradeHandlerTest, TheMonitoringCentreLinkNeverShowsTheToken) {
    CThostFtdcCFMMCTradingAccountTokenField token = {};
    SetFieldText(token.BrokerID, std::string("9999"));
    SetFieldText(token.ParticipantID, std::string("0101"));
    SetFieldText(token.AccountID, std::string("000001"));
    token.KeyID = 42;
    SetFieldText(token.Token, std::string("TOPSECRETTOKEN"));
    m_handler->OnRtnCFMMCTradingAccountToken(&token);
    // ParticipantID becomes companyID, AccountID becomes userid and KeyID becomes keyid, while the
    // token is replaced by asterisks. The comparison covers all that was written, so a record
    // block that showed the token would fail it too.
    EXPECT_EQ(TraceSince(), Gbk(L"web地址为:") +
                                "https://investorservice.cfmmc.com/loginByKey.do?companyID=0101&userid=000001"
                                "&keyid=42&passwd=******\r\n");
}

// The authentication answer: no result record or ErrorID 0 sends the login with the identity; any other id goes to
// the login dialog, negative ones included.
// The close-and-reverse service follows this run's own orders: OrderRefs start again with every run of the program,
// so an earlier run's order of the same reference is not one of them; an insert that the front refused has ended,
// with the front's reason.
TEST_F(TradeHandlerTest, TheTradeLibraryFollowsThisRunsOrdersAndTheInsertsTheFrontRefused) {
    CFuturesSessionLink link(*m_probe);
    CThostFtdcRspUserLoginField login = {};
    // This answer makes front 1 and session 7001 the current run. All orders below use front 1 and
    // reference 1, which leaves SessionID as the only thing that tells an earlier run's order from
    // this run's.
    login.FrontID = 1;
    login.SessionID = 7001;
    m_handler->OnRspUserLogin(&login, nullptr, 2, true);
    // known says whether the link finds the order at all; finished is compared only when it does.
    struct Case {
        const char* what;
        int sessionId;
        char status;
        int traded;
        bool known;
        bool finished;
    };
    // The earlier run's order comes first, while reference 1 is still unknown, so finding it would
    // mean that the wrong session had been stored. The later cases update one and the same order.
    // Status '1' and '2' both have 1 of 2 traded, but '2' has left the queue and counts as
    // finished although 1 lot remains.
    const Case cases[] = {
        {"an earlier run's order, all traded", 5000, '0', 2, false, false},
        {"this run's, resting", 7001, '3', 0, true, false},
        {"this run's, part traded and queueing", 7001, '1', 1, true, false},
        {"this run's, part traded and out of the queue", 7001, '2', 1, true, true},
        {"this run's, cancelled", 7001, '5', 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CThostFtdcOrderField order = {};
        SetFieldText(order.InvestorID, std::string("000001"));
        SetFieldText(order.InstrumentID, std::string("cu2702"));
        SetFieldText(order.OrderRef, std::string("1"));
        SetFieldText(order.StatusMsg, Gbk(L"已撤单"));
        order.FrontID = 1;
        order.SessionID = c.sessionId;
        order.OrderStatus = c.status;
        order.VolumeTotalOriginal = 2;
        order.VolumeTraded = c.traded;
        m_handler->OnRtnOrder(&order);
        FUTURES::SessionOrderState state;
        ASSERT_EQ(link.GetOrderState(1, "cu2702", state), c.known);
        if (c.known) {
            EXPECT_EQ(state.finished, c.finished);
            EXPECT_EQ(state.volume, 2);
            EXPECT_EQ(state.traded, c.traded);
            EXPECT_EQ(state.statusMsg, Gbk(L"已撤单"));
        }
    }
    // No order return is sent for reference 2. Its state has to come from the insert record, which
    // gives volume 1 with 0 traded, and from the result record, whose text becomes the status
    // message.
    CThostFtdcInputOrderField insert = {};
    SetFieldText(insert.InvestorID, std::string("000001"));
    SetFieldText(insert.InstrumentID, std::string("cu2702"));
    SetFieldText(insert.OrderRef, std::string("2"));
    insert.VolumeTotalOriginal = 1;
    CThostFtdcRspInfoField refused = ErrorRecord(51, Gbk(L"CTP:平昨仓位不足"));
    m_handler->OnRspOrderInsert(&insert, &refused, 3, true);
    FUTURES::SessionOrderState state;
    ASSERT_TRUE(link.GetOrderState(2, "cu2702", state));
    EXPECT_TRUE(state.finished);
    EXPECT_EQ(state.volume, 1);
    EXPECT_EQ(state.traded, 0);
    EXPECT_EQ(state.statusMsg, Gbk(L"CTP:平昨仓位不足"));
    // A lookup needs both reference and instrument to match. Reference 2 exists for cu2702 only,
    // and reference 3 was never used.
    EXPECT_FALSE(link.GetOrderState(2, "m2705", state)) << "another instrument's reference";
    EXPECT_FALSE(link.GetOrderState(3, "cu2702", state));
}

TEST_F(TradeHandlerTest, ACancelledLoginIsCarriedNoFurtherByItsLateAnswers) {
    ASSERT_TRUE(m_probe->StartLogin("000001", "secret"));
    // Gives the queue an entry, so that its emptiness after CancelLogin means something.
    m_probe->EnqueueQuery(CTP_QUERY_CONTRACTS, {});
    m_probe->CancelLogin();
    EXPECT_TRUE(m_probe->Unfinished().empty());
    // Cancelling sends a logout at once, without waiting for the answers still on their way.
    EXPECT_EQ(m_api.Count("ReqUserLogout"), 1);

    CThostFtdcRspAuthenticateField authenticated = {};
    // An authentication answer without a result record counts as success and would send the login;
    // after the cancel no request may follow.
    m_handler->OnRspAuthenticate(&authenticated, nullptr, 1, true);
    EXPECT_EQ(m_api.Count("ReqUserLogin"), 0) << "no login after the user gave up";
    // A login that got through all the same is logged out again and queues nothing.
    CThostFtdcRspUserLoginField login = {};
    m_handler->OnRspUserLogin(&login, nullptr, 2, true);
    // One logout came from the cancel and the second from the late login answer, hence 2.
    EXPECT_EQ(m_api.Count("ReqUserLogout"), 2);
    EXPECT_TRUE(m_probe->Unfinished().empty());
    // Even a settlement reported as confirmed must not make the cancelled session ready or start
    // queries.
    m_probe->OnSettlementConfirmed();
    m_probe->SetSettlementConfirmed(true);
    EXPECT_FALSE(m_probe->IsSessionReady());
    EXPECT_TRUE(m_probe->Unfinished().empty());

    // The next login is carried through again.
    ASSERT_TRUE(m_probe->StartLogin("000001", "secret"));
    // The new StartLogin has lifted the cancel, so the same kind of answer now sends a login. The
    // count is 1 because the late answer above sent none.
    m_handler->OnRspAuthenticate(&authenticated, nullptr, 3, true);
    EXPECT_EQ(m_api.Count("ReqUserLogin"), 1);
    m_probe->OnSettlementConfirmed();
    EXPECT_TRUE(m_probe->IsSessionReady());
}

TEST_F(TradeHandlerTest, TheAuthenticationAnswerSendsTheLoginOrRoutesTheError) {
    struct Case {
        int errorId; // INT_MIN: no result record
        bool login;
        std::vector<UINT> posted;
        const char* stored;
    };
    // Ids 3 and 140 have messages of their own and store no text. The other errors, here 63 and
    // -1, store the server's text and post the general error message. Each error posts exactly one
    // message to the login dialog, and success posts none.
    const Case cases[] = {
        {INT_MIN, true, {}, ""},
        {0, true, {}, ""},
        {63, false, {WM_TRADE_SHOW_ERROR}, "auth refused"},
        {-1, false, {WM_TRADE_SHOW_ERROR}, "auth refused"},
        {3, false, {WM_LOGON_NEED_VERIFY}, ""},
        {140, false, {WM_LOGON_FIRST_PASSWORD}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorId);
        // Recorded calls and the stored error would otherwise carry over: the second case would
        // count two logins, and the text of -1 would still be there for 3, which expects none.
        m_api.calls.clear();
        m_probe->SetLastError(0, "");
        CThostFtdcRspAuthenticateField answer = {};
        CThostFtdcRspInfoField info = ErrorRecord(c.errorId, "auth refused");
        CThostFtdcRspInfoField* pRspInfo = c.errorId != INT_MIN ? &info : nullptr;
        TraceSince();
        m_handler->OnRspAuthenticate(&answer, pRspInfo, 1, true);
        const std::string written = TraceSince();
        TraceResponseBlock("OnRspAuthenticate", &answer, pRspInfo, 1, true);
        const std::string block = TraceSince();
        // Only the front part is compared, because a successful answer goes on to send the login,
        // and that request is traced behind the block.
        EXPECT_EQ(written.substr(0, block.size()), block);
        // Has to stop the test on a wrong count, as the next step reads the last recorded login
        // and needs one to exist.
        ASSERT_EQ(m_api.Count("ReqUserLogin"), c.login ? 1 : 0);
        if (c.login) {
            const auto login = m_api.Last<CThostFtdcReqUserLoginField>("ReqUserLogin");
            EXPECT_STREQ(login.BrokerID, "9999");
            EXPECT_STREQ(login.UserID, "000001");
            // The API must receive the real password, while the trace of the same request may show
            // the masked field only.
            EXPECT_STREQ(login.Password, "s3cret-pw");
            EXPECT_STREQ(login.UserProductInfo, "KVW 1.0.0");
            EXPECT_EQ(written.find("s3cret-pw"), std::string::npos);
            EXPECT_NE(written.find("\tPassword [******]\r\n"), std::string::npos);
        }
        EXPECT_EQ(m_logonWindow.Take(), c.posted);
        std::string text;
        m_probe->GetLastErrorText(text);
        EXPECT_EQ(text, c.stored);
    }
}

TEST_F(TradeHandlerTest, TheLoginAnswerStartsTheSettlementChainOrRoutesTheError) {
    struct Case {
        int errorId; // INT_MIN: no result record
        std::vector<UINT> posted;
        std::string stored;
    };
    // Id 75 stores a fixed text in place of the server's, 131 stores the server's text unchanged,
    // and 3 and 140 post their own message without storing any.
    const Case cases[] = {
        {INT_MIN, {}, ""},
        {0, {}, ""},
        {3, {WM_LOGON_NEED_VERIFY}, ""},
        {140, {WM_LOGON_FIRST_PASSWORD}, ""},
        {75,
         {WM_TRADE_SHOW_ERROR},
         Gbk(L"账号连续登录失败次数超过限制，登录被禁止，如需帮助，请联系客服：000-000-0000")},
        {131, {WM_TRADE_SHOW_ERROR}, "weak password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorId);
        m_probe->ClearQueries();
        // A leftover query shows what happens to the queue: a successful login has to remove it, a
        // failed one has to leave it as it is.
        m_probe->EnqueueQuery(CTP_QUERY_POSITION, {});
        m_probe->SetLastError(0, "");
        CThostFtdcRspUserLoginField answer = {};
        SetFieldText(answer.TradingDay, std::string("20261216"));
        CThostFtdcRspInfoField info = ErrorRecord(c.errorId, "weak password");
        CThostFtdcRspInfoField* pRspInfo = c.errorId != INT_MIN ? &info : nullptr;
        TraceSince();
        m_handler->OnRspUserLogin(&answer, pRspInfo, 2, true);
        const std::string written = TraceSince();
        TraceResponseBlock("OnRspUserLogin", &answer, pRspInfo, 2, true);
        std::string expected = TraceSince();
        // A missing result record and ErrorID 0 both count as success.
        const bool failed = c.errorId != INT_MIN && c.errorId != 0;
        if (failed) {
            // These lines show the server's text even for 75, where the stored text differs. The 2
            // is the request id passed above, and chain is 1 because the last argument was true.
            expected += "\tFailed to login, errorcode=[" + std::to_string(c.errorId) +
                        "]\r\n \terrormsg=[weak password]\r\n \trequestid = [2]\r\n \tchain = [1]\r\n";
        }
        EXPECT_EQ(written, expected);
        // A login empties the queue and asks for the contracts (not yet loaded) and the confirmation state.
        const std::vector<int> unfinished = failed
                                                ? std::vector<int>{CTP_QUERY_POSITION}
                                                : std::vector<int>{CTP_QUERY_CONTRACTS, CTP_QUERY_SETTLEMENT_CONFIRM};
        EXPECT_EQ(m_probe->Unfinished(), unfinished);
        EXPECT_EQ(m_logonWindow.Take(), c.posted);
        std::string text;
        m_probe->GetLastErrorText(text);
        EXPECT_EQ(text, c.stored);
    }
    m_probe->SetContractsLoaded();
    // A login answer without record or result still counts as a success. The last case failed and
    // left the position query queued, so finding the confirmation query alone shows that the queue
    // was emptied and that loaded contracts are not asked for again.
    m_handler->OnRspUserLogin(nullptr, nullptr, 3, true);
    EXPECT_EQ(m_probe->Unfinished(), std::vector<int>{CTP_QUERY_SETTLEMENT_CONFIRM});
}

TEST_F(TradeHandlerTest, TheHandlerCarriesTheProductInformationAndItsInterface) {
    EXPECT_EQ(m_handler->GetProductInfo(), "KVW 1.0.0");
    // The handler gives out the wrapper it was built with, not the recording API underneath.
    EXPECT_EQ(m_handler->GetApi(), m_tracedApi.get());
}

} // namespace
