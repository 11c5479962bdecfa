#pragma once

#include <cfloat>
#include <cmath>

// CTP sends DBL_MAX for a price that has no value (an empty side of the book, no trade yet); prices of the futures
// and options traded here are above 0, so 0 and below count as no price as well.
inline bool IsValidPrice(double price) {
    return std::isfinite(price) && price > 0.0 && price < DBL_MAX;
}
