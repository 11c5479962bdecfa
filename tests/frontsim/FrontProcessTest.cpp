/*
 * Starts frontsim.exe as a real child process and tests it from outside: over its pipes, its
 * control port and its trade and market data ports. FrontProcess owns the child, and ReadyFront
 * takes the ports from the first line the child prints, so that line has to be read before
 * anything can connect. Commands then go in through ControlCommand, HalfClosedCommand or standard
 * input, while the probes and BusyDaySpi act as clients. Several tests kill or stop the child and
 * judge it by its exit code, its state file, or a second process started on the same state.
 */
#include "BusyDay.h"
#include "FrontHarness.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// Widens char by char without decoding, which is right for ASCII text only.
std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The folder of the running test program; the front's executable is expected beside it, whatever
// the current directory is.
std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

// frontsim.exe as a child process, with its standard input and output on pipes (and its error output too, when
// asked).
class FrontProcess {
public:
    // Makes two pipes and hands the child one end of each. A failed start is not thrown but left
    // in Started(), which the tests assert before they use the process.
    explicit FrontProcess(const std::string& arguments, bool withErrors = false) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE childOut = nullptr;
        HANDLE childIn = nullptr;
        CreatePipe(&m_out, &childOut, &inherit, 0);
        CreatePipe(&childIn, &m_in, &inherit, 0);
        // Both pipe ends were created inheritable. The parent's ends must not reach the child, or
        // it would hold its own write end of its input and never see that input end.
        SetHandleInformation(m_out, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(m_in, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        // With errors asked for, both streams share one pipe, so ReadLine returns error lines too,
        // in the order they were written.
        startup.hStdError = withErrors ? childOut : GetStdHandle(STD_ERROR_HANDLE);
        // The quotes keep a folder with spaces in one piece. CreateProcessW may write into the
        // command line, so it gets the string's own buffer and not a constant.
        std::wstring command = L"\"" + ProgramFolder() + L"\\frontsim.exe\" " + Wide(arguments);
        PROCESS_INFORMATION process = {};
        m_started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                   &process) != 0;
        // The child has its own copies by now. If the parent kept childOut open, the pipe would
        // never break when the child exits, and ReadLine would block for good.
        CloseHandle(childOut);
        CloseHandle(childIn);
        if (m_started) {
            CloseHandle(process.hThread);
            m_process = process.hProcess;
        }
    }

    ~FrontProcess() {
        // A wait of zero only asks whether the child has ended. One still running, say after a
        // failed assertion, is terminated so that it does not outlive the test with its ports and
        // state file.
        if (m_process && WaitForSingleObject(m_process, 0) != WAIT_OBJECT_0) {
            TerminateProcess(m_process, 1);
        }
        CloseHandle(m_process);
        CloseHandle(m_in);
        CloseHandle(m_out);
    }

    bool Started() const { return m_started; }
    HANDLE Handle() const { return m_process; }

    // The next line of its standard output; empty once the output ended.
    std::string ReadLine() {
        // Reads one byte at a time so that nothing behind the line end is taken from the pipe; the
        // next call continues there. There is no time limit: the call blocks until a line end
        // comes or the child's output closes.
        std::string line;
        char c = 0;
        DWORD read = 0;
        while (ReadFile(m_out, &c, 1, &read, nullptr) && read == 1 && c != '\n') {
            line += c;
        }
        return line;
    }

