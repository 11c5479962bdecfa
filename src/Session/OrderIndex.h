#pragma once

#include "CtpRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The slot of each of today's orders by the identity that an order return shares with its record: TraderID,
// OrderLocalID, BrokerID and Direction. An order return then finds its record without a pass over every order of the
// day, which at a busy day's thousands of orders would cost the callback thread more than the order's trace. It keeps
// a hash of the identity, not its texts: a hash it holds once names the only slot that can hold the order; a hash that
// two records share (one order twice in an answer, or two identities alike in their hash) is left to the caller, who
// looks through the rows.
class OrderIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    struct Found {
        std::size_t slot = npos;
        // More than one slot may hold the order: the caller looks for the first row that does.
        bool ambiguous = false;
    };

    void Clear();
    void Reserve(std::size_t count);
    // The order's record was put in the slot.
    void Add(const CThostFtdcOrderField& order, std::size_t slot);
    // The slot that may hold the order; the caller checks it with IsSameOrder.
    Found Find(const CThostFtdcOrderField& order) const;

    static bool IsSameOrder(const CThostFtdcOrderField& a, const CThostFtdcOrderField& b);

private:
    // An open table: a power of two of entries, at most half of them taken, each a hash and its slot; a hash is looked
    // for from its place on to the first free entry. A day's answer fills it with one allocation, not one per order.
    struct Entry {
        std::uint64_t hash = 0;
        std::uint32_t slot = kFree;
    };

    static std::uint64_t HashOf(const CThostFtdcOrderField& order);
    // The entry of the hash, or the free one where it would go.
    std::size_t PlaceOf(std::uint64_t hash) const;
    void Grow(std::size_t entries);

    static constexpr std::uint32_t kFree = static_cast<std::uint32_t>(-1);
    static constexpr std::uint32_t kAmbiguous = static_cast<std::uint32_t>(-2);
    // The slot of each hash, kAmbiguous for one that two records share.
    std::vector<Entry> m_entries;
    std::size_t m_taken = 0;
};
