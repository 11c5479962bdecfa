// Lines per second through TraceLine (format, write to the file, echo to standard output, flush the file), timed until
// the echo has written the last line too, and whole order-request blocks, against the yardstick of the same lines
// written plainly in the same run: one formatted write to the file, one to standard output (buffered, as for a file
// or a pipe: a write a line, not a system call a byte) and a flush of the file per line; and the file alone. The
// echo floods standard output, so the results go to standard error; run it as  trace_bench.exe [file] >NUL
//   (under Wine: scripts/wine-run build/bin/trace_bench.exe >/dev/null)

#include "TraceBlock.h"
#include "TraceFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLines = 20000;
constexpr int kRounds = 7;
constexpr int kOrderBlockLines = 35;

const char kLine[] = "\tVolumeTotalOriginal [12345]\n";

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double BareFile(FILE* file) {
    const auto start = Clock::now();
    for (int i = 0; i < kLines; ++i) {
        std::fwrite(kLine, 1, sizeof kLine - 1, file);
        std::fflush(file);
    }
    return kLines / Seconds(start);
}

double Yardstick(FILE* file) {
    const auto start = Clock::now();
    for (int i = 0; i < kLines; ++i) {
        std::fprintf(file, "\t%s [%d]\n", "VolumeTotalOriginal", 12345);
        std::fprintf(stdout, "\t%s [%d]\n", "VolumeTotalOriginal", 12345);
        std::fflush(file);
    }
    std::fflush(stdout);
    return kLines / Seconds(start);
}

// The lines are on their way until the echo has written them.
double ToTheEchosEnd(Clock::time_point start, int lines) {
    WaitForTraceEcho();
    return lines / Seconds(start);
}

double TracedLines() {
    const auto start = Clock::now();
    for (int i = 0; i < kLines; ++i) {
        TraceLine("\t%s [%d]\n", "VolumeTotalOriginal", 12345);
    }
    return ToTheEchosEnd(start, kLines);
}

double TracedOrderBlocks() {
    CThostFtdcInputOrderField order = {};
    std::strcpy(order.BrokerID, "9999");
    std::strcpy(order.InvestorID, "000001");
    std::strcpy(order.InstrumentID, "rb2410");
    order.Direction = '0';
    order.CombOffsetFlag[0] = '0';
    order.LimitPrice = 3512.0;
    order.VolumeTotalOriginal = 1;
    const int blocks = kLines / kOrderBlockLines;
    const auto start = Clock::now();
    for (int i = 0; i < blocks; ++i) {
        TraceRequestBlock("ReqOrderInsert", &order, i);
    }
    return ToTheEchosEnd(start, blocks * kOrderBlockLines);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "trace_bench.txt";
    OpenTraceFile(path);
    if (!TraceFile) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return 1;
    }
    // Standard output buffered as it is for a file or a pipe; the runtime leaves a character device (NUL, a console)
    // unbuffered, a system call a byte. The echo writes to the handle itself and is not changed by this.
    std::setvbuf(stdout, nullptr, _IOFBF, 4096);
    std::vector<double> bare, yardstick, traced, blocks;
    for (int round = 0; round < kRounds; ++round) {
        bare.push_back(BareFile(TraceFile));
        yardstick.push_back(Yardstick(TraceFile));
        traced.push_back(TracedLines());
        blocks.push_back(TracedOrderBlocks());
    }
    const double rate = Median(yardstick);
    std::fprintf(stderr, "lines per second, median of %d rounds of %d lines:\n", kRounds, kLines);
    std::fprintf(stderr, "  fprintf file + fprintf stdout + fflush file  %10.0f  (the yardstick)\n", rate);
    std::fprintf(stderr, "  fwrite file + fflush file                    %10.0f  (%.2fx the yardstick's time)\n",
                 Median(bare), rate / Median(bare));
    std::fprintf(stderr, "  TraceLine, to the echo's end                 %10.0f  (%.2fx the yardstick's time)\n",
                 Median(traced), rate / Median(traced));
    std::fprintf(stderr, "  ReqOrderInsert blocks, to the echo's end     %10.0f  (%.2fx the yardstick's time)\n",
                 Median(blocks), rate / Median(blocks));
    std::fclose(TraceFile);
    TraceFile = nullptr;
    std::remove(path);
    return 0;
}
