/*
 * Pushes an in-process trading front to its limits and checks what it drops and whom it still
 * serves: connection caps, frame timeouts, unread output, failed logins, control-line length and
 * journal size. A test builds its own front, often with a limit lowered in the config callback,
 * and loads it through raw sockets, probes or a ControlClient. A TraderProbe or the status text
 * then shows that well-behaved clients still work. The front acts on its own time, so tests wait
 * for a status or a log entry before they rely on an effect.
 */
#include "ControlChannel.h"
#include "FrameWriter.h"
#include "FrontHarness.h"
#include "StateJournal.h"
#include "StateStore.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using ctp::wire::FrameWriter;
using ctp::wire::MessageKind;
using ctp::wire::Side;

class FrontLimitsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
        SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "100000");
    }

    // Polls the front's status until it holds the words or the patience ran out.
    static bool WaitStatus(InProcessFront& front, const std::string& words) {
        // 600 rounds of 100 ms give about a minute. The match is a plain substring, so callers end
        // the words with a space: "trade_connections=2 " is not met by a count of 20.
        for (int i = 0; i < 600; ++i) {
            if (front.Server().Status().find(words) != std::string::npos) {
                return true;
            }
            Sleep(100);
        }
        return false;
    }
};

void SendAll(SOCKET s, const FrameWriter& frames) {
    send(s, reinterpret_cast<const char*>(frames.Bytes().data()), static_cast<int>(frames.Size()), 0);
}

TEST_F(FrontLimitsTest, APortTurnsAwayConnectionsBeyondItsCap) {
    InProcessFront front({}, [](frontsim::FrontConfig& config) { config.maxConnections = 3; });
    const int port = front.Server().TradePorts()[0];
    std::vector<SOCKET> admitted;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        // The handshake is part of holding a place. A connection that stays silent can be
        // displaced by a newcomer, as the flood test below shows, and then the fourth would not be
        // the one turned away.
        admitted.push_back(Connect(port));
        EXPECT_TRUE(Handshake(admitted.back(), Side::Trader)) << i;
    }
    const SOCKET extra = Connect(port);
    EXPECT_TRUE(FrontCloses(extra));
    closesocket(extra);
    EXPECT_NE(front.Server().Status().find(" refused=1 "), std::string::npos);
    // The other port of the front has its own cap.
    const SOCKET other = Connect(front.Server().TradePorts()[1]);
    EXPECT_TRUE(Handshake(other, Side::Trader));
    closesocket(other);
    // A place that frees up takes the next one.
    closesocket(admitted.back());
    admitted.pop_back();
    // The front notices the close on its own time. Connecting before its count is down to 2 could
    // find the port still full.
    ASSERT_TRUE(WaitStatus(front, "trade_connections=2 "));
    const SOCKET next = Connect(port);
    EXPECT_TRUE(Handshake(next, Side::Trader));
    closesocket(next);
    for (SOCKET s : admitted) {
        closesocket(s);
    }
}

TEST_F(FrontLimitsTest, ATrickleOfBytesDoesNotHoldAConnection) {
    InProcessFront front({}, [](frontsim::FrontConfig& config) { config.frameTimeoutMs = 300; });
    const SOCKET s = Connect(front.Server().TradePorts()[0]);
    ASSERT_TRUE(Handshake(s, Side::Trader));
    FrameWriter beats;
    // Fifty heartbeats are a supply of bytes that outlasts the timeout. At one byte per 50 ms,
    // about six arrive within the 300 ms set for a frame.
    for (int i = 0; i < 50; ++i) {
        beats.AppendHeartbeat();
    }
    // Well-formed heartbeats, one byte at a time: every byte is news, but no frame is ever whole in time.
    bool closed = false;
    char buffer[256];
    for (std::size_t i = 0; i < beats.Size() && !closed; ++i) {
        send(s, reinterpret_cast<const char*>(beats.Bytes().data() + i), 1, 0);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval wait{0, 50 * 1000};
        // The 50 ms wait also paces the trickle. Readable alone does not mean closed, since the
        // front may have sent data; recv has to return 0 for an orderly close or a negative value
        // for a reset.
        closed = select(0, &readable, nullptr, nullptr, &wait) > 0 && recv(s, buffer, sizeof buffer, 0) <= 0;
    }
    EXPECT_TRUE(closed);
    closesocket(s);
    // Whole frames keep a connection, however slowly they come.
    TraderProbe probe(front.TradeAddress());
    EXPECT_TRUE(probe.Ready("000001", "123456"));
}

