#include "ProductClass.h"

#include <gtest/gtest.h>

namespace {

// Options on futures and on the spot are options; futures, combinations, spot, exercise and the rest are not.
TEST(ProductClassTest, OptionsAreTheClassesOfOptionsOnFuturesAndOnTheSpot) {
    const struct {
        char productClass;
        bool option;
    } cases[] = {
        {'1', false}, {'2', true},  {'3', false}, {'4', false},  {'5', false},
        {'6', true},  {'7', false}, {'8', false}, {'\0', false}, {'O', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << static_cast<int>(c.productClass));
        EXPECT_EQ(IsOptionProductClass(c.productClass), c.option);
    }
}

} // namespace
