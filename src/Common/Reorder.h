#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Whether order names each index below count exactly once.
bool IsPermutation(const std::vector<size_t>& order, size_t count);

// Puts the records in the order given by their indices. An order that does not name every record once leaves them
// as they were and answers false: a faulty sort never loses or doubles a record. The records move in place, cycle by
// cycle: a busy day's orders are large, and a second list of them would cost more than the sort.
template <class Record> bool Reorder(std::vector<Record>& records, const std::vector<size_t>& order) {
    if (!IsPermutation(order, records.size())) {
        return false;
    }
    std::vector<bool> placed(order.size(), false);
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == start) {
            continue;
        }
        Record held = std::move(records[start]);
        size_t at = start;
        for (size_t from = order[at]; from != start; from = order[at]) {
            records[at] = std::move(records[from]);
            placed[at] = true;
            at = from;
        }
        records[at] = std::move(held);
        placed[at] = true;
    }
    return true;
}
