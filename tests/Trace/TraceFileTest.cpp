#include "TraceCapture.h"
#include "TraceEcho.h"
#include "TraceFile.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <future>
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
        // Earlier tests' lines still on their way go where they were meant to.
        WaitForTraceEcho();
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
            WaitForTraceEcho();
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

// Standard output redirected into a pipe with a small buffer that nobody reads until Read: a console or a reader that
// has stopped.
class StdoutPipe {
public:
    StdoutPipe() {
        WaitForTraceEcho();
        std::fflush(stdout);
        m_saved = _dup(_fileno(stdout));
        int ends[2];
        _pipe(ends, 4096, _O_BINARY);
        m_read = ends[0];
        _setmode(ends[1], _O_TEXT);
        _dup2(ends[1], _fileno(stdout));
        _close(ends[1]);
    }
    ~StdoutPipe() { Restore(); }
    StdoutPipe(const StdoutPipe&) = delete;
    StdoutPipe& operator=(const StdoutPipe&) = delete;

    // Reads the pipe until the echo has written every line; everything that came through it.
    std::string Read() {
        std::future<std::string> reader = std::async(std::launch::async, [this] {
            std::string bytes;
            char buffer[4096];
            int count;
            while ((count = _read(m_read, buffer, sizeof buffer)) > 0) {
                bytes.append(buffer, static_cast<std::size_t>(count));
            }
            return bytes;
        });
        EXPECT_TRUE(WaitForTraceEcho());
        Restore();
        std::string bytes = reader.get();
        _close(m_read);
        return bytes;
    }

private:
    void Restore() {
        if (m_saved >= 0) {
            std::fflush(stdout);
            _dup2(m_saved, _fileno(stdout));
            _close(m_saved);
            m_saved = -1;
        }
    }

    int m_saved = -1;
    int m_read = -1;
};

std::vector<std::string> SplitCrlf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

// Numbered lines of about a hundred bytes, so the order of what comes out can be checked.
void TraceNumberedLines(int from, int count) {
    const std::string padding(80, '.');
    for (int i = from; i < from + count; ++i) {
        TraceLine("\tLine [%d] %s\n", i, padding.c_str());
    }
}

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

TEST_F(TraceLineTest, AStalledStandardOutputHoldsUpNeitherTheCallerNorTheFile) {
    StdoutPipe echo;
    constexpr int kLines = 2000;
    // Two thousand lines are fifty times what the pipe takes before its reader reads.
    std::future<void> tracing = std::async(std::launch::async, [path = Path()] {
        for (int i = 0; i < kLines; ++i) {
            TraceNumberedLines(i, 1);
            // Every line is flushed to the file on its own, before TraceLine returns.
            if (i % 97 == 0) {
                EXPECT_EQ(SplitCrlf(ReadFileBytes(path)).size(), static_cast<std::size_t>(i + 1));
            }
        }
    });
    const bool returned = tracing.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // Reading unblocks a caller stuck on the pipe, so a failure ends the test rather than hanging it.
    const std::string echoed = echo.Read();
    EXPECT_TRUE(returned) << "TraceLine waited for the pipe's reader";
    tracing.get();
    EXPECT_EQ(echoed, Written()) << "the echo lost, added or reordered bytes";
}

TEST_F(TraceLineTest, WhenTheEchoFallsFarBehindWholeLinesAreLeftOutInTheirPlace) {
    StdoutPipe echo;
    // While nobody reads, the echo holds at most its queue of four megabytes and the batch of at most four that its
    // thread may have taken to the pipe before the pipe filled. A hundred thousand lines of about 95 bytes are nine
    // and a half megabytes: lines are left out however early or late that thread runs.
    constexpr int kLines = 100000;
    TraceNumberedLines(0, kLines);
    std::string echoed = echo.Read();
    const std::vector<std::string> file = SplitCrlf(Written());
    ASSERT_EQ(file.size(), static_cast<std::size_t>(kLines)) << "the file must keep every line";

    std::size_t next = 0;
    std::size_t gaps = 0;
    for (const std::string& line : SplitCrlf(echoed)) {
        SCOPED_TRACE(line);
        std::size_t leftOut = 0;
        if (std::sscanf(line.c_str(), "... %zu trace lines not echoed", &leftOut) == 1) {
            EXPECT_EQ(line + "\n", TraceEcho::GapLine(leftOut));
            next += leftOut;
            ++gaps;
            continue;
        }
        ASSERT_LT(next, file.size());
        ASSERT_EQ(line, file[next]) << "echo line out of order";
        ++next;
    }
    EXPECT_EQ(next, file.size()) << "every line is either echoed or counted in a gap";
    EXPECT_GE(gaps, 1u);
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
