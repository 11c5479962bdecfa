/*
 * Drives the CTP trader and market data clients over loopback TCP against a scripted front and
 * checks what their callbacks report. A typical test scripts the front, creates an API object,
 * registers a callback object and an address, calls Init and waits for the connection before
 * sending requests. Callbacks run on another thread, so the event classes turn them into text
 * lines or guarded counters that the test thread waits on. The flood tests hold the callbacks
 * behind a gate to see what piles up meanwhile. Tunings travel through environment variables and
 * must be set before the API object is created.
 */
#include "CThostFtdcMdApi.h"
#include "CThostFtdcTraderApi.h"
#include "ErrorRecord.h"
#include "FakeFront.h"
#include "QuoteRecord.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>

using namespace ctp::wire;

namespace {

// EventLog::WaitFor and Eventually return as soon as their condition holds, so a generous limit
// costs time only when a test is failing.
constexpr auto kPatience = std::chrono::seconds(20);

// Keeps the events of the callback thread as lines of text, in arrival order.
class EventLog {
public:
    void Add(std::string line) {
        {
            // The inner block ends the lock before notify_all, so a woken waiter does not run
            // straight into a mutex that is still held.
            std::lock_guard lock(m_lock);
            m_lines.push_back(std::move(line));
        }
        m_changed.notify_all();
    }

    // Returns a copy, so a test can index and compare the lines while the callback thread goes on
    // adding.
    std::vector<std::string> Lines() {
        std::lock_guard lock(m_lock);
        return m_lines;
    }

    // Compares whole lines, so counting "connected" does not pick up "disconnected 4097".
    std::size_t Count(const std::string& line) {
        std::lock_guard lock(m_lock);
        return static_cast<std::size_t>(std::count(m_lines.begin(), m_lines.end(), line));
    }

    // Waits until the line has been logged at least times times.
    bool WaitFor(const std::string& line, std::size_t times = 1) {
        // Counts from the start of the log, not from the moment of the call. To wait for a
        // reconnect a test must therefore ask for "connected" twice; asking once would be met by
        // the first connection. After the time-out the result is false.
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, kPatience, [&] {
            return static_cast<std::size_t>(std::count(m_lines.begin(), m_lines.end(), line)) >= times;
        });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

// A null record adds nothing, while a record with ErrorID 0 adds " error 0". The log can thus tell
// an answer without an error record from one that reports success.
std::string Info(CThostFtdcRspInfoField* info) {
    return info ? " error " + std::to_string(info->ErrorID) : "";
}

// Logs trader callbacks as lines that tests compare literally, so a change of wording here breaks
// the expected lists. A null data record shows as "-", as in "investor - error 90 #7". Disconnect
// reasons are printed in decimal: 0x1001 reads 4097, 0x2001 reads 8193 and 0x2003 reads 8195.
class TraderEvents : public CThostFtdcTraderSpi {
public:
    EventLog log;
    // Called on the callback thread, which reads it without a lock. Set it before sending the
    // login request.
    std::function<void()> onLogin;

    void OnFrontConnected() override { log.Add("connected"); }
    void OnFrontDisconnected(int reason) override { log.Add("disconnected " + std::to_string(reason)); }
    void OnHeartBeatWarning(int) override { log.Add("heartbeat warning"); }
    void OnRspUserLogin(CThostFtdcRspUserLoginField* login, CThostFtdcRspInfoField* info, int id, bool last) override {
        log.Add(std::string("login ") + (login ? login->TradingDay : "-") + Info(info) + " #" + std::to_string(id) +
                (last ? " last" : ""));
        // Runs after the line is logged, so a test that has seen the login line cannot assume that
        // the hook has finished.
        if (onLogin) {
            onLogin();
        }
    }
    void OnRspQryOrder(CThostFtdcOrderField* order, CThostFtdcRspInfoField* info, int id, bool last) override {
        log.Add(std::string("order ") + (order ? order->OrderRef : "-") + Info(info) + " #" + std::to_string(id) +
                (last ? " last" : ""));
    }
    void OnRspQryInvestor(CThostFtdcInvestorField* investor, CThostFtdcRspInfoField* info, int id, bool) override {
        log.Add(std::string("investor ") + (investor ? investor->InvestorID : "-") + Info(info) + " #" +
                std::to_string(id));
    }
    // A trade return answers no request, so its line carries the trade ID and volume but no "#"
    // number.
    void OnRtnTrade(CThostFtdcTradeField* trade) override {
        log.Add(std::string("trade ") + trade->TradeID + " " + std::to_string(trade->Volume));
    }
    void OnRspError(CThostFtdcRspInfoField* info, int id, bool) override {
        log.Add("rsp error" + Info(info) + " #" + std::to_string(id));
    }
};

// The market data lines are shorter than those of TraderEvents: error records are left out, and
// subscription lines omit the request number too.
class MdEvents : public CThostFtdcMdSpi {
public:
    EventLog log;
    std::function<void()> onLogin;

