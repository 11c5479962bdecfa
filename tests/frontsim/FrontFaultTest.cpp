/*
 * Tests how a front running in the test process behaves when things go wrong. The first group uses
 * control commands, passed straight to the command interpreter, to drop, refuse, stall or delay
 * while a client API object records what reaches it. The second group bypasses the client library
 * and sends handmade frames over bare sockets, because the library cannot be made to send them.
 * The fixture builds a new front for each test, so sessions, armed refusals and book changes do
 * not leak from one test to the next. Within one test they do carry over, so the order of commands
 * matters.
 */
#include "ControlChannel.h"
#include "FrameReader.h"
#include "FrameWriter.h"
#include "FrontHarness.h"

#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <cstring>
#include <functional>

namespace {

using ctp::wire::FrameWriter;
using ctp::wire::MessageKind;
using ctp::wire::Side;

class FrontFaultTest : public ::testing::Test {
protected:
    // Runs once before the first fixture object is built, so both variables are in place before
    // this suite creates a front or an API object.
    static void SetUpTestSuite() {
        SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
        SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "100000");
    }

    std::string Command(const std::string& line) { return control.Execute(line); }

    InProcessFront front;
    // Must stay declared after front: members are built in declaration order, and the channel is
    // given the server that front has just created. On destruction the channel goes first.
    frontsim::ControlChannel control{front.Server(), [](int) {}};
};

TEST_F(FrontFaultTest, ADroppedSessionReconnectsAndLogsInAgain) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    // Ready has already logged one OnFrontConnected. Waiting from this mark makes the next waits
    // accept only callbacks that follow the drop; from 0 the old connect would satisfy
    // WaitConnected at once.
    const std::size_t mark = probe.spi.log.Size();
    EXPECT_EQ(Command("drop 000001"), "ok dropped 1");
    ASSERT_TRUE(probe.spi.log.WaitFor(mark, "OnFrontDisconnected"));
    ASSERT_TRUE(probe.WaitConnected(mark));
    EXPECT_EQ(probe.Authenticate().errorId, 0);
    EXPECT_EQ(probe.Login("000001", "123456").errorId, 0);

    MdProbe md(front.MdAddress());
    ASSERT_TRUE(md.spi.log.WaitFor(0, "OnFrontConnected"));
    const std::size_t mdMark = md.spi.log.Size();
    // The answer counts dropped sessions. The trader probe is still connected here, so the 1 also
    // shows that md picks out the market-data session alone.
    EXPECT_EQ(Command("drop md"), "ok dropped 1");
    EXPECT_TRUE(md.spi.log.WaitFor(mdMark, "OnFrontDisconnected"));
}

// Stops short of Ready, which would log in before the refusal is armed. The command with 2 75
// covers two logins with error 75; the bare command then covers a single login with error 60, and
// the one after it succeeds.
TEST_F(FrontFaultTest, RefusedLoginsThenNormalOnes) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.WaitConnected());
    ASSERT_EQ(probe.Authenticate().errorId, 0);
    EXPECT_EQ(Command("refuse-login 2 75"), "ok");
    const Callback first = probe.Login("000001", "123456");
    EXPECT_EQ(first.errorId, 75);
    EXPECT_EQ(Utf8(first.errorMsg), "CTP:连续登录失败次数超限，登录被禁止");
    EXPECT_EQ(probe.Login("000001", "123456").errorId, 75);
    EXPECT_EQ(Command("refuse-login"), "ok");
    EXPECT_EQ(probe.Login("000001", "123456").errorId, 60);
    EXPECT_EQ(probe.Login("000001", "123456").errorId, 0);
}

TEST_F(FrontFaultTest, AStalledFrontAnswersNothingUntilItResumes) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    EXPECT_EQ(Command("stall"), "ok");
    CThostFtdcQryInvestorField query = {};
    std::strcpy(query.BrokerID, "9999");
    std::strcpy(query.InvestorID, "000001");
    // The id is kept so that the log can be searched for it at the end.
    const int unanswered = probe.NextId();
    ASSERT_EQ(probe.api->ReqQryInvestor(&query, unanswered), 0);
    // The front has read the request once it counts it as let fall.
    for (int i = 0; i < 1500 && Command("status").find(" ignored=1 ") == std::string::npos; ++i) {
        // Up to 1500 rounds of 10 ms give the front about 15 seconds. Resuming before the request
        // is counted could let the front read it afterwards and answer it, which would fail the
        // test for the wrong reason. The spaces in the searched text keep ignored=10 from
        // matching.
        Sleep(10);
    }
    EXPECT_NE(Command("status").find(" ignored=1 "), std::string::npos);
    EXPECT_EQ(Command("resume"), "ok");
    EXPECT_EQ(Command("delay 30"), "ok");
    // Sends the same kind of query under a new id, so the two can be told apart, and gives a late
    // answer to the ignored one time to reach the log.
    probe.Barrier();
    EXPECT_EQ(Command("delay 0"), "ok");
    for (const Callback& c : probe.spi.log.Since(0)) {
        EXPECT_NE(c.requestId, unanswered) << c.name;
    }
}

