#include "Reorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace {

// Every order of six records, so every mix of cycles and records left in place: each record lands where the order
// says, none lost or doubled. Texts longer than a short string's inner buffer make a lost move show.
TEST(ReorderTest, EveryOrderOfSixRecordsPutsEachRecordWhereItSays) {
    std::vector<std::string> names;
    for (char c = 'a'; c < 'g'; ++c) {
        names.push_back(std::string(24, c));
    }
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    int orders = 0;
    do {
        std::vector<std::string> records = names;
        ASSERT_TRUE(Reorder(records, order));
        for (size_t i = 0; i < order.size(); ++i) {
            ASSERT_EQ(records[i], names[order[i]]) << "order number " << orders << ", position " << i;
        }
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
}

} // namespace