    void OnFrontConnected() override { log.Add("connected"); }
    void OnFrontDisconnected(int reason) override { log.Add("disconnected " + std::to_string(reason)); }
    void OnRspUserLogin(CThostFtdcRspUserLoginField* login, CThostFtdcRspInfoField*, int id, bool) override {
        log.Add(std::string("login ") + login->TradingDay + " #" + std::to_string(id));
        if (onLogin) {
            onLogin();
        }
    }
    void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* code, CThostFtdcRspInfoField*, int, bool last) override {
        log.Add(std::string("sub ") + code->InstrumentID + (last ? " last" : ""));
    }
    void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* code, CThostFtdcRspInfoField*, int,
                              bool last) override {
        log.Add(std::string("unsub ") + code->InstrumentID + (last ? " last" : ""));
    }
    void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* quote) override {
        char line[128];
        // One decimal is enough for the prices used here: 3500.5 with volume 12 gives "quote
        // rb2405 3500.5 12". A line too long for the buffer is cut, not overrun.
        std::snprintf(line, sizeof line, "quote %s %.1f %d", quote->InstrumentID, quote->LastPrice, quote->Volume);
        log.Add(line);
    }
};

// Each test sets the tunings it needs; the library reads them when an object is created.
class ClientLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSetting("CTP_STANDIN_RECONNECT_MS", "50");
        SetSetting("CTP_STANDIN_HEARTBEAT_MS", "2000");
        // A null value deletes the variable. Without this, the limit of 5 set by the rate test
        // would still apply to a later test in the same process.
        SetSetting("CTP_STANDIN_MAX_PENDING", nullptr);
        SetSetting("CTP_STANDIN_MAX_PER_SECOND", nullptr);
    }

    static void SetSetting(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

    // Gives each test its own folder, so a trading day saved by one is not picked up by another.
    // Repeated calls within a test name the same folder. The trailing backslash lets a file name
    // be appended directly.
    static std::string FlowPath() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("ctp_client_flow\\") + test->name() + "\\";
    }

    static std::string Address(const FakeFront& front) { return "tcp://127.0.0.1:" + std::to_string(front.Port()); }

    // Registers the callbacks and the address before Init, so the first connection is already
    // reported to events. The events object must live until the API is released, and the caller
    // ends the returned object with Release.
    CThostFtdcTraderApi* StartTrader(TraderEvents& events, const std::string& address) {
        CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(FlowPath().c_str());
        api->RegisterSpi(&events);
        // RegisterFront takes a writable char pointer, hence the local copy, which stays alive
        // past Init.
        std::string front = address;
        api->RegisterFront(front.data());
        api->Init();
        return api;
    }
};

// Fields not set here stay zero. strcpy does not check sizes, so the day must fit the TradingDay
// array with its terminator: "20240102" needs nine bytes.
CThostFtdcRspUserLoginField LoginAnswer(const char* tradingDay) {
    CThostFtdcRspUserLoginField login = {};
    std::strcpy(login.TradingDay, tradingDay);
    std::strcpy(login.BrokerID, "9999");
    std::strcpy(login.UserID, "000001");
    login.FrontID = 1;
    login.SessionID = 77;
    return login;
}

// Holds every callback that waits on it until opened.
class Gate {
public:
    void Wait() {
        std::unique_lock lock(m_lock);
        // The predicate covers a gate opened before the wait began as well as spurious wake-ups.
        // Nothing closes the gate again, so later callbacks pass straight through.
        m_opened.wait(lock, [&] { return m_open; });
    }
    void Open() {
        {
            std::lock_guard lock(m_lock);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = false;
};

// Waits up to the patience for condition, looking every few milliseconds.
bool Eventually(const std::function<bool()>& condition, std::chrono::steady_clock::duration patience = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        // The deadline is looked at only after the condition has failed, so the condition is tried
        // at least once, and one that comes true during the last sleep still counts.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Sleep(5);
    }
    return true;
}

// Waits until value has not moved for a second.
void UntilSettled(const std::atomic<int>& value) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Starting at -1, which a counter running up from 0 never holds, forces at least one sleep.
    // Readings of 4000 and, a second later, 4000 again end the loop. It also ends at the deadline,
    // without telling the caller which of the two happened.
    for (int seen = -1; seen != value && std::chrono::steady_clock::now() < deadline;) {
        seen = value;
        Sleep(1000);
    }
}

// Resident memory of the test process.
std::size_t ResidentBytes() {
    // The fake front runs in this same process, so its buffers are part of the figure along with
    // those of the library.
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// What a flood may add to the process while its callbacks are held: a bounded queue needs a fraction of it.
constexpr std::size_t kFloodMemoryLimit = 32 * 1024 * 1024;

// Holds trade returns at the gate, then checks that their IDs run 1, 2, 3 and so on. After 41
// trades the next ID must be "42"; a lost, repeated or swapped trade clears inOrder for good. The
// comparison and the increment are separate steps, so this relies on trades being delivered one at
// a time.
class TradeFloodEvents : public CThostFtdcTraderSpi {
public:
    Gate gate;
    std::atomic<bool> connected{false};
    std::atomic<int> trades{0};
    std::atomic<bool> inOrder{true};

    void OnFrontConnected() override { connected = true; }
    void OnRtnTrade(CThostFtdcTradeField* trade) override {
        gate.Wait();
        if (std::atoi(trade->TradeID) != trades + 1) {
            inOrder = false;
        }
        ++trades;
    }
};

// Keeps the newest volume seen for each instrument, which the flood test uses as a sequence
// number. Gaps are allowed, because quotes may be skipped, but going backwards or repeating is
// not.
class QuoteFloodEvents : public CThostFtdcMdSpi {
public:
    Gate gate;
    std::atomic<bool> connected{false};

    void OnFrontConnected() override { connected = true; }
    void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* quote) override {
        // Waits at the gate before taking the lock, so the test can still call Newest, InOrder and
        // Quotes while a callback is held.
        gate.Wait();
        std::lock_guard lock(m_lock);
        // A new instrument starts at 0, so its first volume has to be at least 1 to pass the order
        // check.
        int& last = m_newest[quote->InstrumentID];
        // Once false it stays false. Volumes 5 then 105 pass, while 105 then 105 or 100 fail.
        m_inOrder = m_inOrder && quote->Volume > last;
        last = quote->Volume;
        ++m_quotes;
    }
    std::map<std::string, int> Newest() {
        std::lock_guard lock(m_lock);
        return m_newest;
    }
    bool InOrder() {
        std::lock_guard lock(m_lock);
        return m_inOrder;
    }
    int Quotes() {
        std::lock_guard lock(m_lock);
        return m_quotes;
    }

private:
    std::mutex m_lock;
    std::map<std::string, int> m_newest;
    bool m_inOrder = true;
    int m_quotes = 0;
};

