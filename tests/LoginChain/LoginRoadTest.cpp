/*
 * Runs complete logins against a front simulator inside the test process, over loopback
 * connections. The fixture starts the simulator, puts a fresh probe in place of the process-wide
 * manager and connects it; a test then logs in and waits. WaitFor drives everything: between two
 * looks at its condition it sends the next queued query, so a wait that bypasses it would leave
 * the queue standing. Progress is read from the probe's state and from the trace file, which all
 * tests share and each reads from its own starting offset.
 */
#include "LoginTesting.h"

#include "CTradeServerManager.h"
#include "CtpLoginIdentity.h"
#include "TextHelpers.h"
#include "TraceFile.h"
#include "TradeMessages.h"

#include "Broker.h"
#include "ContractTable.h"
#include "FrontConfig.h"
#include "FrontServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace {

std::string SourceData() {
    char value[MAX_PATH] = {};
    // The call returns 0 when the variable is not set and the size it would need when the buffer
    // is too small. Only a length between the two is a complete path; otherwise the relative
    // "data" is used.
    const DWORD length = GetEnvironmentVariableA("CTP_SOURCE_DIR", value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value) + "\\data" : "data";
}

// frontsim inside the test process, on free loopback ports, with its quotes standing still.
class LoopbackFront {
public:
    LoopbackFront() : m_config(frontsim::FrontConfig::Defaults()) {
        // Port 0 lets the system pick a free port, so that parallel runs do not collide. The real
        // number is known only after Start, which is why TradeAddress asks the server and not the
        // configuration.
        m_config.tradePorts = {0};
        m_config.mdPorts = {0};
        m_config.controlPort = -1;
        m_config.quoteIntervalMs = 60000;
        m_config.dataDir = SourceData();
        std::string error;
        m_loaded = m_contracts.Load(m_config.dataDir, error);
        m_broker = std::make_unique<frontsim::Broker>(m_config, m_contracts);
        // After a failed step the && skips the following ones, so error still holds the first
        // failure's text. Broker and server are created in any case, because the destructor and
        // the accessors use them without a check.
        m_loaded = m_loaded && m_broker->Init(error);
        m_server = std::make_unique<frontsim::FrontServer>(*m_broker, nullptr);
        m_server->SetQuotesFrozen(true);
        m_loaded = m_loaded && m_server->Start(error);
        if (!m_loaded) {
            ADD_FAILURE() << "frontsim did not start: " << error;
        }
    }
    ~LoopbackFront() { m_server->Stop(); }

    std::string TradeAddress() const { return "tcp://127.0.0.1:" + std::to_string(m_server->TradePorts().at(0)); }
    frontsim::FrontServer& Server() { return *m_server; }
    frontsim::Broker& Broker() { return *m_broker; }

private:
    // The order matters: members are destroyed from the last to the first, so the server goes
    // before the broker it was given, and the broker before the contracts.
    frontsim::FrontConfig m_config;
    frontsim::ContractTable m_contracts;
    std::unique_ptr<frontsim::Broker> m_broker;
    std::unique_ptr<frontsim::FrontServer> m_server;
    bool m_loaded = false;
};

// What the query timer of the main frame does: drop finished entries and send the first waiting one.
void PumpQueries(CCtpTradeDataMgr& manager) {
    // Finished entries go first, then at most one query is sent per pass.
    manager.PurgeDoneQueries();
    CtpQueryRequest query;
    if (!manager.PopPendingQuery(query)) {
        return;
    }
    // The login chain's queries, positions to investor; the transfer and rate queries are left out.
    if (query.kind <= CTP_QUERY_INVESTOR) {
        manager.SendQuery(query);
    } else {
        // Marked done without being sent, so that the next pass can drop it. LogInToReady waits
        // for an empty list and would otherwise wait for an answer nobody asked for.
        manager.MarkQueryDone(query.kind);
    }
}

// One trace file for the whole run: callbacks of a released connection may still be on their way out.
const std::string& RoadTracePath() {
    // The initializer runs on the first call only: it opens the file once, and later calls just
    // return the path.
    static const std::string s_path = [] {
        const std::string path = TempPath("road_trace_");
        OpenTraceFile(path.c_str());
        return path;
    }();
    return s_path;
}

class LoginRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        RoadTracePath();
        // Everything up to this size belongs to earlier tests. Trace cuts it off, so counts such
        // as "connected once" start from zero in each test.
        m_traceStart = ReadFileBytes(RoadTracePath()).size();
        CTradeServerManager::GetInstance()->m_strBrokerId = "9999";
        // Managers are never destroyed, like the process-wide one: a connection's last callbacks may reach it late.
        m_probe = new LoginProbe();
        m_pPrevious = CCtpTradeDataMgr::ReplaceInstance(m_probe);
        m_probe->SetLogonWindow(m_logonWindow.Handle());
        m_probe->SetTradeWindow(m_tradeWindow.Handle());
        m_probe->m_strTradeFront = m_front.TradeAddress();
        m_probe->ConnectTrade();
        ASSERT_TRUE(WaitFor([&] { return Count(Trace(), "</OnFrontConnected>") == 1; })) << "front not connected";
    }

    void TearDown() override {
        // The connection is released while the probe is still the current manager and the front
        // still runs; m_front goes only when the fixture is destroyed, after TearDown.
        m_probe->ReleaseTraderApi();
        CCtpTradeDataMgr::ReplaceInstance(m_pPrevious);
    }

    // Pumps the query queue and the test's windows until done() holds; false after a minute by the clock, which the
    // front's answers take on no machine, however loaded.
    bool WaitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) {
                return true;
            }
            PumpQueries(*m_probe);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A last look, since the condition may have come true during the final pump or sleep.
        return done();
    }

    bool WaitForMessage(HiddenWindow& window, UINT message) {
        // Messages are collected over all passes, so one that was taken early still counts when
        // done is called again.
        std::vector<UINT> seen;
        return WaitFor([&] {
            for (const UINT m : window.Take()) {
                seen.push_back(m);
            }
            return std::find(seen.begin(), seen.end(), message) != seen.end();
        });
    }

    // Logs in, confirms the statement and waits until the first queries of the day have been answered.
    void LogInToReady(const char* investor, const char* password) {
        // An ASSERT leaves only this helper. The calling test is marked as failed but goes on with
        // its next line.
        ASSERT_TRUE(m_probe->StartLogin(investor, password));
        ASSERT_TRUE(WaitFor([&] { return m_probe->IsConfirmQueried(); }));
        // If the front already holds today's confirmation, the session is ready at this point and
        // no statement will come, so waiting for one would use up the whole minute.
        if (!m_probe->IsSessionReady()) {
            ASSERT_TRUE(WaitFor([&] { return m_probe->IsSettlementTextReady(); }));
            m_probe->ConfirmSettlement();
        }
        ASSERT_TRUE(WaitFor([&] { return m_probe->IsSessionReady(); }));
        ASSERT_TRUE(WaitFor([&] { return m_probe->Unfinished().empty() && m_probe->IsFundsReady(); }));
    }

    std::string Trace() const { return ReadFileBytes(RoadTracePath()).substr(m_traceStart); }

    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }

    LoopbackFront m_front;
    HiddenWindow m_logonWindow;
    HiddenWindow m_tradeWindow;
    LoginProbe* m_probe = nullptr;

private:
    CCtpTradeDataMgr* m_pPrevious = nullptr;
    size_t m_traceStart = 0;
};

