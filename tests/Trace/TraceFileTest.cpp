#include "TraceCapture.h"
#include "TraceFile.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::string_literals;

// Standard output redirected to a file in text mode, as it is when the program's output goes to a file or a pipe.
class StdoutRedirect {
public:
    explicit StdoutRedirect(const std::string& path) : m_path(path) {
        std::fflush(stdout);
        m_saved = _dup(_fileno(stdout));
        const int target = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT, _S_IREAD | _S_IWRITE);
        _dup2(target, _fileno(stdout));
        _close(target);
    }
    ~StdoutRedirect() {
        Restore();
        std::remove(m_path.c_str());
    }

    std::string Restore() {
        if (m_saved >= 0) {
            std::fflush(stdout);
            _dup2(m_saved, _fileno(stdout));
            _close(m_saved);
            m_saved = -1;
        }
        return ReadFileBytes(m_path);
    }

private:
    std::string m_path;
    int m_saved = -1;
};

using TraceLineTest = TraceCapture;

TEST_F(TraceLineTest, StoresLineFeedsAsCrLfAndValuesAsTheirBytes) {
    TraceLine("<%s>\n", "ReqOrderInsert");
    TraceLine("\t%s [%c]\n", "Direction", 0);
    TraceLine("\t%s [%s]\n", "ErrorMsg", "\xB3\xC9\xB9\xA6]\n");
    EXPECT_EQ(Written(), "<ReqOrderInsert>\r\n\tDirection [\0]\r\n\tErrorMsg [\xB3\xC9\xB9\xA6]\r\n]\r\n"s);
}

TEST_F(TraceLineTest, EchoesTheSameBytesToStandardOutput) {
    StdoutRedirect echo(TempPath("stdout_"));
    TraceLine("<%s>\n", "Init");
    TraceLine("\t%s [%c]\n", "BizType", 0);
    TraceLine("\t%s [%.8lf]\n", "LimitPrice", 1.5);
    const std::string echoed = echo.Restore();
    EXPECT_EQ(echoed, "<Init>\r\n\tBizType [\0]\r\n\tLimitPrice [1.50000000]\r\n"s);
    EXPECT_EQ(echoed, Written());
}

TEST_F(TraceLineTest, WritesLinesLongerThanItsOwnBufferWhole) {
    const std::string content(5000, 'x');
    TraceLine("\t%s [%s]\n", "Content", content.c_str());
    EXPECT_EQ(Written(), "\tContent [" + content + "]\r\n");
}

TEST_F(TraceLineTest, ConcurrentWritersNeverMixWithinALine) {
    constexpr int kThreads = 8;
    constexpr int kLinesPerThread = 300;
    // One thread's lines are longer than TraceLine's buffer, so both ways through it run at once.
    const auto lineLength = [](int thread) { return thread == kThreads - 1 ? 1500 : 20 + 57 * thread; };
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t, lineLength] {
            const std::string text(lineLength(t), static_cast<char>('A' + t));
            for (int i = 0; i < kLinesPerThread; ++i) {
                TraceLine("%s\n", text.c_str());
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }

    const std::string written = Written();
    std::map<char, int> wholeLines;
    std::size_t start = 0;
    while (start < written.size()) {
        const std::size_t end = written.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "the file ends inside a line";
        const std::string line = written.substr(start, end - start);
        ASSERT_FALSE(line.empty());
        const int thread = line[0] - 'A';
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, kThreads);
        ASSERT_EQ(line, std::string(lineLength(thread), line[0])) << "mixed line at offset " << start;
        ++wholeLines[line[0]];
        start = end + 2;
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wholeLines[static_cast<char>('A' + t)], kLinesPerThread) << "thread " << t;
    }
}

TEST(TraceFileTest, OpensSyslogInTheCurrentDirectoryTruncatingTheLastRun) {
    const std::string folder = TempPath("trace_dir_");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string file = folder + "\\syslog.txt";
    if (FILE* old = std::fopen(file.c_str(), "wb")) {
        std::fputs("the previous run's lines\n", old);
        std::fclose(old);
    }
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));

    OpenTraceFile();
    SetCurrentDirectoryA(previous);
    ASSERT_NE(TraceFile, nullptr);
    TraceLine("<%s>\n", "Init");
    std::fclose(TraceFile);
    TraceFile = nullptr;

    EXPECT_EQ(ReadFileBytes(file), "<Init>\r\n");
    std::remove(file.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(TraceFileTest, WithoutAFileTheLineStillGoesToStandardOutput) {
    ASSERT_EQ(TraceFile, nullptr);
    StdoutRedirect echo(TempPath("stdout_"));
    TraceLine("<%s>\n", "Join");
    EXPECT_EQ(echo.Restore(), "<Join>\r\n");
}

} // namespace
