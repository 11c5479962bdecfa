#include "ProbeOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(ProbeOptions, EachElementIsMatchedAndTheHostFollowsTheLastOneTaken) {
    struct Case {
        std::vector<const char*> argv;
        int last;
        std::function<bool(const ProbeSettings&)> holds;
    };
    const Case cases[] = {
        {{"xxxx", "127.0.0.1", "443"}, 0, [](const ProbeSettings& s) { return s.count == 1 && !s.continuous; }},
        // What a front's host or port can do when it is read as options.
        {{"xxxx", "-t", "443"}, 1, [](const ProbeSettings& s) { return s.continuous; }},
        {{"xxxx", "-n", "3"}, 2, [](const ProbeSettings& s) { return s.count == 3; }},
        {{"-n", "3", "host"}, 1, [](const ProbeSettings& s) { return s.count == 3; }},
        {{"-w", "0.25", "host"}, 1, [](const ProbeSettings& s) { return s.timeoutMs == 250; }},
        {{"-i", "0.5", "host"}, 1, [](const ProbeSettings& s) { return s.intervalSeconds == 0.5; }},
        {{"-p", "8080", "host"}, 1, [](const ProbeSettings& s) { return s.port == 8080; }},
        {{"--tee", "out.log", "host"},
         1,
         [](const ProbeSettings& s) { return s.logging && s.header && s.logFile == "out.log"; }},
        {{"--head", "-u", "host"},
         1,
         [](const ProbeSettings& s) { return s.http && s.method == PROBE_METHOD_HEAD && s.showPage; }},
        {{"-js", "5", "host"}, 1, [](const ProbeSettings& s) { return s.jitter && s.jitterSamples == 5; }},
        {{"-js", "host", "80"}, 0, [](const ProbeSettings& s) { return s.jitter && s.jitterSamples == 0; }},
        {{"-js", "0", "host"}, 1, [](const ProbeSettings& s) { return s.jitter && s.jitterSamples == 0; }},
        {{"--proxy-credentials", "u:p", "host"},
         1,
         [](const ProbeSettings& s) { return s.useCredentials && s.credentials == "u:p"; }},
        {{"-b", "3", "host"}, 1, [](const ProbeSettings& s) { return s.beepMode == 3; }},
        {{"-6", "-c", "host"}, 1, [](const ProbeSettings& s) { return s.family == 6 && s.stateChangesOnly; }},
        {{"--file", "-S", "10.0.0.1"},
         2,
         [](const ProbeSettings& s) { return s.hostsFile && s.useSource && s.source == "10.0.0.1"; }},
        // An option without its value: nothing is left for the host.
        {{"xxxx", "host", "-n"}, 3, [](const ProbeSettings& s) { return s.count == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.argv[0] << " " << c.argv[1] << " " << c.argv[2]);
        const ProbeArguments arguments = ReadProbeArguments(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_FALSE(arguments.help);
        EXPECT_EQ(arguments.last, c.last);
        EXPECT_TRUE(c.holds(arguments.settings));
    }
}

TEST(ProbeOptions, HelpEndsTheReadingWhereverItStands) {
    for (const char* help : {"/?", "?", "--help", "-help"}) {
        SCOPED_TRACE(help);
        const char* argv[] = {"xxxx", help, "80"};
        EXPECT_TRUE(ReadProbeArguments(3, argv).help) << help;
    }
    const char* notHelp[] = {"xxxx", "--HELP", "80"};
    EXPECT_FALSE(ReadProbeArguments(3, notHelp).help);
}

} // namespace