struct CommandCase {
    const char* line;
    const char* answerStart;
};

// The lines run in order against one front. The refused ones cover a bid above the ask (86010 over
// 86000) and missing or out-of-range arguments; a dash with volume 0 stands for an empty side.
TEST_F(FrontFaultTest, ControlCommandsCheckWhatTheyAreGiven) {
    const CommandCase cases[] = {
        {"help", "ok commands:"},
        {"status", "ok day=20261216 "},
        {"bogus", "error unknown command"},
        {"", "error empty command"},
        {"delay", "error usage"},
        {"delay -5", "error usage"},
        {"tick 0", "error usage"},
        {"refuse-login x", "error usage"},
        {"refuse-login 1 0", "error usage"},
        {"refuse-login 1 7", "error usage"},
        {"refuse-login 1 99999", "error usage"},
        {"refuse-login 1 142", "ok"},
        {"book cu2702 86005 1 86010 1", "error prices"},
        {"book cu2702 86010 1 86000 1", "error prices"},
        {"book cu2702 99990 1 - 0", "error prices"},
        {"book nothing 1 1 2 1", "error unknown instrument"},
        {"book cu2702 86000 1", "error usage"},
        {"roll 20200101", "error the next trading day"},
        {"bank maybe", "error unknown command"},
        {"book cu2702 85990 2 - 0", "ok"},
        {"freeze", "ok"},
        {"tick 3", "ok"},
        {"thaw", "ok"},
        {"bank off", "ok"},
        {"bank on", "ok"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.line << " answerStart " << c.answerStart);
        const std::string answer = Command(c.line);
        // rfind with position 0 can match only at the very start, so this is a prefix test: the
        // expected text "ok" accepts whatever follows it.
        EXPECT_EQ(answer.rfind(c.answerStart, 0), 0u) << c.line << " -> " << answer;
    }
}

// port chooses the port to connect to, independently of the side named in the hello that bytes
// writes; the case of a market-data hello on a trading port needs the two to differ.
struct MalformedCase {
    const char* what;
    Side port;
    std::function<void(FrameWriter&)> bytes;
};