// A front that sends no whole frame: warned about, dropped (0x2001), and connected to again once it speaks.
void ExpectDroppedAsSilentThenBack(TraderEvents& events, FakeFront& front) {
    // A failed ASSERT leaves only this helper, so the calling test still goes on to its Release.
    ASSERT_TRUE(events.log.WaitFor("disconnected 8193"));
    // A silent front ignores the Hello frame too, so the client cannot report a second connection
    // until the front speaks again.
    front.SetSilent(false);
    ASSERT_TRUE(events.log.WaitFor("connected", 2));
    const std::vector<std::string> lines = events.log.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "heartbeat warning");
    EXPECT_EQ(lines[2], "disconnected 8193");
}

} // namespace

TEST_F(ClientLibraryTest, DeliversAnswersInOrderAndRemembersTheTradingDay) {
    FakeFront front(Side::Trader);
    // The script answers by kind. A frame without a branch here, such as the topic resume, gets no
    // answer but is still recorded by the front.
    front.SetScript([](const Frame& request, FrameWriter& reply) {
        if (request.kind == MessageKind::TdReqUserLogin) {
            const CThostFtdcRspUserLoginField login = LoginAnswer("20240102");
            CThostFtdcRspInfoField ok = {};
            reply.Append(MessageKind::TdOnRspUserLogin, &login, request.requestId, true, &ok);
        } else if (request.kind == MessageKind::TdReqQryOrder) {
            for (int i = 1; i <= 3; ++i) {
                CThostFtdcOrderField order = {};
                std::snprintf(order.OrderRef, sizeof order.OrderRef, "%d", i);
                // Only the third order carries the last flag, so "order 3 #6 last" is the one
                // order line that ends in " last".
                reply.Append(MessageKind::TdOnRspQryOrder, &order, request.requestId, i == 3);
            }
            CThostFtdcTradeField trade = {};
            std::strcpy(trade.TradeID, "T1");
            trade.Volume = 2;
            reply.Append(MessageKind::TdOnRtnTrade, &trade);
        } else if (request.kind == MessageKind::TdReqQryInvestor) {
            CThostFtdcRspInfoField refused = ErrorRecord(90, "");
            // The record type is spelled out because a bare nullptr gives the template nothing to
            // deduce it from. The client should then pass a null investor together with the error.
            reply.Append<CThostFtdcInvestorField>(MessageKind::TdOnRspQryInvestor, nullptr, request.requestId, true,
                                                  &refused);
            reply.AppendRspError(MessageKind::TdOnRspError, &refused, request.requestId, true);
        }
    });

    TraderEvents events;
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(FlowPath().c_str());
    api->RegisterSpi(&events);
    api->SubscribePrivateTopic(THOST_TERT_QUICK);
    api->SubscribePublicTopic(THOST_TERT_RESUME);
    std::string address = Address(front);
    api->RegisterFront(address.data());
    api->Init();
    ASSERT_TRUE(events.log.WaitFor("connected"));

    CThostFtdcReqUserLoginField login = {};
    std::strcpy(login.BrokerID, "9999");
    std::strcpy(login.UserID, "000001");
    std::strcpy(login.Password, "secret");
    EXPECT_EQ(api->ReqUserLogin(&login, 5), 0);
    CThostFtdcQryOrderField query = {};
    EXPECT_EQ(api->ReqQryOrder(&query, 6), 0);
    // A null request still goes out, as a frame without a record, which the HasRecord check on
    // received[3] confirms.
    EXPECT_EQ(api->ReqQryInvestor(nullptr, 7), 0);
    // This is the final line the script causes, so once it is there the whole log can be compared
    // at once.
    ASSERT_TRUE(events.log.WaitFor("rsp error error 90 #7"));

    const std::vector<std::string> expected = {
        "connected",  "login 20240102 error 0 #5 last", "order 1 #6",           "order 2 #6", "order 3 #6 last",
        "trade T1 2", "investor - error 90 #7",         "rsp error error 90 #7"};
    EXPECT_EQ(events.log.Lines(), expected);
    EXPECT_STREQ(api->GetTradingDay(), "20240102");

    // The resume types reach the front in the frame just ahead of the login.
    const std::vector<Frame> received = front.Received();
    // The four are the topic resume, the login and the two queries. The front answers Hello and
    // heartbeat frames itself and does not record them.
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].kind, MessageKind::TopicResume);
    EXPECT_EQ(ReadTopicResume(received[0]).privateResumeType, THOST_TERT_QUICK);
    EXPECT_EQ(ReadTopicResume(received[0]).publicResumeType, THOST_TERT_RESUME);
    CThostFtdcReqUserLoginField sent = {};
    ASSERT_TRUE(received[1].GetRecord(sent));
    EXPECT_STREQ(sent.Password, "secret");
    EXPECT_EQ(received[1].requestId, 5);
    EXPECT_FALSE(received[3].HasRecord());
    api->Release();

    // A new object finds the trading day in the flow folder before it logs in.
    std::ifstream saved(FlowPath() + "TradingDay.con");
    std::string day;
    saved >> day;
    EXPECT_EQ(day, "20240102");
    // Init is never called on this object, so the day cannot come from a login and must come from
    // the folder.
    CThostFtdcTraderApi* again = CThostFtdcTraderApi::CreateFtdcTraderApi(FlowPath().c_str());
    EXPECT_STREQ(again->GetTradingDay(), "20240102");
    again->Release();
}

