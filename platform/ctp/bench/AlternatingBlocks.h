#pragma once

#include <functional>
#include <vector>

// Subject and yardstick of a benchmark measured in turns, block after block in the same run, so that a machine whose
// speed drifts during the run weighs on both alike; the figure to trust is the median of the per-block ratios.
struct BlockFigures {
    std::vector<double> subject;
    std::vector<double> yardstick;
    // subject / yardstick of each block.
    std::vector<double> ratios;
};

// Each call measures one block and answers its figure.
BlockFigures MeasureInBlocks(int blocks, const std::function<double()>& subject,
                             const std::function<double()>& yardstick);

double Median(std::vector<double> values);

// One line per block, then the medians; unit names both figures, goal is printed as it is.
void PrintBlocks(const char* title, const char* unit, const BlockFigures& figures, const char* goal);