TEST_F(FrontLimitsTest, AMarketDataClientThatDoesNotReadIsDropped) {
    InProcessFront front;
    // A small receive buffer, so that the front's outbox is what fills.
    const SOCKET s = Connect(front.Server().MdPorts()[0], 4096);
    ASSERT_TRUE(Handshake(s, Side::MarketData));
    FrameWriter requests;
    CThostFtdcReqUserLoginField login = {};
    requests.Append(MessageKind::MdReqUserLogin, &login, 1);
    const auto& quotes = front.GetBroker().Quotes().All();
    // Subscribes to the whole quote table, one frame per instrument with the last flag on the
    // final one, so that a market step yields plenty of output.
    for (std::size_t i = 0; i < quotes.size(); ++i) {
        CThostFtdcSpecificInstrumentField code = {};
        std::snprintf(code.InstrumentID, sizeof code.InstrumentID, "%s", quotes[i].contract->instrumentId.c_str());
        requests.Append(MessageKind::MdSubscribeMarketData, &code, 0, i + 1 == quotes.size());
    }
    SendAll(s, requests);
    ASSERT_TRUE(WaitStatus(front, "md_connections=1 "));
    // Until the front has dropped it, however long a busy machine makes the front's loop take to notice.
    bool dropped = false;
    // Bounded by thirty seconds. Nothing reads from the socket meanwhile, so the quotes of five
    // steps per pass pile up first in the small receive buffer and then on the front's side.
    for (const ULONGLONG end = GetTickCount64() + 30000; !dropped && GetTickCount64() < end;) {
        front.Server().StepQuotes(5);
        dropped = front.Server().Status().find("md_connections=0 ") != std::string::npos;
    }
    EXPECT_TRUE(dropped);
    closesocket(s);
}

// A thread snapshot covers the whole system whatever process id is given, hence the comparison
// with each entry's owner.
int ThreadsOfThisProcess() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    CloseHandle(snapshot);
    return count;
}

TEST_F(FrontLimitsTest, ThreeThousandIdleConnectionsTakeNoThreadEach) {
    constexpr int kConnections = 3000;
    // The 100 spare places are for the probe, which would otherwise meet a full port.
    InProcessFront front({}, [](frontsim::FrontConfig& config) { config.maxConnections = kConnections + 100; });
    const int before = ThreadsOfThisProcess();
    std::vector<SOCKET> idle;
    for (int i = 0; i < kConnections; ++i) {
        idle.push_back(Connect(front.Server().TradePorts()[0]));
    }
    // A finished Connect does not show that the front has taken the connection in. Counting
    // threads earlier could miss some that were still to be started.
    ASSERT_TRUE(WaitStatus(front, "trade_connections=" + std::to_string(kConnections) + " "));
    EXPECT_LT(ThreadsOfThisProcess() - before, 10);
    // The port still serves a client among them.
    TraderProbe probe(front.TradeAddress());
    EXPECT_TRUE(probe.Ready("000001", "123456"));
    for (SOCKET s : idle) {
        closesocket(s);
    }
    EXPECT_TRUE(WaitStatus(front, "trade_connections=1 "));
}

TEST_F(FrontLimitsTest, WrongPasswordsLockTheAccountForTheDay) {
    InProcessFront front;
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.WaitConnected());
    ASSERT_EQ(probe.Authenticate().errorId, 0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        EXPECT_EQ(probe.Login("000001", "wrong").errorId, 3) << i;
    }
    // Even the right password is now refused, with 75 in place of 3. The counter stays at 5, so an
    // attempt on a locked account neither adds to it nor clears it.
    EXPECT_EQ(probe.Login("000001", "123456").errorId, 75);
    EXPECT_EQ(front.GetBroker().Accounts().Find("000001")->loginFailures, 5);
    // Another investor is not touched.
    probe.user = "000003";
    ASSERT_EQ(probe.Authenticate().errorId, 0);
    EXPECT_EQ(probe.Login("000003", "888888").errorId, 0);
}

