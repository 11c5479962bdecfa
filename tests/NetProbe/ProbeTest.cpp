#include "HttpPing.h"
#include "LoopbackServer.h"
#include "PingRun.h"
#include "ProbeAttempt.h"
#include "ProbeConsole.h"
#include "TeeStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <numeric>
#include <regex>
#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kNoContent = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n";

// The figures of one probe line: its times and jitters as printed (NaN where the line has none).
struct ProbeFigures {
    bool ok = false;
    double time = 0.0;
    double receive = std::nan("");
    double jitter = std::nan("");
    double receiveJitter = std::nan("");
};

double Figure(const std::string& line, const std::regex& pattern) {
    std::smatch match;
    return std::regex_search(line, match, pattern) ? std::stod(match[2].str()) : std::nan("");
}

std::vector<ProbeFigures> ProbeLines(const std::string& log) {
    static const std::regex time("(time)=(-?[0-9.]+)ms");
    static const std::regex receive("( receive)=(-?[0-9.]+)");
    static const std::regex jitter("(^| )jitter=(-?[0-9.]+)");
    static const std::regex receiveJitter("(rcv_jitter)=(-?[0-9.]+)");
    std::vector<ProbeFigures> figures;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Requesting", 0) == 0) {
            figures.push_back({line.find("using HTTP") != std::string::npos, Figure(line, time), Figure(line, receive),
                               Figure(line, jitter), Figure(line, receiveJitter)});
        }
    }
    return figures;
}

// Minimum, maximum and average of the summary line under the heading.
struct SummaryLine {
    double minimum = std::nan("");
    double maximum = std::nan("");
    double average = std::nan("");
};

SummaryLine Summary(const std::string& log, const std::string& heading) {
    const size_t at = log.find("\n" + heading);
    if (at == std::string::npos) {
        return {};
    }
    SummaryLine line;
    const std::string rest = log.substr(log.find('\n', at + 1) + 1);
    std::sscanf(rest.c_str(), "     Minimum = %lfms, Maximum = %lfms, Average = %lfms", &line.minimum, &line.maximum,
                &line.average);
    return line;
}

// The mean of the values, the first count of them.
double MeanOf(const std::vector<double>& values, size_t count) {
    return std::accumulate(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), 0.0) /
           static_cast<double>(count);
}

class ProbeTest : public testing::Test {
protected:
    void TearDown() override { std::remove(kLog); }

