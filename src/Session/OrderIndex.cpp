#include "OrderIndex.h"

#include <cstring>

namespace {

// FNV-1a over the texts up to their first zero byte, each followed by a zero byte, so that one field's end never runs
// into the next.
template <std::size_t N> void HashText(std::uint64_t& hash, const char (&field)[N]) {
    for (std::size_t i = 0; i < N && field[i] != '\0'; ++i) {
        hash = (hash ^ static_cast<unsigned char>(field[i])) * 0x100000001b3ull;
    }
    hash *= 0x100000001b3ull;
}

template <std::size_t N> bool SameText(const char (&a)[N], const char (&b)[N]) {
    return std::strncmp(a, b, N) == 0;
}

} // namespace

void OrderIndex::Clear() {
    m_slots = {};
}

void OrderIndex::Reserve(std::size_t count) {
    m_slots.reserve(count);
}

void OrderIndex::Add(const CThostFtdcOrderField& order, std::size_t slot) {
    const auto [entry, added] = m_slots.emplace(HashOf(order), static_cast<std::uint32_t>(slot));
    if (!added) {
        entry->second = kAmbiguous;
    }
}

OrderIndex::Found OrderIndex::Find(const CThostFtdcOrderField& order) const {
    const auto found = m_slots.find(HashOf(order));
    if (found == m_slots.end()) {
        return {};
    }
    if (found->second == kAmbiguous) {
        return {npos, true};
    }
    return {found->second, false};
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
