// Lines per second through TraceLine (format, write to the file, echo to standard output, flush the file) against a
// bare fwrite plus fflush of the same line in the same run, and whole order-request blocks. The echo floods standard
// output, so the results go to standard error; run it as  trace_bench.exe [file] >NUL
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

double BareFileAndEcho(FILE* file) {
    const auto start = Clock::now();
    for (int i = 0; i < kLines; ++i) {
        std::fwrite(kLine, 1, sizeof kLine - 1, file);
        std::fwrite(kLine, 1, sizeof kLine - 1, stdout);
        std::fflush(file);
    }
    return kLines / Seconds(start);
}

double TracedLines() {
    const auto start = Clock::now();
    for (int i = 0; i < kLines; ++i) {
        TraceLine("\t%s [%d]\n", "VolumeTotalOriginal", 12345);
    }
    return kLines / Seconds(start);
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
    return blocks * kOrderBlockLines / Seconds(start);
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
    std::vector<double> bare, bareEcho, traced, blocks;
    for (int round = 0; round < kRounds; ++round) {
        bare.push_back(BareFile(TraceFile));
        bareEcho.push_back(BareFileAndEcho(TraceFile));
        traced.push_back(TracedLines());
        blocks.push_back(TracedOrderBlocks());
    }
    const double bareRate = Median(bare);
    std::fprintf(stderr, "lines per second, median of %d rounds of %d lines:\n", kRounds, kLines);
    std::fprintf(stderr, "  fwrite + fflush                  %10.0f\n", bareRate);
    std::fprintf(stderr, "  fwrite + echo fwrite + fflush    %10.0f  (%.2fx slower than bare)\n", Median(bareEcho),
                 bareRate / Median(bareEcho));
    std::fprintf(stderr, "  TraceLine                        %10.0f  (%.2fx slower than bare)\n", Median(traced),
                 bareRate / Median(traced));
    std::fprintf(stderr, "  ReqOrderInsert blocks            %10.0f  (%.2fx slower than bare)\n", Median(blocks),
                 bareRate / Median(blocks));
    std::fclose(TraceFile);
    TraceFile = nullptr;
    std::remove(path);
    return 0;
}