// A client of the control port.
class ControlClient {
public:
    explicit ControlClient(int port, int receiveBuffer = 0) : m_socket(Connect(port, receiveBuffer)) {}
    ~ControlClient() { closesocket(m_socket); }
    ControlClient(const ControlClient&) = delete;
    ControlClient& operator=(const ControlClient&) = delete;

    SOCKET Socket() const { return m_socket; }
    void Write(const std::string& text) {
        // send may take just part of the text, so the rest is offered again. A failure ends the
        // writing quietly, because the front may cut off a flooding client while it is still
        // sending.
        for (std::size_t sent = 0; sent < text.size();) {
            const int count = send(m_socket, text.data() + sent, static_cast<int>(text.size() - sent), 0);
            if (count <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(count);
        }
    }
    // The next answer line; empty when none came within the patience.
    std::string ReadLine() {
        // Buffered lines are handed out first, without touching the socket. Otherwise a round
        // waits up to 100 ms, about 15 seconds in all; a closed connection ends the wait at once
        // with an empty string.
        for (int rounds = 0; rounds < 150; ++rounds) {
            const std::size_t end = m_pending.find('\n');
            if (end != std::string::npos) {
                std::string line = m_pending.substr(0, end);
                m_pending.erase(0, end + 1);
                return line;
            }
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(m_socket, &readable);
            timeval wait{0, 100 * 1000};
            char buffer[4096];
            if (select(0, &readable, nullptr, nullptr, &wait) > 0) {
                const int count = recv(m_socket, buffer, sizeof buffer, 0);
                if (count <= 0) {
                    return {};
                }
                m_pending.append(buffer, static_cast<std::size_t>(count));
            }
        }
        return {};
    }
    // True when an answer has come already.
    bool HasAnswer() {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_socket, &readable);
        timeval now{0, 0};
        // Takes nothing from the socket, so a later ReadLine still gets the answer. A closed
        // connection counts as readable too.
        return !m_pending.empty() || select(0, &readable, nullptr, nullptr, &now) > 0;
    }

private:
    SOCKET m_socket;
    std::string m_pending;
};

TEST_F(FrontLimitsTest, TheControlPortServesEachClientOnItsOwn) {
    InProcessFront front;
    frontsim::ControlChannel control(front.Server(), [](int) {});
    std::string error;
    ASSERT_TRUE(control.StartPort("127.0.0.1", 0, error)) << error;
    ControlClient halfLine(control.Port());
    // This unfinished line stays open to the end. A port that served its clients in turn would
    // wait here and not reach the others.
    halfLine.Write("stat");
    ControlClient neverReads(control.Port(), 4096);
    std::string flood;
    // 50000 commands make 250000 bytes of requests whose answers are left unread. The test later
    // expects this client to be closed while the others get their answers.
    for (int i = 0; i < 50000; ++i) {
        flood += "help\n";
    }
    neverReads.Write(flood);
    ControlClient longLine(control.Port());
    longLine.Write(std::string(100000, 'x'));
    // No newline has been sent yet, so the refusal has to come from the length alone. The newline
    // that follows ends the rejected line, and status starts a fresh one.
    EXPECT_EQ(longLine.ReadLine(), "error line too long");
    longLine.Write("\nstatus\n");
    EXPECT_EQ(longLine.ReadLine().rfind("ok day=", 0), 0u);
    ControlClient asks(control.Port());
    asks.Write("status\n");
    EXPECT_EQ(asks.ReadLine().rfind("ok day=", 0), 0u);
    EXPECT_TRUE(FrontCloses(neverReads.Socket()));
    control.Stop();
}

struct ControlLineCase {
    const char* what;
    std::vector<std::string> pieces; // sent one after the other
    const char* answer;
};

// The blanks leave the command's meaning alone, so that its length decides. The length must be at
// least 6, the size of the word, or the unsigned subtraction wraps round.
std::string StatusOfLength(std::size_t length) {
    return "status" + std::string(length - 6, ' ');
}