TEST_F(FrontFaultTest, MalformedInputEndsThatConnectionOnly) {
    // Captured by reference in one of the cases below, so it has to outlive the table.
    const std::vector<std::uint8_t> tenBytes(10, 0x41);
    const MalformedCase cases[] = {
        {"a length beyond any frame", Side::Trader, [](FrameWriter& w) { w.AppendUnchecked(0x7FFFFFFF, 100, 0, {}); }},
        {"a length shorter than a header", Side::Trader, [](FrameWriter& w) { w.AppendUnchecked(10, 1, 0, {}); }},
        {"a request before the hello", Side::Trader,
         [](FrameWriter& w) {
             CThostFtdcQryInvestorField q = {};
             w.Append(MessageKind::TdReqQryInvestor, &q, 1);
         }},
        {"a hello with the wrong magic", Side::Trader,
         [](FrameWriter& w) { w.AppendHello(Side::Trader, ctp::wire::kVersion, 0x12345678); }},
        {"a hello of the wrong version", Side::Trader, [](FrameWriter& w) { w.AppendHello(Side::Trader, 99); }},
        {"a market-data hello on a trading port", Side::Trader,
         [](FrameWriter& w) { w.AppendHello(Side::MarketData); }},
        {"a second hello", Side::Trader,
         [](FrameWriter& w) {
             // Where a case starts with a valid hello, the fault lies in the frame after it and
             // not in a missing handshake.
             w.AppendHello(Side::Trader);
             w.AppendHello(Side::Trader);
         }},
        {"an unknown message kind", Side::Trader,
         [](FrameWriter& w) {
             w.AppendHello(Side::Trader);
             w.AppendUnchecked(static_cast<std::uint32_t>(ctp::wire::kHeaderSize), 9999, 0, {});
         }},
        {"a front's message sent by a client", Side::Trader,
         [](FrameWriter& w) {
             w.AppendHello(Side::Trader);
             CThostFtdcRspUserLoginField login = {};
             w.Append(MessageKind::TdOnRspUserLogin, &login, 1);
         }},
        {"a record of the wrong size", Side::Trader,
         [&](FrameWriter& w) {
             w.AppendHello(Side::Trader);
             // The declared length agrees with the ten bytes that follow, so the frame arrives
             // complete and only the record's size is wrong for its kind.
             w.AppendUnchecked(static_cast<std::uint32_t>(ctp::wire::kHeaderSize + tenBytes.size()),
                               static_cast<std::uint16_t>(MessageKind::TdReqQryInvestor), ctp::wire::kFlagHasRecord,
                               tenBytes);
         }},
        {"unknown flags", Side::Trader,
         [](FrameWriter& w) {
             w.AppendHello(Side::Trader);
             w.AppendUnchecked(static_cast<std::uint32_t>(ctp::wire::kHeaderSize),
                               static_cast<std::uint16_t>(MessageKind::Heartbeat), 0x80, {});
         }},
        {"a trading request on a market-data port", Side::MarketData,
         [](FrameWriter& w) {
             w.AppendHello(Side::MarketData);
             CThostFtdcQryInvestorField q = {};
             w.Append(MessageKind::TdReqQryInvestor, &q, 1);
         }},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int port = c.port == Side::Trader ? front.Server().TradePorts()[0] : front.Server().MdPorts()[0];
        const SOCKET s = Connect(port);
        FrameWriter writer;
        c.bytes(writer);
        send(s, reinterpret_cast<const char*>(writer.Bytes().data()), static_cast<int>(writer.Size()), 0);
        EXPECT_TRUE(FrontCloses(s)) << c.what;
        closesocket(s);
    }
    // Half a frame and then a peer that goes away.
    const SOCKET s = Connect(front.Server().TradePorts()[0]);
    FrameWriter half;
    half.AppendHello(Side::Trader);
    send(s, reinterpret_cast<const char*>(half.Bytes().data()), static_cast<int>(half.Size() / 2), 0);
    closesocket(s);

    // A full login on the same front after all the broken connections shows that the damage stayed
    // with them.
    TraderProbe probe(front.TradeAddress());
    EXPECT_TRUE(probe.Ready("000001", "123456"));
}

TEST_F(FrontFaultTest, ARequestWithoutItsRecordIsAnsweredNotTrusted) {
    const SOCKET s = Connect(front.Server().TradePorts()[0]);
    FrameWriter writer;
    writer.AppendHello(Side::Trader);
    // The length covers the header alone and the flags do not announce a record. Unlike the
    // malformed cases, this frame must get an answer with error 6.
    writer.AppendUnchecked(static_cast<std::uint32_t>(ctp::wire::kHeaderSize),
                           static_cast<std::uint16_t>(MessageKind::TdReqOrderInsert), ctp::wire::kFlagIsLast, {});
    send(s, reinterpret_cast<const char*>(writer.Bytes().data()), static_cast<int>(writer.Size()), 0);
    ctp::wire::FrameReader reader(Side::Trader, ctp::wire::Sender::Front);
    ctp::wire::Frame answer;
    bool answered = false;
    char buffer[4096];
    for (int rounds = 0; rounds < 150 && !answered; ++rounds) {
        // select overwrites the set with the sockets that are ready, so it is rebuilt in each
        // round.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval wait{0, 100 * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) {
            continue;
        }
        const int count = recv(s, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        reader.Feed({reinterpret_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(count)});
        // One recv may bring several frames or part of one, so the reader is drained each time and
        // keeps an incomplete rest. Testing answered first stops the loop before Next can
        // overwrite the matching frame.
        while (!answered && reader.Next(answer) == ctp::wire::FrameReader::Result::Frame) {
            answered = answer.kind == MessageKind::TdOnRspOrderInsert;
        }
    }
    closesocket(s);
    ASSERT_TRUE(answered);
    EXPECT_EQ(answer.errorId, 6);
    EXPECT_FALSE(answer.HasRecord());
}

} // namespace