    void WriteLine(const std::string& line) {
        const std::string text = line + "\n";
        DWORD written = 0;
        WriteFile(m_in, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    // Ends it the hard way, as a crash or kill -9 would.
    void Kill() {
        // Termination is only begun by this call. The wait lets the process really end, so that
        // its sockets and files are released before a successor wants them.
        TerminateProcess(m_process, 9);
        WaitForSingleObject(m_process, 15000);
    }

    // The exit code, or -1 when it has not ended within the patience.
    int Wait() {
        DWORD code = 0;
        // The limit is 15 seconds. The program's own codes seen in these tests are 0, 1 and 2, so
        // -1 stands apart from them.
        if (WaitForSingleObject(m_process, 15000) != WAIT_OBJECT_0 || !GetExitCodeProcess(m_process, &code)) {
            return -1;
        }
        return static_cast<int>(code);
    }

private:
    bool m_started = false;
    HANDLE m_process = nullptr;
    HANDLE m_in = nullptr;
    HANDLE m_out = nullptr;
};

// The number right behind the key, or -1 when the key is missing. atoi stops at the first
// character that is no digit, so "5001,5002" gives 5001, the first port of a list.
int PortAfter(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
}

// Sends one command on a connection of its own and returns the first line of the answer without
// its line end. A failed connect gives an empty string, which no caller accepts as an answer.
// Winsock counts its startups, so this pair may run inside a longer-lived Winsock object.
std::string ControlCommand(int port, const std::string& command) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    std::string answer;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string line = command + "\n";
        send(s, line.data(), static_cast<int>(line.size()), 0);
        char c = 0;
        // Stops at the line end, since the front need not close the connection after answering.
        while (recv(s, &c, 1, 0) == 1 && c != '\n') {
            answer += c;
        }
    }
    closesocket(s);
    WSACleanup();
    return answer;
}

// The ports of a front that printed its ready line.
struct ReadyFront {
    int trade = -1;
    int md = -1;
    int control = -1;

    // Consumes the first line of output, so it works once per process and before any other
    // ReadLine. If the line is not a ready line, all ports stay -1 and the callers' checks for a
    // positive port fail.
    static ReadyFront Of(FrontProcess& front) {
        const std::string ready = front.ReadLine();
        ReadyFront ports;
        if (ready.rfind("frontsim ready trade=", 0) == 0) {
            // The space in " md=" keeps the key from matching the tail of some longer key.
            ports = {PortAfter(ready, "trade="), PortAfter(ready, " md="), PortAfter(ready, "control=")};
        }
        return ports;
    }
    std::string TradeAddress() const { return "tcp://127.0.0.1:" + std::to_string(trade); }
};

// Port 0 lets the system choose free ports, so tests do not collide; the real numbers come back in
// the ready line. Paths are quoted because they may contain spaces.
std::string FrontArguments(const std::string& state) {
    return "--trade-ports 0 --md-ports 0 --control-port 0 --quote-ms 60000 --state \"" + state + "\" --data \"" +
           DataDir() + "\"";
}

// Identifiers are padded text, so they are compared as numbers: atoll skips leading blanks and
// zeros, and "  0042" gives 42. An empty field gives 0.
long long Number(const char* padded) {
    return std::atoll(padded);
}

