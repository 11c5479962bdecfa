#pragma once

// Money values, prices and ratios within this distance of zero count as zero, and a divisor within it gives 0
// instead of a quotient.
inline constexpr double kNearZero = 0.00001;

// Strictly between -kNearZero and kNearZero.
inline bool IsNearZero(double value) {
    return value > -kNearZero && value < kNearZero;
}
