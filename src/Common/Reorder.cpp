#include "Reorder.h"

bool IsPermutation(const std::vector<size_t>& order, size_t count) {
    if (order.size() != count) {
        return false;
    }
    std::vector<bool> seen(count, false);
    for (const size_t i : order) {
        if (i >= count || seen[i]) {
            return false;
        }
        seen[i] = true;
    }
    return true;
}
