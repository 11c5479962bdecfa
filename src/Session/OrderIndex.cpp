/*
 * Finds an order's slot by a 64-bit hash of its identity, in an open table probed entry by entry.
 * Add and Find both go through PlaceOf, which gives the entry of the hash or the free one where it
 * belongs. Since the table keeps hashes and no texts, a hit is a candidate that IsSameOrder has to
 * confirm.
 */
#include "OrderIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// FNV-1a over the texts up to their first zero byte, each followed by a zero byte, so that one field's end never runs
// into the next.
template <std::size_t N> void HashText(std::uint64_t& hash, const char (&field)[N]) {
    for (std::size_t i = 0; i < N && field[i] != '\0'; ++i) {
        hash = (hash ^ static_cast<unsigned char>(field[i])) * 0x100000001b3ull;
    }
    // XOR with a zero byte changes nothing, so the multiplication alone stands for that byte.
    hash *= 0x100000001b3ull;
}

template <std::size_t N> bool SameText(const char (&a)[N], const char (&b)[N]) {
    return std::strncmp(a, b, N) == 0;
}

} // namespace

void OrderIndex::Clear() {
    m_entries = {};
    m_taken = 0;
}

void OrderIndex::Reserve(std::size_t count) {
    if (count * 2 > m_entries.size()) {
        // bit_ceil keeps the size a power of two, which the mask in PlaceOf needs: 100 orders ask
        // for 200 entries and get 256.
        Grow(std::bit_ceil(count * 2));
    }
}

void OrderIndex::Add(const CThostFtdcOrderField& order, std::size_t slot) {
    // Growing before the search leaves free entries to end every probe: with 8 of 16 taken, the
    // next Add makes it 32.
    if ((m_taken + 1) * 2 > m_entries.size()) {
        Grow(std::max<std::size_t>(16, m_entries.size() * 2));
    }
    const std::uint64_t hash = HashOf(order);
    Entry& entry = m_entries[PlaceOf(hash)];
    if (entry.slot == kFree) {
        entry = {hash, static_cast<std::uint32_t>(slot)};
        ++m_taken;
    } else {
        // The hash stays in the entry, so a third record with it lands here too; m_taken counts
        // hashes, not records.
        entry.slot = kAmbiguous;
    }
}

OrderIndex::Found OrderIndex::Find(const CThostFtdcOrderField& order) const {
    if (m_entries.empty()) {
        return {};
    }
    const std::uint32_t slot = m_entries[PlaceOf(HashOf(order))].slot;
    if (slot == kFree) {
        return {};
    }
    if (slot == kAmbiguous) {
        return {npos, true};
    }
    return {slot, false};
}

std::size_t OrderIndex::PlaceOf(std::uint64_t hash) const {
    const std::size_t mask = m_entries.size() - 1;
    // The upper half is folded in because the mask keeps low bits only.
    std::size_t at = static_cast<std::size_t>(hash ^ hash >> 32) & mask;
    while (m_entries[at].slot != kFree && m_entries[at].hash != hash) {
        at = (at + 1) & mask;
    }
    return at;
}

void OrderIndex::Grow(std::size_t entries) {
    std::vector<Entry> old = std::exchange(m_entries, std::vector<Entry>(entries));
    for (const Entry& entry : old) {
        if (entry.slot != kFree) {
            // An entry's place depends on the table size, so each is probed for anew; m_taken
            // stays as it was.
            m_entries[PlaceOf(entry.hash)] = entry;
        }
    }
}

bool OrderIndex::IsSameOrder(const CThostFtdcOrderField& a, const CThostFtdcOrderField& b) {
    return SameText(a.TraderID, b.TraderID) && SameText(a.OrderLocalID, b.OrderLocalID) &&
           SameText(a.BrokerID, b.BrokerID) && a.Direction == b.Direction;
}

std::uint64_t OrderIndex::HashOf(const CThostFtdcOrderField& order) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    HashText(hash, order.TraderID);
    HashText(hash, order.OrderLocalID);
    HashText(hash, order.BrokerID);
    return (hash ^ static_cast<unsigned char>(order.Direction)) * 0x100000001b3ull;
}