TEST_F(ClientLibraryTest, ReconnectsAfterTheFrontDropsTheConnection) {
    FakeFront front(Side::Trader);
    TraderEvents events;
    CThostFtdcTraderApi* api = StartTrader(events, Address(front));
    ASSERT_TRUE(events.log.WaitFor("connected"));
    front.DropConnection();
    ASSERT_TRUE(events.log.WaitFor("connected", 2));
    // Comparing the whole log also rules out a heartbeat warning or a second disconnect around the
    // reconnect. 4097 is the reason for a connection closed by the other end.
    EXPECT_EQ(events.log.Lines(), (std::vector<std::string>{"connected", "disconnected 4097", "connected"}));
    EXPECT_EQ(front.Connections(), 2);
    api->Release();
}

TEST_F(ClientLibraryTest, RefusesRequestsWithoutAConnectionAndKeepsTrying) {
    // A port nobody listens on: every attempt fails and is reported.
    unsigned short port = 0;
    {
        // This front exists just to obtain a port number. Its destructor closes the listener at
        // the end of the block, so connecting to the port then fails.
        FakeFront gone(Side::Trader);
        port = gone.Port();
    }
    TraderEvents events;
    CThostFtdcTraderApi* api = StartTrader(events, "tcp://127.0.0.1:" + std::to_string(port));
    // Waiting for the third report shows that the client goes on trying after a failed attempt.
    ASSERT_TRUE(events.log.WaitFor("disconnected 4097", 3));
    CThostFtdcQryTradingAccountField query = {};
    EXPECT_EQ(api->ReqQryTradingAccount(&query, 1), -1);
    EXPECT_EQ(events.log.Count("connected"), 0u);
    api->Release();
}

// Two refusals are told apart here: -1 when there is no connection and -3 when the limit for one
// second is used up.
TEST_F(ClientLibraryTest, RefusesRequestsOverTheRateLimit) {
    SetSetting("CTP_STANDIN_MAX_PER_SECOND", "5");
    FakeFront front(Side::Trader);
    TraderEvents events;
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(FlowPath().c_str());
    CThostFtdcQryTradingAccountField query = {};
    // Init has not run yet, so there is no connection and the call must give -1 even though the
    // limit is untouched.
    EXPECT_EQ(api->ReqQryTradingAccount(&query, 1), -1);
    api->RegisterSpi(&events);
    std::string address = Address(front);
    api->RegisterFront(address.data());
    api->Init();
    ASSERT_TRUE(events.log.WaitFor("connected"));
    int refused = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        const int result = api->ReqQryTradingAccount(&query, i);
        // The comparison adds 1 for a refusal and 0 otherwise. If requests 0 to 4 go out within
        // one second and 5 is turned down, refused ends at 1.
        refused += result == -3;
        EXPECT_TRUE(result == 0 || result == -3);
    }
    // Six requests cannot all fit into one second of five.
    EXPECT_GE(refused, 1);
    api->Release();
}

TEST_F(ClientLibraryTest, RefusesRequestsWhileTooManyAreQueued) {
    SetSetting("CTP_STANDIN_MAX_PENDING", "2");
    // The rate limit is raised above the 2000000 requests of the loop, so even if they all fell
    // into one second, -3 could not come before the expected -2.
    SetSetting("CTP_STANDIN_MAX_PER_SECOND", "10000000");
    FakeFront front(Side::Trader);
    TraderEvents events;
    CThostFtdcTraderApi* api = StartTrader(events, Address(front));
    ASSERT_TRUE(events.log.WaitFor("connected"));
    // The front stops calling recv, so the socket buffers fill, the library can no longer send,
    // and requests start to wait in its queue.
    front.SetReading(false);
    CThostFtdcReqTransferField transfer = {};
    int result = 0;
    // How many requests the system's socket buffers swallow first is not known, so the loop goes
    // on until the first refusal, with an upper bound in case none comes.
    for (int i = 0; i < 2000000 && result == 0; ++i) {
        result = api->ReqFromBankToFutureByFuture(&transfer, i);
    }
    EXPECT_EQ(result, -2);
    api->Release();
}

