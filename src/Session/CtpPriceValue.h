#pragma once

#include <cfloat>
#include <cmath>

// CTP writes DBL_MAX where it has no price (an empty side of the book, no trade yet today), and the manager's
// getters answer 0 where no quote is stored; the futures and options traded here never trade at 0 or below. So a
// price is a price only when it is finite, above 0 and below DBL_MAX.
inline bool IsValidPrice(double price) {
    return std::isfinite(price) && price > 0.0 && price < DBL_MAX;
}
