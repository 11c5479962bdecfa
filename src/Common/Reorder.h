#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Whether order names each index below count exactly once.
bool IsPermutation(const std::vector<size_t>& order, size_t count);

// Puts the records in the order given by their indices. An order that does not name every record once leaves them
// as they were and answers false: a faulty sort never loses or doubles a record.
template <class Record> bool Reorder(std::vector<Record>& records, const std::vector<size_t>& order) {
    if (!IsPermutation(order, records.size())) {
        return false;
    }
    std::vector<Record> sorted;
    sorted.reserve(records.size());
    for (const size_t i : order) {
        sorted.push_back(std::move(records[i]));
    }
    records.swap(sorted);
    return true;
}