// Every block of the road opens and closes as often; no password, code or statement text stands in the clear.
void ExpectWellFormedTrace(const std::string& trace) {
    std::map<std::string, int> opened;
    std::map<std::string, int> closed;
    size_t begin = 0;
    while (begin < trace.size()) {
        // A last line without a line end is taken up to the end of the text; begin then lies past
        // the size and the loop stops.
        size_t end = trace.find("\r\n", begin);
        if (end == std::string::npos) {
            end = trace.size();
        }
        const std::string line = trace.substr(begin, end - begin);
        begin = end + 2;
        // A tag is a whole line in angle brackets without a space. "</OnRspQryOrder>" adds to
        // closed and "<OnRspQryOrder>" to opened, both under OnRspQryOrder. Only the counts are
        // compared, not the nesting, and a block still being written would fail, so the tests call
        // this after the session has settled.
        if (line.size() > 3 && line[0] == '<' && line.back() == '>' && line.find(' ') == std::string::npos) {
            if (line[1] == '/') {
                ++closed[line.substr(2, line.size() - 3)];
            } else {
                ++opened[line.substr(1, line.size() - 2)];
            }
        }
        for (const char* field : {"\tPassword [", "\tAuthCode [", "\tContent [", "\tInvestorName [",
                                  "\tIdentifiedCardNo [", "\tTelephone [", "\tAddress [", "\tMobile ["}) {
            SCOPED_TRACE(field);
            // rfind with position 0 only tests the start of the line. The mask has to be exactly
            // six stars, so it does not give away the length of the value either.
            if (line.rfind(field, 0) == 0) {
                EXPECT_EQ(line, std::string(field) + "******]");
            }
        }
    }
    EXPECT_EQ(opened, closed);
    // The whole text is searched as well, in case one of these values stands in a line that is not
    // among the fields above.
    for (const char* secret : {"123456", "0000000000000000", "KV0M2V7Y2X6Z6D0T", "110101199001011234"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
    }
}

TEST_F(LoginRoadTest, FromTheLoginToAReadySessionHoldingWhatTheFrontHolds) {
    LogInToReady("000001", "123456");
    EXPECT_FALSE(m_probe->IsSettlementConfirmed());
    EXPECT_TRUE(m_probe->IsConfirmQueried());

    // The statement came in several pieces and was joined in order.
    std::string statement;
    std::set<std::string> frontPositions;
    CThostFtdcTradingAccountField frontAccount = {};
    std::string frontConfirmed;
    {
        frontsim::Broker& broker = m_front.Broker();
        // The front's own figures are copied under its mutex, and the lock ends with the block,
        // before the longer comparisons start.
        const std::lock_guard lock(broker.Mutex());
        statement = broker.Statements()["000001"].back().text;
        frontsim::Account* account = broker.Accounts().Find("000001");
        ASSERT_NE(account, nullptr);
        frontAccount = account->ToRecord("9999", broker.TradingDay(), broker.Quotes(), broker.Margins());
        frontConfirmed = account->confirmedDay;
        EXPECT_EQ(frontConfirmed, broker.TradingDay());
        EXPECT_EQ(m_probe->GetTradingDay(), broker.TradingDay());
    }
    const std::string trace = Trace();
    EXPECT_GT(Count(trace, "<OnRspQrySettlementInfo>"), 1u);
    EXPECT_EQ(m_probe->GetSettlementText(), statement);

    std::set<std::string> positions;
    for (const CThostFtdcInvestorPositionField& p : *m_probe->GetInvestorPositions()) {
        // Each position becomes instrument, direction and volume: "cu2702 2 2" is two lots long,
        // "m2705 3 5" five lots short. The set makes the order of arrival irrelevant.
        positions.insert(FieldText(p.InstrumentID) + " " + p.PosiDirection + " " + std::to_string(p.Position));
    }
    EXPECT_EQ(positions, (std::set<std::string>{"cu2702 2 2", "m2705 3 5"}));
    CThostFtdcTradingAccountField account = {};
    ASSERT_TRUE(m_probe->GetTradingAccount(account));
    EXPECT_STREQ(account.AccountID, "000001");
    // The two sides can be equal only because the quotes stand still: a moving price would change
    // the balance between both readings.
    EXPECT_DOUBLE_EQ(account.Balance, frontAccount.Balance);
    EXPECT_DOUBLE_EQ(account.Available, frontAccount.Available);
    EXPECT_EQ(m_probe->GetInvestorName(), CString(L"张三"));
    EXPECT_TRUE(m_probe->GetOrderList()->empty());
    std::vector<CThostFtdcTradeField> trades;
    m_probe->GetTrades(trades);
    EXPECT_TRUE(trades.empty());

    for (const char* block :
         {"ReqAuthenticate", "OnRspAuthenticate", "ReqUserLogin", "OnRspUserLogin", "ReqQrySettlementInfoConfirm",
          "OnRspQrySettlementInfoConfirm", "ReqQrySettlementInfo", "ReqSettlementInfoConfirm",
          "OnRspSettlementInfoConfirm", "ReqQryInvestorPosition", "OnRspQryInvestorPosition", "ReqQryOrder",
          "OnRspQryOrder", "ReqQryTrade", "OnRspQryTrade", "ReqQryTradingAccount", "OnRspQryTradingAccount",
          "ReqQryInvestor", "OnRspQryInvestor"}) {
        SCOPED_TRACE(block);
        EXPECT_GE(Count(trace, "<" + std::string(block) + ">\r\n"), 1u) << block;
    }
    ExpectWellFormedTrace(trace);
    // A login that succeeds leaves no message here, while the tests of a wrong password and of a
    // first login wait for one.
    EXPECT_TRUE(m_logonWindow.Take().empty());
}

TEST_F(LoginRoadTest, ASecondLoginOfTheDayFindsTheConfirmationAndShowsNoStatement) {
    LogInToReady("000001", "123456");
    // The closing bracket keeps ReqQrySettlementInfoConfirm out of this count. The same number
    // after the second login proves that no further statement was requested.
    const size_t statements = Count(Trace(), "<ReqQrySettlementInfo>");
    // A session logs in once: the next login comes on a new connection, as after a switch of fronts.
    m_probe->ConnectTrade();
    ASSERT_TRUE(WaitFor([&] { return Count(Trace(), "</OnFrontConnected>") == 2; }));
    LogInToReady("000001", "123456");
    // True here and false after the first login: the flag tells that the front already had the
    // confirmation, not that the user has just given it.
    EXPECT_TRUE(m_probe->IsSettlementConfirmed());
    EXPECT_FALSE(m_probe->IsSettlementTextReady());
    EXPECT_EQ(Count(Trace(), "<ReqQrySettlementInfo>"), statements);
    ExpectWellFormedTrace(Trace());
}

TEST_F(LoginRoadTest, AWrongPasswordAsksForTheVerificationRow) {
    ASSERT_TRUE(m_probe->StartLogin("000001", "wrong-pw"));
    EXPECT_TRUE(WaitForMessage(m_logonWindow, WM_LOGON_NEED_VERIFY));
    EXPECT_FALSE(m_probe->IsSessionReady());
    EXPECT_NE(Trace().find("\tFailed to login, errorcode=[3]"), std::string::npos);
    EXPECT_EQ(Trace().find("wrong-pw"), std::string::npos);
}

TEST_F(LoginRoadTest, AFirstLoginOpensThePasswordWindowAndThePasswordChangeIsAnswered) {
    ASSERT_TRUE(m_probe->StartLogin("000002", "123456"));
    EXPECT_TRUE(WaitForMessage(m_logonWindow, WM_LOGON_FIRST_PASSWORD));
    EXPECT_FALSE(m_probe->IsSessionReady());
    // -1 stands for "no answer yet" and is what the wait below looks for. It has to be set before
    // the request, or it could overwrite a quick answer.
    m_probe->SetPasswordUpdateResult(-1, "");
    m_probe->ChangePassword("123456", "654321a");
    std::string text;
    ASSERT_TRUE(WaitFor([&] { return m_probe->GetPasswordUpdateResult(text) >= 0; }));
    EXPECT_EQ(m_probe->GetPasswordUpdateResult(text), 0);
    EXPECT_STREQ(CtpLoginIdentity::Get().Password, "123456");
    EXPECT_EQ(Trace().find("654321a"), std::string::npos);
}

TEST_F(LoginRoadTest, ALostFrontClearsTheSessionAndANewLoginAfterTheReconnectMakesItReadyAgain) {
    LogInToReady("000001", "123456");
    // At least one connection must really have been cut, or the wait for the disconnect would only
    // run into its time limit.
    ASSERT_GT(m_front.Server().Drop(frontsim::FrontServer::DropTarget::Trade, "000001"), 0);
    ASSERT_TRUE(WaitFor([&] { return Count(Trace(), "</OnFrontDisconnected>") >= 1; }));
    EXPECT_FALSE(m_probe->IsSessionReady());
    EXPECT_FALSE(m_probe->IsConfirmQueried());
    EXPECT_TRUE(m_probe->QueueEmpty());
    // The test does not call ConnectTrade here: the API reconnects by itself, and the second
    // connected block shows it. The login is not repeated with it, so the session stays empty
    // until StartLogin.
    ASSERT_TRUE(WaitFor([&] { return Count(Trace(), "</OnFrontConnected>") == 2; }));
    // Nothing is asked again until the user logs in.
    EXPECT_TRUE(m_probe->QueueEmpty());
    LogInToReady("000001", "123456");
    EXPECT_TRUE(m_probe->IsSessionReady());
    ExpectWellFormedTrace(Trace());
}

} // namespace
