#include "TeeStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string ReadFile(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class TeeStreamTest : public testing::Test {
protected:
    void TearDown() override {
        for (const std::string& name : m_files) {
            std::remove(name.c_str());
        }
    }
    std::string File(const char* name) {
        m_files.push_back(std::string("teestream_") + name + ".log");
        std::remove(m_files.back().c_str());
        return m_files.back();
    }

    std::vector<std::string> m_files;
};

TEST_F(TeeStreamTest, LogsWhatItPrintsOnlyWhileEnabled) {
    const std::string name = File("enabled");
    TeeStream stream;
    stream.Open(name);
    stream.Print("one\n");
    stream.SetEnabled(false);
    stream.Printf("%s\n", "two");
    stream.PrintLine(ProbeLine().Add("three\n"), PROBE_COLOURS_NONE);
    stream.SetEnabled(true);
    stream.Printf("%d\n", 4);
    stream.Close();
    EXPECT_EQ(ReadFile(name), "one\n4\n");
}

TEST_F(TeeStreamTest, ConsoleOnlyPartsAndColoursStayOutOfTheLog) {
    const std::string name = File("parts");
    TeeStream stream;
    stream.Open(name);
    ProbeLine line;
    line.Add("Requesting x").AddConsoleOnly(" \a*\a*").Addf(" - time=%0.3fms\n", 1.5).red = true;
    stream.PrintLine(line, PROBE_COLOURS_ANSI);
    stream.Close();
    EXPECT_EQ(ReadFile(name), "Requesting x - time=1.500ms\n");
}

TEST_F(TeeStreamTest, OpeningAnotherFileClosesTheFirstAndAppendKeepsWhatWasThere) {
    const std::string first = File("first");
    const std::string second = File("second");
    TeeStream stream;
    stream.Open(first);
    stream.Print("a\n");
    stream.Open(second);
    stream.Print("b\n");
    // The first one is closed: it can go while the stream still holds the second.
    EXPECT_EQ(std::remove(first.c_str()), 0);
    stream.Close();
    TeeStream again;
    again.OpenAppend(second);
    again.Print("c\n");
    again.Open(second);
    again.Print("d\n");
    again.Close();
    EXPECT_EQ(ReadFile(second), "d\n");
    TeeStream appending;
    appending.OpenAppend(second);
    appending.Printf("%s", "e\n");
    appending.Close();
    EXPECT_EQ(ReadFile(second), "d\ne\n");
}

TEST_F(TeeStreamTest, LinesOfSeveralThreadsNeverMix) {
    const std::string name = File("threads");
    constexpr int kThreads = 6;
    constexpr int kLines = 150;
    std::vector<TeeStream> streams(kThreads);
    for (TeeStream& stream : streams) {
        stream.OpenAppend(name);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&streams, t] {
            for (int i = 0; i < kLines; ++i) {
                ProbeLine line;
                line.Addf("thread %d ", t).Add("probe ").Addf("%d", i).AddConsoleOnly("*").Add(" end\n");
                streams[static_cast<size_t>(t)].PrintLine(line, PROBE_COLOURS_NONE);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (TeeStream& stream : streams) {
        stream.Close();
    }
    std::istringstream lines(ReadFile(name));
    const std::regex whole("thread [0-9] probe [0-9]+ end");
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

} // namespace
