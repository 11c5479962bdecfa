#pragma once

#include <string>

// An amount with a fixed number of decimals in the number punctuation of the user's locale (decimal point,
// thousands separator and digit grouping as Windows reports them), e.g. "1,234,567.89" on a Chinese system.
// A negative amount that rounds to zero keeps its minus sign, as the fixed conversion prints it. Never throws.
std::string FormatFixed(double value, int decimals);