TEST_F(ClientLibraryTest, SilentFrontIsWarnedAboutThenDropped) {
    SetSetting("CTP_STANDIN_HEARTBEAT_MS", "100");
    FakeFront front(Side::Trader);
    TraderEvents events;
    CThostFtdcTraderApi* api = StartTrader(events, Address(front));
    ASSERT_TRUE(events.log.WaitFor("connected"));
    // Silence starts only after the connection is reported, because the handshake needs the
    // front's answer.
    front.SetSilent(true);
    ExpectDroppedAsSilentThenBack(events, front);
    api->Release();
}

// Bytes that never add up to a whole frame in time must not count as a sign of life, or a stuck
// front could hold the connection open.
TEST_F(ClientLibraryTest, TricklingFrontIsDroppedLikeASilentOne) {
    SetSetting("CTP_STANDIN_HEARTBEAT_MS", "100");
    FakeFront front(Side::Trader);
    TraderEvents events;
    CThostFtdcTraderApi* api = StartTrader(events, Address(front));
    ASSERT_TRUE(events.log.WaitFor("connected"));
    FrameWriter beat;
    beat.AppendHeartbeat();
    // A byte every 50 ms: a heartbeat would take five seconds to come whole, and the time-out is 400 ms.
    front.SetSilent(true);
    // With silence on, no complete heartbeat answer gets in between the trickled bytes. The lambda
    // is mutable because it keeps its position in sent, wrapping to the first byte after the final
    // one. It never ends by itself; the front discards the stream when the connection closes, so
    // the next connection starts without it.
    front.SetStream([bytes = std::vector<std::uint8_t>(beat.Bytes().begin(), beat.Bytes().end()), sent = std::size_t{0},
                     due = std::chrono::steady_clock::now()](std::vector<std::uint8_t>& out) mutable {
        if (std::chrono::steady_clock::now() >= due) {
            out.push_back(bytes[sent++ % bytes.size()]);
            due += std::chrono::milliseconds(50);
        } else {
            // While a stream is set the front polls its socket without waiting, so this pause
            // keeps its loop from spinning.
            Sleep(1);
        }
        return true;
    });
    ExpectDroppedAsSilentThenBack(events, front);
    api->Release();
}

// Trades may not be dropped, so when the callbacks fall behind the pressure has to travel back to
// the sender: full queue, no more reads, full socket buffers, blocked front.
TEST_F(ClientLibraryTest, TradeReturnsFasterThanTheCallbacksSlowTheFrontAndAllArrive) {
    SetSetting("CTP_STANDIN_MAX_QUEUED", "100");
    constexpr int kTrades = 100000;
    // Declared before front, whose thread updates it through the stream. Locals are destroyed in
    // reverse order, so that thread has been joined before the counter goes away.
    std::atomic<int> streamed{0};
    FakeFront front(Side::Trader);
    TradeFloodEvents events;
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(FlowPath().c_str());
    api->RegisterSpi(&events);
    std::string address = Address(front);
    api->RegisterFront(address.data());
    api->Init();
    ASSERT_TRUE(Eventually([&] { return events.connected.load(); }));
    const std::size_t before = ResidentBytes();
    front.SetStream([&streamed](std::vector<std::uint8_t>& out) {
        FrameWriter frames;
        for (int i = 0; i < 100 && streamed < kTrades; ++i) {
            CThostFtdcTradeField trade = {};
            std::snprintf(trade.TradeID, sizeof trade.TradeID, "%d", streamed + 1);
            std::strcpy(trade.InstrumentID, "cu2702");
            trade.Volume = 1;
            frames.Append(MessageKind::TdOnRtnTrade, &trade);
            // Counts trades built, not trades sent. When the front blocks in send, the stream is
            // not called again and the counter stands still, which is what UntilSettled looks for.
            ++streamed;
        }
        out.assign(frames.Bytes().begin(), frames.Bytes().end());
        // The turn that reaches kTrades returns false with its batch filled in; the front still
        // sends that batch before it forgets the stream.
        return streamed < kTrades;
    });
    // With the callbacks held the library stops reading, and the front soon cannot send any more.
    UntilSettled(streamed);
    // Reaching kTrades here would mean that the library took in the whole flood although no
    // callback had returned.
    EXPECT_LT(streamed, kTrades);
    // The sizes are unsigned, so the starting value is capped by the current one: 50 MB before and
    // 40 MB now counts as 40 - 40 = 0 instead of wrapping to a huge number.
    EXPECT_LT(ResidentBytes() - std::min(before, ResidentBytes()), kFloodMemoryLimit);
    events.gate.Open();
    // Every trade has to arrive after the gate opens, those held in the library as well as those
    // the front had yet to send.
    EXPECT_TRUE(Eventually([&] { return events.trades == kTrades; })) << events.trades << " trades";
    EXPECT_TRUE(events.inOrder);
    api->Release();
}