TEST_F(FrontLimitsTest, TheControlPortRefusesEveryLineOverItsLimitFinishedOrNot) {
    InProcessFront front;
    frontsim::ControlChannel control(front.Server(), [](int) {});
    std::string error;
    ASSERT_TRUE(control.StartPort("127.0.0.1", 0, error)) << error;
    // The limit of 4096 bytes leaves out the line ending. In the second case 4097 bytes are in
    // before the newline comes, and they must not be refused while the last one may belong to a
    // CRLF. In the fifth, neither piece is too long by itself, but 3000 and 2000 add up to 5000.
    const ControlLineCase cases[] = {
        {"at the limit", {StatusOfLength(4096) + "\n"}, "ok day="},
        {"at the limit with its carriage return", {StatusOfLength(4096) + "\r", "\n"}, "ok day="},
        {"one byte over, whole", {StatusOfLength(4097) + "\n"}, "error line too long"},
        {"twice the limit, whole", {StatusOfLength(8191) + "\n"}, "error line too long"},
        {"over it in pieces", {StatusOfLength(3000), std::string(2000, ' ') + "\n"}, "error line too long"},
        {"over it, its end long after", {StatusOfLength(5000), std::string(10000, ' '), "\n"}, "error line too long"},
    };
    for (const ControlLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        ControlClient client(control.Port());
        for (const std::string& piece : c.pieces) {
            client.Write(piece);
            Sleep(50);
        }
        EXPECT_EQ(client.ReadLine().rfind(c.answer, 0), 0u);
        // One answer a line, and the next line is a command of its own.
        client.Write("status\n");
        // A second refusal for the same long line would be read here in place of the status.
        EXPECT_EQ(client.ReadLine().rfind("ok day=", 0), 0u);
    }
    control.Stop();
}

TEST_F(FrontLimitsTest, SessionsAreServedWhileTheMarketWalksManySteps) {
    InProcessFront front;
    frontsim::ControlChannel control(front.Server(), [](int) {});
    std::string error;
    ASSERT_TRUE(control.StartPort("127.0.0.1", 0, error)) << error;
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    MdProbe md(front.MdAddress());
    ASSERT_TRUE(md.spi.log.WaitFor(0, "OnFrontConnected"));
    CThostFtdcReqUserLoginField login = {};
    md.api->ReqUserLogin(&login, 1);
    char code[] = "rb2705";
    char* codes[] = {code};
    md.api->SubscribeMarketData(codes, 1);
    ASSERT_TRUE(md.spi.log.WaitCount(0, "OnRtnDepthMarketData", 1));

    ControlClient ticks(control.Port());
    const std::size_t mark = md.spi.log.Size();
    ticks.Write("tick 3000\n");
    // The walk is under way once its quotes arrive; a query sent now is answered before the walk ends.
    ASSERT_TRUE(md.spi.log.WaitCount(mark, "OnRtnDepthMarketData", 3));
    probe.Barrier();
    // Had the walk kept the front to itself, the barrier would have come back after the final ok,
    // and that answer would be waiting here.
    EXPECT_FALSE(ticks.HasAnswer());
    EXPECT_EQ(ticks.ReadLine(), "ok");
    control.Stop();
}

} // namespace

namespace {

// Returns -1 when the attributes cannot be read, which keeps a file that is not there apart from
// an empty one. The fold check below relies on that.
long long SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        return -1;
    }
    return static_cast<long long>(data.nFileSizeLow) | static_cast<long long>(data.nFileSizeHigh) << 32;
}

} // namespace

TEST_F(FrontLimitsTest, AFloodOfIdleConnectionsDoesNotKeepAGoodClientOut) {
    constexpr int kCap = 40;
    InProcessFront front({}, [](frontsim::FrontConfig& config) { config.maxConnections = kCap; });
    const int port = front.Server().TradePorts()[0];
    std::vector<SOCKET> flood;
    for (int i = 0; i < kCap; ++i) {
        flood.push_back(Connect(port));
    }
    ASSERT_TRUE(WaitStatus(front, "trade_connections=" + std::to_string(kCap) + " "));
    // The flood goes on while the client comes, logs in and works.
    std::atomic<bool> flooding{true};
    std::thread more([&] {
        std::vector<SOCKET> opened;
        while (flooding) {
            opened.push_back(Connect(port));
            Sleep(5);
        }
        for (SOCKET s : opened) {
            closesocket(s);
        }
    });
    TraderProbe probe(front.TradeAddress());
    // These checks are EXPECT and not ASSERT because leaving the test before the join would
    // destroy a thread that is still joinable, and that ends the process.
    EXPECT_TRUE(probe.Ready("000001", "123456"));
    EXPECT_EQ(probe.Account().PreBalance, 1000000);
    flooding = false;
    more.join();
    // The flood's oldest went first.
    EXPECT_TRUE(FrontCloses(flood.front()));
    EXPECT_EQ(front.Server().Status().find(" refused=0 "), std::string::npos);
    for (SOCKET s : flood) {
        closesocket(s);
    }
}