    // One run of PingHost over the settings with its output in the log; the log's text.
    std::string Run(ProbeSettings settings, int& result, double& time) {
        TeeStream output;
        output.Open(kLog);
        settings.output = &output;
        time = 10.0;
        result = PingHost(time, settings);
        output.Close();
        return Log();
    }
    static std::string Log() {
        std::ifstream file(kLog, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static ProbeSettings Loopback(int port) {
        ProbeSettings settings;
        settings.host = "127.0.0.1";
        settings.port = port;
        settings.intervalSeconds = 0.0;
        return settings;
    }

    static constexpr const char* kLog = "probe_test.log";
    WinsockForTest m_winsock;
};

TEST_F(ProbeTest, AnOpenPortIsMeasuredAndReportedOpen) {
    const QuietListener listener;
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    const std::optional<double> measured = MeasureConnectTime("127.0.0.1", listener.Port());
    // The latency test leaves the program's priority as it is.
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
    ASSERT_TRUE(measured.has_value());
    EXPECT_GE(*measured, 0.0);
    EXPECT_LT(*measured, 1000.0);
    int result = -1;
    double time = 0.0;
    const std::string log = Run(Loopback(listener.Port()), result, time);
    EXPECT_EQ(result, PingRun::ALL_SUCCEEDED);
    EXPECT_NE(log.find("Requesting 127.0.0.1:" + std::to_string(listener.Port()) + "/tcp: Port is open - time="),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("probes sent: 1 successed  : 1 failed: 0 (0.00%)\n"), std::string::npos) << log;
}

TEST_F(ProbeTest, AClosedPortIsRefusedNotATime) {
    const int port = ClosedLoopbackPort();
    EXPECT_FALSE(MeasureConnectTime("127.0.0.1", port).has_value());
    int result = -1;
    double time = 0.0;
    const std::string log = Run(Loopback(port), result, time);
    EXPECT_EQ(result, PingRun::NONE_SUCCEEDED);
    // The refusal itself, not the time-out's guess at it.
    EXPECT_NE(log.find("/tcp - : Connection refused (10061) - time="), std::string::npos) << log;
    EXPECT_NE(log.find("Was unable to connect, cannot provide trip statistics.\n"), std::string::npos) << log;
}

TEST_F(ProbeTest, AnUnresolvableOrOptionLikeHostIsAFailure) {
    for (const char* host : {"no-such-host.invalid", "-t", "--help", "--file"}) {
        SCOPED_TRACE(host);
        EXPECT_FALSE(MeasureConnectTime(host, 80).has_value());
        ProbeSettings settings = Loopback(80);
        settings.host = host;
        int result = -1;
        double time = 0.0;
        const std::string log = Run(settings, result, time);
        EXPECT_EQ(result, PingRun::HOST_UNRESOLVED);
        EXPECT_EQ(time, 10.0);
        EXPECT_NE(log.find(std::string("DNS: Could not find host - ") + host + ", aborting\n"), std::string::npos);
    }
}

TEST_F(ProbeTest, TheCommandLineKeepsItsFixedResults) {
    const QuietListener listener;
    const std::string port = std::to_string(listener.Port());
    const char* measured[] = {"xxxx", "127.0.0.1", port.c_str()};
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    const double time = HttpPingMain(3, measured);
    EXPECT_EQ(time, std::trunc(time));
    EXPECT_LT(time, 1000.0);
    // The command-line tool raises it and leaves it so.
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), static_cast<DWORD>(HIGH_PRIORITY_CLASS));
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    const char* help[] = {"xxxx", "--help", "80"};
    EXPECT_EQ(HttpPingMain(3, help), 1.0);
    const char* noHost[] = {"xxxx", "127.0.0.1", "-n"};
    EXPECT_EQ(HttpPingMain(3, noHost), 1.0);
    const char* unresolvable[] = {"xxxx", "no-such-host.invalid", "80"};
    EXPECT_EQ(HttpPingMain(3, unresolvable), 10.0);
}

