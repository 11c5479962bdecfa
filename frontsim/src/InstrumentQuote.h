#pragma once

#include "Contract.h"

#include <array>
#include <cmath>

namespace frontsim {

// One price level of the simulated book; a level with no volume is missing.
struct BookLevel {
    long long ticks = 0;
    int volume = 0;
};

// The market of one instrument: prices are kept in whole ticks, so that every price lies on the tick grid.
struct InstrumentQuote {
    static constexpr int kLevels = 5;

    const Contract* contract = nullptr;
    double preSettlement = 0;
    double preClose = 0;
    double preOpenInterest = 0;
    long long upperTicks = 0;
    long long lowerTicks = 0;
    long long lastTicks = 0;
    long long openTicks = 0;
    long long highTicks = 0;
    long long lowTicks = 0;
    int volume = 0;
    double turnover = 0;
    double openInterest = 0;
    std::array<BookLevel, kLevels> bids{};
    std::array<BookLevel, kLevels> asks{};

    // A price of whole ticks, rounded to the product's decimals.
    double Price(long long ticks) const {
        const double scale = std::pow(10.0, contract->decimals);
        return std::round(static_cast<double>(ticks) * contract->priceTick * scale) / scale;
    }
    double Last() const { return Price(lastTicks); }
    double Upper() const { return Price(upperTicks); }
    double Lower() const { return Price(lowerTicks); }
};

} // namespace frontsim