TEST_F(FrontLimitsTest, AFullPortKeepsTheConnectionsThatLoggedIn) {
    InProcessFront front({}, [](frontsim::FrontConfig& config) {
        config.maxConnections = 2;
        config.frameTimeoutMs = 200;
    });
    TraderProbe first(front.TradeAddress());
    ASSERT_TRUE(first.Ready("000001", "123456"));
    const SOCKET hello = Connect(front.Server().TradePorts()[0]);
    ASSERT_TRUE(Handshake(hello, Side::Trader));
    Sleep(300);
    // The one that said hello but did not log in within its time goes; the logged-in session stays.
    const SOCKET next = Connect(front.Server().TradePorts()[0]);
    EXPECT_TRUE(FrontCloses(hello));
    EXPECT_TRUE(Handshake(next, Side::Trader));
    // Both places are held now, one by a login and one by a fresh handshake still within its 200
    // ms, so this connection has nobody to displace.
    const SOCKET refused = Connect(front.Server().TradePorts()[0]);
    EXPECT_TRUE(FrontCloses(refused));
    EXPECT_EQ(first.Account().PreBalance, 1000000);
    EXPECT_TRUE(first.spi.log.Named(0, "OnFrontDisconnected").empty());
    for (SOCKET s : {hello, next, refused}) {
        closesocket(s);
    }
}

TEST_F(FrontLimitsTest, LoginsAloneFoldTheJournalOnceItIsAsLargeAsTheStateFile) {
    const std::string state = ArtifactPath("frontsim_login_fold.state");
    DeleteFileA(state.c_str());
    DeleteFileA((state + ".journal").c_str());
    InProcessFront front(state, [](frontsim::FrontConfig& config) { config.quoteIntervalMs = 100; });
    std::string error;
    ASSERT_TRUE(front.Server().SaveNow(error)) << error;
    const long long stateSize = SizeOf(state);
    ASSERT_GT(stateSize, 0);
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    ASSERT_GT(SizeOf(state + ".journal"), 0);
    // What a login leaves in the journal, many times: the session number it handed out.
    frontsim::Broker& broker = front.GetBroker();
    // The mutex is taken anew in each pass, so the front's own work gets its turn in between. The
    // new number is counted and made durable under one hold of it.
    while (SizeOf(state + ".journal") < stateSize) {
        std::lock_guard lock(broker.Mutex());
        ++broker.Counters().sessionId;
        front.Server().MakeDurable();
    }
    bool folded = false;
    // Waits about five seconds for the fold, which shows as a journal that exists and is empty.
    for (int i = 0; i < 100 && !folded; ++i) {
        Sleep(50);
        folded = SizeOf(state + ".journal") == 0;
    }
    EXPECT_TRUE(folded);
    // The real logins are in the fold too: the next session number follows every one handed out.
    const int handedOut = [&] {
        std::lock_guard lock(broker.Mutex());
        return broker.Counters().sessionId;
    }();
    // The second broker shares the setup but not the memory of the first. Its session number can
    // come only from what is on disk, so a match shows that the fold kept the last one handed out.
    frontsim::Broker reread(broker.Config(), broker.Contracts());
    ASSERT_TRUE(reread.Init(error)) << error;
    std::string text;
    bool found = false;
    ASSERT_TRUE(frontsim::StateJournal::ReadAll(state, text, found, error)) << error;
    ASSERT_TRUE(frontsim::StateStore::Apply(reread, text, error)) << error;
    EXPECT_EQ(reread.Counters().sessionId, handedOut);
}