// Unlike trades, quotes may be thrown away when a newer one of the same instrument arrives. What
// must survive is the newest of each, in rising order.
TEST_F(ClientLibraryTest, QuotesFasterThanTheCallbacksKeepTheNewestOfEachInstrument) {
    SetSetting("CTP_STANDIN_MAX_QUEUED", "100");
    constexpr int kQuotes = 200000;
    const std::vector<std::string> instruments = {"cu2702", "m2705", "rb2710", "au2706", "IF2703"};
    std::atomic<int> streamed{0};
    FakeFront front(Side::MarketData);
    QuoteFloodEvents events;
    CThostFtdcMdApi* api = CThostFtdcMdApi::CreateFtdcMdApi(FlowPath().c_str(), false, false);
    api->RegisterSpi(&events);
    std::string address = Address(front);
    api->RegisterFront(address.data());
    api->Init();
    ASSERT_TRUE(Eventually([&] { return events.connected.load(); }));
    const std::size_t before = ResidentBytes();
    front.SetStream([&streamed, instruments](std::vector<std::uint8_t>& out) {
        FrameWriter frames;
        for (int i = 0; i < 100 && streamed < kQuotes; ++i) {
            // n runs from 1 and n % 5 picks the instrument, so cu2702 gets volumes 5, 10, 15 and
            // m2705 gets 1, 6, 11. Volumes thus rise within each instrument, as the order check
            // requires.
            const int n = ++streamed;
            const CThostFtdcDepthMarketDataField quote =
                QuoteRecord(instruments[n % instruments.size()], 3000 + n % 100).Volume(n);
            frames.Append(MessageKind::MdOnRtnDepthMarketData, &quote);
        }
        out.assign(frames.Bytes().begin(), frames.Bytes().end());
        return streamed < kQuotes;
    });
    // Quotes never hold the front back: the whole flood is read while the callbacks are held. Two hundred thousand
    // frames take a few seconds alone and several times that on a machine that runs the whole suite at once.
    EXPECT_TRUE(Eventually([&] { return streamed == kQuotes; }, 3 * kPatience)) << streamed << " quotes sent";
    EXPECT_LT(ResidentBytes() - std::min(before, ResidentBytes()), kFloodMemoryLimit);
    events.gate.Open();
    std::map<std::string, int> newest;
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        // The five highest volumes fall to five different instruments: 200000 % 5 = 0 is cu2702,
        // 199999 % 5 = 4 is IF2703, and so on down to 199996 % 5 = 1 for m2705.
        const int last = kQuotes - static_cast<int>(i);
        newest[instruments[static_cast<std::size_t>(last) % instruments.size()]] = last;
    }
    EXPECT_TRUE(Eventually([&] { return events.Newest() == newest; }));
    EXPECT_TRUE(events.InOrder());
    // Shows that old quotes were replaced and not merely queued: fewer than 20000 of the 200000
    // may reach the callback.
    EXPECT_LT(events.Quotes(), kQuotes / 10);
    api->Release();
}