TEST(FrontProcessTest, TheProgramServesAClientAndStopsOnCommand) {
    // Stays set for the rest of the test program's life, and children started later inherit it.
    SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
    const std::string state = FreshState("frontsim_process.state");
    // Two trade ports are asked for here; PortAfter picks the first of them.
    FrontProcess front("--trade-ports 0,0 --md-ports 0 --control-port 0 --quote-ms 100 --state \"" + state +
                       "\" --data \"" + DataDir() + "\"");
    ASSERT_TRUE(front.Started());
    const std::string ready = front.ReadLine();
    ASSERT_EQ(ready.rfind("frontsim ready trade=", 0), 0u) << ready;
    const int tradePort = PortAfter(ready, "trade=");
    const int mdPort = PortAfter(ready, " md=");
    const int controlPort = PortAfter(ready, "control=");
    ASSERT_GT(tradePort, 0);
    ASSERT_GT(mdPort, 0);
    ASSERT_GT(controlPort, 0);

    TraderProbe probe("tcp://127.0.0.1:" + std::to_string(tradePort));
    EXPECT_TRUE(probe.Ready("000001", "123456"));

    // The quote clock runs in the program: quotes come without anyone asking.
    MdProbe md("tcp://127.0.0.1:" + std::to_string(mdPort));
    ASSERT_TRUE(md.spi.log.WaitFor(0, "OnFrontConnected"));
    CThostFtdcReqUserLoginField login = {};
    md.api->ReqUserLogin(&login, 2);
    char code[] = "rb2705";
    char* codes[] = {code};
    md.api->SubscribeMarketData(codes, 1);
    // A single quote could be the reply to the subscription itself. Three of them show the 100 ms
    // clock at work.
    EXPECT_TRUE(md.spi.log.WaitCount(0, "OnRtnDepthMarketData", 3));

    // Takes the line that follows the ready line out of the way before the command is sent.
    front.ReadLine();
    front.WriteLine("status");
    std::string answer;
    // Other output may come before the answer, so up to five lines are read until one starts with
    // "ok day=".
    for (int i = 0; i < 5 && answer.rfind("ok day=", 0) != 0; ++i) {
        answer = front.ReadLine();
    }
    EXPECT_NE(answer.find("logged_in=000001"), std::string::npos) << answer;

    EXPECT_EQ(ControlCommand(controlPort, "quit"), "ok");
    EXPECT_EQ(front.Wait(), 0);
    // The exit code alone does not show that the state was written, so the file must exist as
    // well.
    EXPECT_NE(GetFileAttributesA(state.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(FrontProcessTest, BadOptionsStopTheProgramWithAMessage) {
    // The largest TCP port is 65535, so 70000 must be refused. Exit code 2 tells a refused start
    // from a normal end with 0.
    FrontProcess front("--trade-ports 70000");
    ASSERT_TRUE(front.Started());
    EXPECT_EQ(front.Wait(), 2);
}

// Whatever a client was told before the kill must be found again by a second process on the same
// state, and new numbers must lie above all the kept ones.
TEST(FrontProcessTest, AKilledFrontLosesNothingItToldAndHandsOutNoNumberTwice) {
    SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
    SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "100000");
    const std::string state = FreshState("frontsim_killed.state");
    // Bid 2949, ask 2950, a million lots each. Buys at 2950 and sells at 2949 therefore meet the
    // other side at once, and 2000 orders of one lot cannot use the book up.
    const char* book = "book m2705 2949 1000000 2950 1000000";
    std::set<long long> toldTrades;
    std::map<long long, char> toldOrders; // OrderSysID: the last status told
    {
        // The block ends the first client and the first process before the second process opens
        // the same state.
        FrontProcess front(FrontArguments(state));
        ASSERT_TRUE(front.Started());
        const ReadyFront ports = ReadyFront::Of(front);
        ASSERT_GT(ports.control, 0);
        ASSERT_EQ(ControlCommand(ports.control, book), "ok");
        TraderProbe probe(ports.TradeAddress());
        ASSERT_TRUE(probe.Ready("000003", "888888"));
        // A burst of round trips, open and close in turn, sent without waiting; the front dies in the middle of it.
        const std::size_t mark = probe.spi.log.Size();
        for (int i = 0; i < 2000; ++i) {
            // Even orders buy to open and odd ones sell to close, so the position swings between 1
            // and 0 and each close has something to close.
            const bool open = i % 2 == 0;
            CThostFtdcInputOrderField order =
                probe.OrderRecord("m2705", open ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell,
                                  open ? THOST_FTDC_OF_Open : THOST_FTDC_OF_Close, open ? 2950 : 2949, 1);
            ASSERT_EQ(probe.api->ReqOrderInsert(&order, probe.NextId()), 0);
        }
        // Waiting for 100 of the up to 2000 fills places the kill after some were told and while
        // others are still under way.
        ASSERT_TRUE(probe.spi.log.WaitCount(mark, "OnRtnTrade", 100));
        front.Kill();
        for (const Callback& c : probe.spi.log.Since(mark)) {
            if (c.name == "OnRtnTrade") {
                toldTrades.insert(Number(c.As<CThostFtdcTradeField>().TradeID));
            } else if (c.name == "OnRtnOrder" && c.As<CThostFtdcOrderField>().OrderSysID[0] != 0) {
                // Later callbacks overwrite earlier ones, which leaves the last status the client
                // saw.
                toldOrders[Number(c.As<CThostFtdcOrderField>().OrderSysID)] = c.As<CThostFtdcOrderField>().OrderStatus;
            }
        }
    }
    std::printf("[          ] %zu fills and %zu orders told before the kill\n", toldTrades.size(), toldOrders.size());

    FrontProcess front(FrontArguments(state));
    ASSERT_TRUE(front.Started());
    const ReadyFront ports = ReadyFront::Of(front);
    ASSERT_GT(ports.control, 0) << "the front did not start again over its journal";
    TraderProbe probe(ports.TradeAddress());
    ASSERT_TRUE(probe.Ready("000003", "888888"));
    std::set<long long> trades;
    int held = 0;
    for (const Callback& c : probe.Ask<CThostFtdcQryTradeField>(&CThostFtdcTraderApi::ReqQryTrade, "OnRspQryTrade")) {
        const auto trade = c.As<CThostFtdcTradeField>();
        // An answer to a query may carry no record; its zeroed fields must not count as a fill.
        if (c.hasRecord) {
            trades.insert(Number(trade.TradeID));
            // Opens add and closes subtract: 60 opens and 59 closes of one lot leave 1 held.
            held += trade.OffsetFlag == THOST_FTDC_OF_Open ? trade.Volume : -trade.Volume;
        }
    }
    std::map<long long, char> orders;
    for (const Callback& c : probe.Ask<CThostFtdcQryOrderField>(&CThostFtdcTraderApi::ReqQryOrder, "OnRspQryOrder")) {
        if (c.hasRecord) {
            orders[Number(c.As<CThostFtdcOrderField>().OrderSysID)] = c.As<CThostFtdcOrderField>().OrderStatus;
        }
    }
    // Checked in one direction only. The journal may hold fills that were kept but had not reached
    // the client when the process died.
    for (long long told : toldTrades) {
        EXPECT_EQ(trades.count(told), 1u) << "fill " << told << " was told and then lost";
    }
    for (const auto& [sysId, status] : toldOrders) {
        ASSERT_EQ(orders.count(sysId), 1u) << "order " << sysId << " was told and then lost";
        // A fully traded order cannot change any more, so its status must match. Other statuses
        // may have moved on after the last message the client received.
        if (status == THOST_FTDC_OST_AllTraded) {
            EXPECT_EQ(orders[sysId], THOST_FTDC_OST_AllTraded) << sysId;
        }
    }
    // The holding is what the kept fills add up to.
    int position = 0;
    // The holding can be spread over several rows, so the long rows of the instrument are summed.
    for (const auto& p : probe.Positions()) {
        if (std::string(p.InstrumentID) == "m2705" && p.PosiDirection == THOST_FTDC_PD_Long) {
            position += p.Position;
        }
    }
    EXPECT_EQ(position, held);

    // The new process gets the same book, so that the buy at 2950 has an offer to meet.
    ASSERT_EQ(ControlCommand(ports.control, book), "ok");
    probe.Order("m2705", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 2950, 1);
    const auto trade = probe.spi.log.Named(0, "OnRtnTrade");
    ASSERT_FALSE(trade.empty());
    const auto fresh = trade.back().As<CThostFtdcTradeField>();
    // Guards the rbegin() below, which must not be dereferenced on an empty set.
    ASSERT_FALSE(trades.empty());
    // Both containers are sorted, so their last key is the largest number kept. A new number above
    // it cannot repeat any of them.
    EXPECT_GT(Number(fresh.TradeID), *trades.rbegin());
    EXPECT_GT(Number(fresh.OrderSysID), orders.rbegin()->first);
    EXPECT_EQ(ControlCommand(ports.control, "quit"), "ok");
    EXPECT_EQ(front.Wait(), 0);
}

// A failed save must show in all three places: the answer to the command, the status line and the
// exit code.
TEST(FrontProcessTest, ASaveThatFailsIsAnErrorAndTheExitCodeSaysSo) {
    const std::string state = FreshState("frontsim_unsaved.state");
    FrontProcess front(FrontArguments(state));
    ASSERT_TRUE(front.Started());
    const ReadyFront ports = ReadyFront::Of(front);
    ASSERT_GT(ports.control, 0);
    // The temporary file a save writes cannot be created.
    ASSERT_TRUE(CreateDirectoryA((state + ".tmp").c_str(), nullptr));
    EXPECT_EQ(ControlCommand(ports.control, "save").rfind("error cannot write", 0), 0u);
    EXPECT_NE(ControlCommand(ports.control, "status").find(" state=failed"), std::string::npos);
    // The front still ends when the save on quitting fails, but it answers with the error and
    // exits with 1 instead of 0.
    EXPECT_EQ(ControlCommand(ports.control, "quit").rfind("error cannot write", 0), 0u);
    EXPECT_EQ(front.Wait(), 1);
    // Left behind, the folder would block the saves of a later run with the same state name.
    RemoveDirectoryA((state + ".tmp").c_str());
}

TEST(FrontProcessTest, AStatePlaceThatCannotHoldTheStateRefusesTheStart) {
    struct Case {
        std::string state;
        const char* message;
    };
    const std::string folder = ArtifactPath("frontsim_state_folder");
    // The result is not checked because the call also fails when the folder is left from an
    // earlier run, which serves just as well.
    CreateDirectoryA(folder.c_str(), nullptr);
    const Case cases[] = {
        {ArtifactPath("no_such_folder\\frontsim.state"), "does not exist"},
        {folder, "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.state << " message " << c.message);
        // The refusal goes to the error output, so that stream is joined to the pipe ReadLine
        // reads.
        FrontProcess front(FrontArguments(c.state), true);
        ASSERT_TRUE(front.Started());
        const std::string message = front.ReadLine();
        EXPECT_EQ(message.rfind("frontsim: cannot keep the state in ", 0), 0u) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(front.Wait(), 2) << c.state;
    }
}

} // namespace

// Counts the records of the order and trade answers, in the order they come, without keeping them.
class BusyDaySpi : public RecordingTraderSpi {
public:
    // Filled on the API's callback thread and read by the test thread. inOrder is a plain bool: it
    // is written before the atomic whole, so a reader that has seen whole become true also sees
    // its final value.
    struct Tally {
        std::atomic<long long> records{0};
        std::atomic<bool> whole{false};
        long long lastKey = 0;
        bool inOrder = true;

        void Add(const char* key, bool isLast) {
            const long long number = std::atoll(key);
            // Keys must rise strictly from 0, so a repeated key or a step back clears the flag for
            // good: 1, 2, 2 fails at the third. Gaps pass here and show up in the record count
            // instead. A null record counts as key 0 and fails too.
            inOrder = inOrder && number > lastKey;
            lastKey = number;
            ++records;
            // Set last, because the waiting thread reads the other values as soon as this is true.
            whole = isLast;
        }
    };

    Tally orders;
    Tally trades;

    void OnRspQryOrder(CThostFtdcOrderField* order, CThostFtdcRspInfoField*, int, bool isLast) override {
        orders.Add(order ? order->OrderSysID : "0", isLast);
    }
    void OnRspQryTrade(CThostFtdcTradeField* trade, CThostFtdcRspInfoField*, int, bool isLast) override {
        trades.Add(trade ? trade->TradeID : "0", isLast);
    }
};

// Bytes of physical memory the process holds now, or 0 when the query fails; the test rejects a
// zero baseline.
std::size_t WorkingSet(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return K32GetProcessMemoryInfo(process, &counters, sizeof counters) ? counters.WorkingSetSize : 0;
}

// Waits for the whole answer, sampling the front's working set meanwhile; the largest sample.
std::size_t WaitWhole(const BusyDaySpi::Tally& tally, HANDLE front) {
    std::size_t largest = 0;
    // Gives up after 120 seconds, and the caller's record count then shows what is missing.
    // Samples are about 20 ms apart; the result is 0 if the answer was already whole on entry.
    for (const ULONGLONG end = GetTickCount64() + 120000; !tally.whole && GetTickCount64() < end; Sleep(20)) {
        largest = std::max(largest, WorkingSet(front));
    }
    return largest;
}

TEST(FrontProcessTest, ADayOfAHundredThousandOrdersAndTradesIsAnsweredWholeWithTheFrontsMemoryBounded) {
    constexpr int kRecords = 100000;
    // Each answer is far larger than the outbox a connection may leave unread.
    constexpr std::size_t kMostGrowth = 48 * 1024 * 1024;
    const std::string state = FreshState("frontsim_busy_day.state");
    std::string error;
    // The state file is written before the process starts, so the front loads the full day instead
    // of being fed 100000 orders.
    ASSERT_TRUE(frontsim::WriteBusyDayState(DataDir(), state, "000001", kRecords, kRecords, error)) << error;
    FrontProcess front(FrontArguments(state));
    ASSERT_TRUE(front.Started());
    const ReadyFront ports = ReadyFront::Of(front);
    ASSERT_GT(ports.trade, 0);

    BusyDaySpi spi;
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(NextFlowPath().c_str());
    api->RegisterSpi(&spi);
    // With the quick mode, the flows bring only what happens after login. The day's records thus
    // reach the client through the queries alone.
    api->SubscribePrivateTopic(THOST_TERT_QUICK);
    api->SubscribePublicTopic(THOST_TERT_QUICK);
    // RegisterFront takes a non-const char pointer, so the address needs a writable string.
    std::string address = ports.TradeAddress();
    api->RegisterFront(address.data());
    // Connecting starts here, so the callback object, the topics and the address have to be set
    // before.
    api->Init();
    ASSERT_TRUE(spi.log.WaitFor(0, "OnFrontConnected"));
    CThostFtdcReqAuthenticateField authenticate = {};
    std::strcpy(authenticate.BrokerID, "9999");
    std::strcpy(authenticate.UserID, "000001");
    std::strcpy(authenticate.AppID, "simnow_client_test");
    std::strcpy(authenticate.AuthCode, "0000000000000000");
    api->ReqAuthenticate(&authenticate, 1);
    ASSERT_FALSE(spi.log.WaitAnswer(0, "OnRspAuthenticate", 1).empty());
    CThostFtdcReqUserLoginField login = {};
    std::strcpy(login.BrokerID, "9999");
    std::strcpy(login.UserID, "000001");
    std::strcpy(login.Password, "123456");
    api->ReqUserLogin(&login, 2);
    const auto loggedIn = spi.log.WaitAnswer(0, "OnRspUserLogin", 2);
    ASSERT_FALSE(loggedIn.empty());
    ASSERT_EQ(loggedIn.back().errorId, 0);
    // Measured after login, so that loading the day and serving the login are part of the baseline
    // and not of the growth.
    const std::size_t before = WorkingSet(front.Handle());
    ASSERT_GT(before, 0u);

    CThostFtdcQryOrderField orders = {};
    std::strcpy(orders.BrokerID, "9999");
    std::strcpy(orders.InvestorID, "000001");
    ASSERT_EQ(api->ReqQryOrder(&orders, 3), 0);
    // The order answer is awaited before the trade query goes out, so each query gets its own
    // largest sample.
    const std::size_t duringOrders = WaitWhole(spi.orders, front.Handle());
    CThostFtdcQryTradeField trades = {};
    std::strcpy(trades.BrokerID, "9999");
    std::strcpy(trades.InvestorID, "000001");
    ASSERT_EQ(api->ReqQryTrade(&trades, 4), 0);
    const std::size_t duringTrades = WaitWhole(spi.trades, front.Handle());

    EXPECT_EQ(spi.orders.records, kRecords);
    EXPECT_TRUE(spi.orders.inOrder);
    EXPECT_EQ(spi.trades.records, kRecords);
    EXPECT_TRUE(spi.trades.inOrder);
    // The front must not have dropped the client for falling behind with its reading.
    EXPECT_TRUE(spi.log.Named(0, "OnFrontDisconnected").empty());
    // With a baseline of 60 MiB, for example, no sample of either answer may reach 108 MiB.
    EXPECT_LT(std::max(duringOrders, duringTrades), before + kMostGrowth)
        << "before " << before << " orders " << duringOrders << " trades " << duringTrades;
    api->Release();
}

// Winsock for the sockets a test opens itself.
struct Winsock {
    Winsock() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~Winsock() { WSACleanup(); }
    Winsock(const Winsock&) = delete;
    Winsock& operator=(const Winsock&) = delete;
};

// Sends a command without its line end, closes the sending side, and reads what comes until the front closes.
std::string HalfClosedCommand(int port, const std::string& command) {
    const SOCKET s = Connect(port);
    send(s, command.data(), static_cast<int>(command.size()), 0);
    // Ends only the sending direction, so answers can still arrive. The front sees the end of
    // input, which has to serve as the end of an unfinished last command.
    shutdown(s, SD_SEND);
    std::string answer;
    char buffer[256];
    // recv gives 0 when the front closes and a negative value on an error; both end the loop.
    // Reading to the close collects the answers to several commands, line ends included.
    for (int count; (count = recv(s, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(count));
    }
    closesocket(s);
    return answer;
}

TEST(FrontProcessTest, AControlClientThatClosedItsSendingSideGetsItsAnswers) {
    const Winsock winsock;
    const std::string state = FreshState("frontsim_half_close.state");
    FrontProcess front(FrontArguments(state));
    ASSERT_TRUE(front.Started());
    const ReadyFront ports = ReadyFront::Of(front);
    ASSERT_GT(ports.control, 0);
    // "help" has no line end, so this covers both a complete command and one finished by the
    // close. The first check looks at the start of the text, the second for the next answer on a
    // line of its own.
    EXPECT_EQ(HalfClosedCommand(ports.control, "status\nhelp").rfind("ok day=", 0), 0u);
    EXPECT_NE(HalfClosedCommand(ports.control, "status\nhelp").find("\nok commands:"), std::string::npos);
    EXPECT_EQ(HalfClosedCommand(ports.control, "quit\n"), "ok\n");
    EXPECT_EQ(front.Wait(), 0);
}

TEST(FrontProcessTest, AKilledFrontListensAgainOnItsPortsWhileItsConnectionsAreInTimeWait) {
    const Winsock winsock;
    const std::string state = FreshState("frontsim_rebind.state");
    auto first = std::make_unique<FrontProcess>(FrontArguments(state));
    ASSERT_TRUE(first->Started());
    const ReadyFront ports = ReadyFront::Of(*first);
    ASSERT_GT(ports.trade, 0);
    std::vector<SOCKET> connections;
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        // Odd rounds go to the market data port and even ones to the trade port, 25 connections
        // each.
        connections.push_back(Connect(i % 2 ? ports.md : ports.trade));
        ASSERT_TRUE(Handshake(connections.back(), i % 2 ? ctp::wire::Side::MarketData : ctp::wire::Side::Trader));
    }
    ASSERT_EQ(ControlCommand(ports.control, "status").rfind("ok day=", 0), 0u);
    // The ports are now given by number, since the restart must get exactly these. The text ends
    // inside an open quote; each user appends a state path and the closing quote.
    const std::string samePorts = "--trade-ports " + std::to_string(ports.trade) + " --md-ports " +
                                  std::to_string(ports.md) + " --control-port " + std::to_string(ports.control) +
                                  " --quote-ms 60000 --data \"" + DataDir() + "\" --state \"";
    // While it runs, no second front takes its ports.
    FrontProcess intruder(samePorts + FreshState("frontsim_rebind_other.state") + "\"");
    ASSERT_TRUE(intruder.Started());
    EXPECT_EQ(intruder.Wait(), 2);
    // Killed, the front's side closed first: closing ours leaves its side of every connection in TIME-WAIT.
    first->Kill();
    for (SOCKET s : connections) {
        SCOPED_TRACE(::testing::Message() << "s " << s);
        // TIME-WAIT falls to the side that closes first, so the front's close has to be seen
        // before this side closes its socket.
        EXPECT_TRUE(FrontCloses(s));
        closesocket(s);
    }
    FrontProcess again(samePorts + state + "\"");
    ASSERT_TRUE(again.Started());
    const ReadyFront back = ReadyFront::Of(again);
    // Getting the same numbers back shows that the old connections did not keep the new process
    // from listening.
    EXPECT_EQ(back.trade, ports.trade);
    EXPECT_EQ(back.md, ports.md);
    EXPECT_EQ(back.control, ports.control);
    TraderProbe probe(back.TradeAddress());
    EXPECT_TRUE(probe.Ready("000001", "123456"));
    EXPECT_EQ(ControlCommand(back.control, "quit"), "ok");
    EXPECT_EQ(again.Wait(), 0);
}
