#include "NearZero.h"

#include <gtest/gtest.h>

namespace {

// The band is open: its edges are not zero, values just inside them are.
TEST(NearZeroTest, OnlyValuesStrictlyInsideTheBandCountAsZero) {
    const struct {
        double value;
        bool zero;
    } cases[] = {
        {0.0, true},       {0.0000099, true},  {-0.0000099, true}, {0.00001, false},
        {-0.00001, false}, {0.0000101, false}, {-0.5, false},      {1500.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IsNearZero(c.value), c.zero);
    }
}

} // namespace
