#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// Timing of the trading window's benchmarks: blocks of passes of the subject, then of its yardstick, alternating in
// one run, so that a change of the machine's load falls on both; each block gives the ratio of its medians.
struct BenchFigures {
    std::vector<double> subjectMs;
    std::vector<double> yardstickMs;
    std::vector<double> ratios;
};

inline double BenchMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double BenchPercentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

inline double BenchTimeMs(const std::function<void()>& pass) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// prepare runs untimed before each pass of the subject: what another thread or the front changes in between.
inline BenchFigures CompareInBlocks(int blocks, int passesPerBlock, const std::function<void()>& prepare,
                                    const std::function<void()>& subject, const std::function<void()>& yardstick) {
    prepare();
    subject();
    yardstick();
    BenchFigures figures;
    for (int block = 0; block < blocks; ++block) {
        std::vector<double> subjectBlock;
        std::vector<double> yardstickBlock;
        for (int i = 0; i < passesPerBlock; ++i) {
            prepare();
            subjectBlock.push_back(BenchTimeMs(subject));
        }
        for (int i = 0; i < passesPerBlock; ++i) {
            yardstickBlock.push_back(BenchTimeMs(yardstick));
        }
        figures.ratios.push_back(BenchMedian(subjectBlock) / std::max(BenchMedian(yardstickBlock), 1e-6));
        figures.subjectMs.insert(figures.subjectMs.end(), subjectBlock.begin(), subjectBlock.end());
        figures.yardstickMs.insert(figures.yardstickMs.end(), yardstickBlock.begin(), yardstickBlock.end());
    }
    return figures;
}

// The goal holds for the median and the 99th percentile.
inline void PrintBenchFigures(const char* name, const char* yardstickName, const BenchFigures& figures, double goalMs) {
    const double median = BenchMedian(figures.subjectMs);
    const double p99 = BenchPercentile(figures.subjectMs, 0.99);
    const double maxMs = *std::max_element(figures.subjectMs.begin(), figures.subjectMs.end());
    std::fprintf(stderr, "%-40s median %7.3f ms, 99th percentile %7.3f ms, max %7.3f ms (goal %.0f ms: %s)\n", name,
                 median, p99, maxMs, goalMs, median <= goalMs && p99 <= goalMs ? "met" : "missed");
    std::fprintf(stderr, "  %-38s median %7.3f ms, max %7.3f ms\n", yardstickName, BenchMedian(figures.yardstickMs),
                 *std::max_element(figures.yardstickMs.begin(), figures.yardstickMs.end()));
    std::fprintf(stderr, "  %-38s %.1f (median of %zu blocks)\n", "ratio to it", BenchMedian(figures.ratios),
                 figures.ratios.size());
}
