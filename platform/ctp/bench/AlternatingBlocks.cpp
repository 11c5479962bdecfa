/*
 * Runs two measurements alternately, keeps both figures and their ratio per block, and prints them
 * with their medians. The three vectors grow together, so one index means the same block in each.
 */
#include "AlternatingBlocks.h"

#include <algorithm>
#include <cstdio>

BlockFigures MeasureInBlocks(int blocks, const std::function<double()>& subject,
                             const std::function<double()>& yardstick) {
    BlockFigures figures;
    for (int i = 0; i < blocks; ++i) {
        figures.subject.push_back(subject());
        figures.yardstick.push_back(yardstick());
        // A yardstick of 0 isn't caught here; callers have to look for failed blocks before they
        // use the ratios.
        figures.ratios.push_back(figures.subject.back() / figures.yardstick.back());
    }
    return figures;
}

// Takes its own copy because it sorts. With an even count it answers the upper of the two middle
// values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintBlocks(const char* title, const char* unit, const BlockFigures& figures, const char* goal) {
    std::printf("%s\n", title);
    for (std::size_t i = 0; i < figures.ratios.size(); ++i) {
        std::printf("  block %2zu: %9.1f %s against %9.1f %s, ratio %.2f\n", i + 1, figures.subject[i], unit,
                    figures.yardstick[i], unit, figures.ratios[i]);
    }
    const auto [lowest, highest] = std::minmax_element(figures.subject.begin(), figures.subject.end());
    std::printf("  median: %.1f %s (lowest %.1f, highest %.1f) against %.1f %s; median of the block ratios %.2f "
                "(%s)\n",
                Median(figures.subject), unit, *lowest, *highest, Median(figures.yardstick), unit,
                Median(figures.ratios), goal);
}