// The host field holds 39 characters: one more is refused in words, never cut into a different host.
TEST_F(ProbeTest, AHostLongerThanItsFieldIsRefusedNotCut) {
    struct Case {
        size_t length;
        double result;
        bool refused;
    };
    const Case cases[] = {{39, 10.0, false}, {40, 1.0, true}, {120, 1.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string suffix = ".invalid";
        const std::string host = std::string(c.length - suffix.size(), 'h') + suffix;
        const char* argv[] = {"xxxx", "--tee", kLog, host.c_str()};
        EXPECT_EQ(HttpPingMain(4, argv), c.result);
        const std::string log = Log();
        const std::string refusal =
            "Host name too long: " + host + " has " + std::to_string(c.length) + " characters, at most 39 fit\n";
        EXPECT_EQ(log.find(refusal) != std::string::npos, c.refused) << log;
        EXPECT_EQ(log.find("DNS: Could not find host") != std::string::npos, !c.refused) << log;
        EXPECT_EQ(MeasureConnectTime(host, 80), std::nullopt);
    }
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
}

TEST_F(ProbeTest, ResolvingAgainEndsAfterTheCountWhenEveryProbeIsSkipped) {
    ProbeSettings settings = Loopback(80);
    settings.host = "no-such-host.invalid";
    settings.count = 3;
    settings.resolveEvery = 0;
    int result = -1;
    double time = 0.0;
    auto run = std::async(std::launch::async, [&] { return Run(settings, result, time); });
    if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // The Ctrl-C of the console is the only way to end a run that would not end by itself.
        OnConsoleCtrl(CTRL_C_EVENT);
        run.wait();
        ClearProbeStop();
        FAIL() << "the run went on past its count: " << run.get();
    }
    const std::string log = run.get();
    EXPECT_EQ(result, PingRun::NONE_SUCCEEDED);
    size_t skipped = 0;
    for (size_t at = log.find("No host to ping.\n"); at != std::string::npos;
         at = log.find("No host to ping.\n", at + 1)) {
        ++skipped;
    }
    EXPECT_EQ(skipped, 3u) << log;
    EXPECT_NE(log.find("probes sent: 0 successed  : 0 failed: 0 (0.00%)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("     3 skipped due to failed DNS lookup.\n"), std::string::npos) << log;
}

TEST_F(ProbeTest, TheCommandLineGivesTheConsoleHandlerBackWhenItEnds) {
    const QuietListener listener;
    const std::string port = std::to_string(listener.Port());
    const char* measured[] = {"xxxx", "127.0.0.1", port.c_str()};
    const char* unresolvable[] = {"xxxx", "no-such-host.invalid", "80"};
    for (const char* const* argv : {measured, unresolvable}) {
        SCOPED_TRACE(argv[1]);
        HttpPingMain(3, argv);
        SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
        // Removing a handler that is not installed fails; one left behind would come off here.
        int left = 0;
        while (left < 10 && SetConsoleCtrlHandler(OnConsoleCtrl, FALSE)) {
            ++left;
        }
        EXPECT_EQ(left, 0);
    }
}

TEST_F(ProbeTest, HttpRequestLinesDirectAndThroughAProxy) {
    struct Case {
        const char* what;
        std::string path;
        bool proxy;
        bool credentials;
        std::string requestLine;
        bool authorization;
    };
    const Case cases[] = {
        {"no path", "", false, false, "GET / HTTP/1.1\r\nHost: example.test\r\n", false},
        {"a path", "quote/list", false, false, "GET /quote/list HTTP/1.1\r\nHost: example.test\r\n", false},
        {"credentials without a proxy", "", false, true, "GET / HTTP/1.1\r\nHost: example.test\r\n", false},
        {"a proxy", "", true, false, "GET http://example.test/ HTTP/1.1\r\nConnection: close\r\n", false},
        {"a proxy with credentials", "x", true, true, "GET http://example.test/x HTTP/1.1\r\nConnection: close\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server({"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"});
        ProbeSettings settings = Loopback(server.Port());
        settings.http = true;
        settings.host = "example.test";
        settings.path = c.path;
        settings.useCredentials = c.credentials;
        settings.credentials = "trader:s3cret";
        if (c.proxy) {
            settings.proxyServer = "127.0.0.1";
            settings.proxyPort = server.Port();
        } else {
            settings.host = "127.0.0.1";
        }
        std::string expected = c.requestLine;
        if (!c.proxy) {
            expected.replace(expected.find("example.test"), 12, "127.0.0.1");
        }
        int result = -1;
        double time = 0.0;
        const std::string log = Run(settings, result, time);
        EXPECT_EQ(result, PingRun::ALL_SUCCEEDED) << log;
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].rfind(expected, 0), 0u) << requests[0];
        EXPECT_NE(requests[0].find("Connection: close\r\nUser-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) "
                                   "AppleWebKit/537.36 (KHTML, like Gecko)\r\n"),
                  std::string::npos);
        EXPECT_EQ(requests[0].find("Proxy-Authorization: Basic dHJhZGVyOnMzY3JldA==\r\n") != std::string::npos,
                  c.authorization);
        EXPECT_NE(log.find("using HTTP - time="), std::string::npos) << log;
        EXPECT_NE(log.find("status=200 bytes=43 "), std::string::npos) << log;
        EXPECT_EQ(log.find("s3cret"), std::string::npos);
    }
}

TEST_F(ProbeTest, CredentialsReachNoConsoleAndNoLog) {
    LoopbackServer server({kNoContent});
    const std::string port = std::to_string(server.Port());
    const char* argv[] = {"xxxx",           "--tee",     kLog,           "--proxy-credentials", "trader:s3cret",
                          "--proxy-server", "127.0.0.1", "--proxy-port", port.c_str(),          "-h",
                          "example.test"};
    HttpPingMain(static_cast<int>(std::size(argv)), argv);
    const std::string log = Log();
    EXPECT_NE(log.find("args: xxxx --tee probe_test.log --proxy-credentials ****** --proxy-server"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
    EXPECT_EQ(log.find("dHJhZGVyOnMzY3JldA"), std::string::npos) << log;
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_NE(server.Requests()[0].find("Proxy-Authorization: Basic dHJhZGVyOnMzY3JldA==\r\n"), std::string::npos);
}

TEST_F(ProbeTest, AReceiveErrorFailsTheProbeAndTheSummaryCountsIt) {
    LoopbackServer server({kNoContent, LoopbackServer::kReset, kNoContent});
    ProbeSettings settings = Loopback(server.Port());
    settings.http = true;
    settings.count = 3;
    settings.jitter = true;
    int result = -1;
    double time = 0.0;
    const std::string log = Run(settings, result, time);
    EXPECT_EQ(result, PingRun::SOME_SUCCEEDED);
    EXPECT_NE(log.find("probes sent: 3 successed  : 2 failed: 1 (33.33%)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Approximate trip times in milli-seconds (successful connections only):\n"), std::string::npos);
    // Jitter is taken between the two successful probes only.
    std::istringstream lines(log);
    std::vector<std::string> probeLines;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Requesting", 0) == 0) {
            probeLines.push_back(line);
        }
    }
    ASSERT_EQ(probeLines.size(), 3u) << log;
    EXPECT_EQ(probeLines[0].find("jitter="), std::string::npos);
    EXPECT_NE(probeLines[1].find(" - : "), std::string::npos) << probeLines[1];
    EXPECT_EQ(probeLines[1].find("jitter="), std::string::npos);
    EXPECT_NE(probeLines[2].find("jitter="), std::string::npos);
    EXPECT_NE(log.find("Jitter:\n"), std::string::npos);
}

TEST_F(ProbeTest, StateChangeModePrintsOnlyTheChanges) {
    std::vector<std::string> answers = {LoopbackServer::kReset};
    answers.insert(answers.end(), 5, kNoContent);
    answers.push_back(LoopbackServer::kReset);
    LoopbackServer server(answers);
    ProbeSettings settings = Loopback(server.Port());
    settings.http = true;
    settings.count = 7;
    settings.stateChangesOnly = true;
    int result = -1;
    double time = 0.0;
    const std::string log = Run(settings, result, time);
    std::istringstream lines(log);
    std::vector<std::string> shown;
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        shown.push_back(line.substr(0, 14));
    }
    const std::vector<std::string> expected = {"(successed: 1)", "Requesting 127", "(successed: 4 ", "Requesting 127"};
    EXPECT_EQ(shown, expected) << log;
    EXPECT_NE(log.find("using HTTP"), std::string::npos);
}