// Calls Join on a thread of its own. Join gives no sign that it waits, and calling it on an object already released
// would call into freed memory: the caller releases only a moment after the thread has got to the call.
class Joiner {
public:
    template <class Api>
    explicit Joiner(Api* api)
        : m_thread([this, api] {
              m_calling = true;
              api->Join();
              m_joined = true;
          }) {
        while (!m_calling) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    bool Joined() const { return m_joined; }
    // Must be called before the Joiner is destroyed, because destroying a std::thread that was not
    // joined ends the process. It has no time limit, so a Join that never returns hangs the test
    // here.
    void Wait() { m_thread.join(); }

private:
    // The flags stand before m_thread because members are initialised in declaration order and the
    // new thread writes to them at once.
    std::atomic<bool> m_calling{false};
    std::atomic<bool> m_joined{false};
    std::thread m_thread;
};

TEST_F(ClientLibraryTest, JoinReturnsOnceReleasedAlsoFromInsideACallback) {
    FakeFront front(Side::Trader);
    front.SetScript([](const Frame& request, FrameWriter& reply) {
        const CThostFtdcRspUserLoginField login = LoginAnswer("20240103");
        reply.Append(MessageKind::TdOnRspUserLogin, &login, request.requestId, true);
    });
    // Both passes share one front, which serves a single client at a time, so the second pass gets
    // its turn once the first connection is gone.
    for (bool fromCallback : {false, true}) {
        SCOPED_TRACE(fromCallback ? "released in OnRspUserLogin" : "released by the test");
        TraderEvents events;
        CThostFtdcTraderApi* api = StartTrader(events, Address(front));
        Joiner joiner(api);
        ASSERT_TRUE(events.log.WaitFor("connected"));
        // Join has had at least the Joiner's 50 ms by now, so one that does not block at all would
        // show up here.
        EXPECT_FALSE(joiner.Joined());
        if (fromCallback) {
            // Release then runs on the callback thread, inside a call made by the library itself.
            // The hook is in place before the login that triggers it is sent.
            events.onLogin = [api] { api->Release(); };
            CThostFtdcReqUserLoginField login = {};
            EXPECT_EQ(api->ReqUserLogin(&login, 1), 0);
        } else {
            api->Release();
        }
        joiner.Wait();
        EXPECT_TRUE(joiner.Joined());
    }
}

// The market data API has its own Join and Release, so release from within a callback is checked
// separately for it.
TEST_F(ClientLibraryTest, MarketDataJoinReturnsOnceReleasedFromInsideACallback) {
    FakeFront front(Side::MarketData);
    front.SetScript([](const Frame& request, FrameWriter& reply) {
        const CThostFtdcRspUserLoginField login = LoginAnswer("20240104");
        reply.Append(MessageKind::MdOnRspUserLogin, &login, request.requestId, true);
    });
    MdEvents events;
    CThostFtdcMdApi* api = CThostFtdcMdApi::CreateFtdcMdApi(FlowPath().c_str(), false, false);
    api->RegisterSpi(&events);
    std::string address = Address(front);
    api->RegisterFront(address.data());
    api->Init();
    Joiner joiner(api);
    ASSERT_TRUE(events.log.WaitFor("connected"));
    EXPECT_FALSE(joiner.Joined());
    events.onLogin = [api] { api->Release(); };
    CThostFtdcReqUserLoginField login = {};
    EXPECT_EQ(api->ReqUserLogin(&login, 1), 0);
    joiner.Wait();
    EXPECT_TRUE(joiner.Joined());
}

// Gives each connection one bad case and then compares the complete log, so both the reason of
// each drop and the return afterwards are checked. A single API object goes through all the cases.
TEST_F(ClientLibraryTest, MalformedFramesDropTheConnectionCleanly) {
    const std::size_t orderSize = ctp::WireSize(ctp::RecordKind::Order);
    const std::vector<std::uint8_t> zeros(orderSize, 0);
    // The lambdas below that capture nothing can still use this value, because it is a const
    // integer initialised with a constant.
    const auto onRtnOrder = static_cast<std::uint16_t>(MessageKind::TdOnRtnOrder);
    struct Case {
        const char* name;
        std::function<void(FrameWriter&)> write; // after a good HelloAck, unless it writes the greeting itself
        bool replacesGreeting;
        bool closeAfter;
        int reason;
    };
    // The fixed seed yields the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> garbage(256);
    for (auto& b : garbage) {
        b = static_cast<std::uint8_t>(random());
    }
    garbage[3] = 0xF0; // a length no frame has, so the reader cannot wait for more
    const std::vector<Case> cases = {
        {"truncated frame, then the front closes",
         [&](FrameWriter& w) {
             // The header promises a full order but only 10 bytes follow. The reader can do no
             // more than wait for the rest, so it is the close, 0x1001, and not a format error
             // that ends this connection.
             w.AppendUnchecked(static_cast<std::uint32_t>(kHeaderSize + orderSize), onRtnOrder, kFlagHasRecord,
                               std::span(zeros).first(10));
         },
         false, true, 0x1001},
        {"oversized length", [](FrameWriter& w) { w.AppendUnchecked(0x7FFFFFFF, onRtnOrder, 0, {}); }, false, false,
         0x2003},
        {"unknown kind", [](FrameWriter& w) { w.AppendUnchecked(kHeaderSize, 4321, kFlagIsLast, {}); }, false, false,
         0x2003},
        {"wrong record size",
         [&](FrameWriter& w) {
             // The length field agrees with the bytes sent, so the only thing wrong is a record
             // one byte longer than an order.
             w.AppendUnchecked(static_cast<std::uint32_t>(kHeaderSize + orderSize + 1), onRtnOrder, kFlagHasRecord,
                               std::vector<std::uint8_t>(orderSize + 1));
         },
         false, false, 0x2003},
        {"request kind from the front",
         [](FrameWriter& w) {
             w.Append(MessageKind::TdReqQryOrder, static_cast<const CThostFtdcQryOrderField*>(nullptr));
         },
         false, false, 0x2003},
        {"random bytes", [&](FrameWriter& w) { w.AppendUnchecked(0xF0FFFFFF, onRtnOrder, 0, garbage); }, false, false,
         0x2003},
        {"handshake of another version", [](FrameWriter& w) { w.AppendHelloAck(Side::Trader, kVersion + 1); }, true,
         false, 0x2003},
        {"handshake of the other interface", [](FrameWriter& w) { w.AppendHelloAck(Side::MarketData); }, true, false,
         0x2003},
        {"a frame before the handshake", [](FrameWriter& w) { w.AppendHeartbeat(); }, true, false, 0x2003},
    };

    FakeFront front(Side::Trader);
    front.SetGreeting([&](int connection, FrameWriter& out) {
        // Connections count from 0, so connection n gets case n. With nine cases, the one with
        // index 9 receives a plain greeting and stays up.
        if (connection >= static_cast<int>(cases.size())) {
            out.AppendHelloAck(Side::Trader);
            return false;
        }
        const Case& c = cases[static_cast<std::size_t>(connection)];
        if (!c.replacesGreeting) {
            out.AppendHelloAck(Side::Trader);
        }
        c.write(out);
        return c.closeAfter;
    });
    TraderEvents events;
    CThostFtdcTraderApi* api = StartTrader(events, Address(front));
    // Every bad connection ends in a disconnect; the next, good one stays up.
    const std::size_t handshakes = 6;
    ASSERT_TRUE(events.log.WaitFor("connected", handshakes + 1));
    const std::vector<std::string> lines = events.log.Lines();
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        if (!c.replacesGreeting) {
            expected.push_back("connected");
        }
        expected.push_back("disconnected " + std::to_string(c.reason));
    }
    expected.push_back("connected");
    EXPECT_EQ(lines, expected);
    api->Release();
}