TEST_F(ProbeTest, AFileOfHostsIsProbedLineByLineUntilALineWithoutAHost) {
    const QuietListener listener;
    const std::string open = std::to_string(listener.Port());
    const std::string closed = std::to_string(ClosedLoopbackPort());
    const char* kHosts = "probe_hosts.txt";
    {
        std::ofstream file(kHosts, std::ios::binary);
        // The second line keeps the port of the first; the blank line ends the pass.
        file << "127.0.0.1 " << open << "\n127.0.0.1\n127.0.0.1 " << closed << "\n\n127.0.0.1 " << open << "\n";
    }
    ProbeSettings settings = Loopback(80);
    settings.hostsFile = true;
    TeeStream output;
    output.Open(kLog);
    settings.output = &output;
    EXPECT_EQ(PingHostFile(settings, 1, kHosts), PingRun::NONE_SUCCEEDED);
    output.Close();
    const std::string log = Log();
    std::istringstream lines(log);
    std::vector<std::string> probed;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Requesting 127.0.0.1:", 0) == 0) {
            probed.push_back(line.substr(21, line.find('/') - 21));
        }
    }
    EXPECT_EQ(probed, (std::vector<std::string>{open, open, closed})) << log;
    EXPECT_EQ(log.find("Ping statistics"), std::string::npos);
    const char* argv[] = {"xxxx", "-i", "0", "--file", kHosts};
    EXPECT_EQ(HttpPingMain(5, argv), 1.0);
    std::remove(kHosts);
}

// Statistics are of the successful probes only, and a probe's jitter is against the probes before it, never itself.
// The answers come after the delays below, so the receive times are about those delays (ms): failed, 0, failed, 60,
// 20, 100. Over the four successes the average is (0 + 60 + 20 + 100) / 4 = 45 (over all six probes it would be 30).
// Against the mean of all earlier ones the receive jitters are 60 - 0 = 60, 20 - 30 = -10, 100 - 26.7 = 73.3 (with
// the probe itself in the mean: 30, -6.7, 55); against a ring of the last 2 they are 60, 20 - 30 = -10,
// 100 - (20 + 60) / 2 = 60. The jitter line averages the 3 jitters: (60 + 10 + 73.3) / 3 = 47.8, resp. 43.3.
// The printed figures are checked against these rules; each is rounded to 0.001, so the rules hold to 0.002.
TEST_F(ProbeTest, StatisticsAndJitterFollowTheSuccessfulProbes) {
    const int delays[] = {-1, 0, -1, 60, 20, 100};
    for (const int ring : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "jitter ring " << ring);
        std::vector<std::string> answers;
        for (const int delay : delays) {
            answers.push_back(delay < 0 ? LoopbackServer::kReset : LoopbackServer::Delayed(delay, kNoContent));
        }
        LoopbackServer server(answers);
        ProbeSettings settings = Loopback(server.Port());
        settings.http = true;
        settings.count = static_cast<int>(std::size(delays));
        settings.jitter = true;
        settings.jitterSamples = ring;
        int result = -1;
        double time = 0.0;
        const std::string log = Run(settings, result, time);
        EXPECT_EQ(result, PingRun::SOME_SUCCEEDED);
        const std::vector<ProbeFigures> probes = ProbeLines(log);
        ASSERT_EQ(probes.size(), std::size(delays)) << log;
        std::vector<double> times;
        std::vector<double> receives;
        std::vector<double> jitters;
        std::vector<double> receiveJitters;
        for (size_t i = 0; i < probes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "probe " << i);
            const ProbeFigures& probe = probes[i];
            ASSERT_EQ(probe.ok, delays[i] >= 0) << log;
            if (!probe.ok) {
                EXPECT_TRUE(std::isnan(probe.jitter)) << "no jitter before two successes";
                continue;
            }
            if (!times.empty()) {
                const size_t earlier = times.size();
                const size_t count = ring == 0 ? earlier : std::min<size_t>(ring, earlier);
                // Once full the ring holds the last N successes; before that it holds all earlier ones.
                const size_t first = earlier - count;
                const std::vector<double> lastTimes(times.begin() + static_cast<std::ptrdiff_t>(first), times.end());
                const std::vector<double> lastReceives(receives.begin() + static_cast<std::ptrdiff_t>(first),
                                                       receives.end());
                EXPECT_NEAR(probe.jitter, probe.time - MeanOf(lastTimes, count), 0.002) << log;
                EXPECT_NEAR(probe.receiveJitter, probe.receive - MeanOf(lastReceives, count), 0.002) << log;
                jitters.push_back(std::fabs(probe.jitter));
                receiveJitters.push_back(std::fabs(probe.receiveJitter));
            } else {
                EXPECT_TRUE(std::isnan(probe.jitter)) << "the first success has nothing to be compared with";
            }
            times.push_back(probe.time);
            receives.push_back(probe.receive);
        }
        ASSERT_EQ(times.size(), 4u);
        const struct {
            const char* heading;
            const std::vector<double>& values;
        } lines[] = {
            {"Approximate trip times in milli-seconds (successful connections only):", times},
            {"Approximate download times in milli-seconds:", receives},
            {"Jitter:", jitters},
            {"HTTP response jitter:", receiveJitters},
        };
        for (const auto& line : lines) {
            SCOPED_TRACE(line.heading);
            const SummaryLine shown = Summary(log, line.heading);
            EXPECT_DOUBLE_EQ(shown.minimum, *std::min_element(line.values.begin(), line.values.end())) << log;
            EXPECT_DOUBLE_EQ(shown.maximum, *std::max_element(line.values.begin(), line.values.end())) << log;
            EXPECT_NEAR(shown.average, MeanOf(line.values, line.values.size()), 0.001) << log;
        }
    }
}

} // namespace