TEST_F(ClientLibraryTest, EveryGeneratedBadFrameEndsItsConnection) {
    // Valid frames with a byte changed, cut short or lengthened, kept only when a reader would call them bad: each
    // connection gets one and the library must drop it and come back.
    std::mt19937 random(1234);
    std::vector<std::vector<std::uint8_t>> badFrames;
    CThostFtdcTradeField trade = {};
    FrameWriter valid;
    valid.Append(MessageKind::TdOnRtnTrade, &trade);
    const std::vector<std::uint8_t> base(valid.Bytes().begin(), valid.Bytes().end());
    while (badFrames.size() < 40) {
        std::vector<std::uint8_t> bytes = base;
        // The first eight bytes hold length, kind and flags, so the change always lands in the
        // header and not in the trade.
        bytes[random() % 8] = static_cast<std::uint8_t>(random());
        if (random() % 2) {
            bytes.resize(bytes.size() + random() % 64, static_cast<std::uint8_t>(random()));
        }
        FrameReader check(Side::Trader, Sender::Front);
        check.Feed(bytes);
        Frame frame;
        // The reader is set up as the client's would be. Frames that are still valid, or merely
        // incomplete, are passed over, since they would not end a connection with 0x2003.
        if (check.Next(frame) == FrameReader::Result::Bad) {
            badFrames.push_back(bytes);
        }
    }
    FakeFront front(Side::Trader);
    front.SetGreeting([&](int connection, FrameWriter& out) {
        out.AppendHelloAck(Side::Trader);
        if (connection < static_cast<int>(badFrames.size())) {
            const auto& bytes = badFrames[static_cast<std::size_t>(connection)];
            // Puts the little-endian header fields together again, as AppendUnchecked takes them
            // one by one: bytes 2C 01 00 00 give 300. The cast before the shift by 24 keeps a top
            // byte of 0x80 or more out of the sign bit of an int.
            out.AppendUnchecked(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24,
                                static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8),
                                static_cast<std::uint16_t>(bytes[6] | bytes[7] << 8),
                                std::span(bytes).subspan(kHeaderSize));
        }
        return false;
    });
    TraderEvents events;
    CThostFtdcTraderApi* api = StartTrader(events, Address(front));
    // Each bad frame follows a good greeting, so 40 bad connections and the final good one make 41
    // "connected" lines.
    ASSERT_TRUE(events.log.WaitFor("connected", badFrames.size() + 1));
    EXPECT_EQ(events.log.Count("disconnected 8195"), badFrames.size());
    api->Release();
}

TEST_F(ClientLibraryTest, MarketDataSubscribesEveryCodeAndDeliversQuotes) {
    FakeFront front(Side::MarketData);
    front.SetScript([](const Frame& request, FrameWriter& reply) {
        if (request.kind == MessageKind::MdReqUserLogin) {
            const CThostFtdcRspUserLoginField login = LoginAnswer("20240104");
            reply.Append(MessageKind::MdOnRspUserLogin, &login, request.requestId, true);
        } else if (request.kind == MessageKind::MdSubscribeMarketData ||
                   request.kind == MessageKind::MdUnSubscribeMarketData) {
            CThostFtdcSpecificInstrumentField code = {};
            request.GetRecord(code);
            const bool sub = request.kind == MessageKind::MdSubscribeMarketData;
            // Hands the request's last flag back, so the client sees "last" only with the final
            // code of a call.
            reply.Append(sub ? MessageKind::MdOnRspSubMarketData : MessageKind::MdOnRspUnSubMarketData, &code, 0,
                         request.IsLast());
            // The quote goes into the same reply right after the subscription answer, which fixes
            // the order of the two lines in the log.
            if (sub) {
                const CThostFtdcDepthMarketDataField quote = QuoteRecord(code.InstrumentID, 3500.5).Volume(12);
                reply.Append(MessageKind::MdOnRtnDepthMarketData, &quote);
            }
        }
    });
    MdEvents events;
    CThostFtdcMdApi* api = CThostFtdcMdApi::CreateFtdcMdApi(FlowPath().c_str(), false, false);
    api->RegisterSpi(&events);
    std::string address = Address(front);
    api->RegisterFront(address.data());
    api->Init();
    ASSERT_TRUE(events.log.WaitFor("connected"));
    CThostFtdcReqUserLoginField login = {};
    EXPECT_EQ(api->ReqUserLogin(&login, 2), 0);
    ASSERT_TRUE(events.log.WaitFor("login 20240104 #2"));
    EXPECT_STREQ(api->GetTradingDay(), "20240104");

    // The API takes an array of writable char pointers, so the codes are local arrays and not
    // string literals.
    char rb[] = "rb2405";
    char cu[] = "cu2406";
    char i[] = "i2409";
    char* codes[] = {rb, cu, i};
    EXPECT_EQ(api->SubscribeMarketData(codes, 3), 0);
    // A count of 0 succeeds but sends nothing, which is why the front ends up with five frames:
    // the login, three subscriptions and one unsubscription.
    EXPECT_EQ(api->SubscribeMarketData(codes, 0), 0);
    // Starting at codes + 1 with a count of 1 names cu2406 alone, and a single code is also the
    // last of its call.
    EXPECT_EQ(api->UnSubscribeMarketData(codes + 1, 1), 0);
    ASSERT_TRUE(events.log.WaitFor("unsub cu2406 last"));
    EXPECT_EQ(events.log.Lines(),
              (std::vector<std::string>{"connected", "login 20240104 #2", "sub rb2405", "quote rb2405 3500.5 12",
                                        "sub cu2406", "quote cu2406 3500.5 12", "sub i2409 last",
                                        "quote i2409 3500.5 12", "unsub cu2406 last"}));
    const std::vector<Frame> received = front.Received();
    ASSERT_EQ(received.size(), 5u);
    EXPECT_FALSE(received[1].IsLast());
    EXPECT_FALSE(received[2].IsLast());
    EXPECT_TRUE(received[3].IsLast());
    api->Release();
}
