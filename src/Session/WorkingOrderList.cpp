/*
 * Looks up working orders by a rising number that Append gives each entry: m_slots and m_numbers
 * run in parallel, and m_numberOf leads from a key hash to the number. The map holds numbers
 * rather than positions because Erase shifts positions but leaves numbers alone. A position from
 * Find is good only until the next Erase or Clear.
 */
#include "WorkingOrderList.h"

#include <algorithm>
#include <cstring>

void WorkingOrderList::Clear() {
    // m_lastNumber keeps counting: the numbers need only rise, not start at one.
    m_slots = {};
    m_numbers = {};
    m_numberOf = {};
}

void WorkingOrderList::Append(const CThostFtdcOrderField& order, std::size_t slot) {
    m_slots.push_back(static_cast<std::uint32_t>(slot));
    m_numbers.push_back(++m_lastNumber);
    const auto [entry, added] = m_numberOf.emplace(HashOf(order), m_lastNumber);
    if (!added) {
        entry->second = kAmbiguous;
    }
}

std::size_t WorkingOrderList::Find(const Today& today, const CThostFtdcOrderField& order) const {
    const auto known = m_numberOf.find(HashOf(order));
    if (known == m_numberOf.end()) {
        return npos;
    }
    if (known->second != kAmbiguous) {
        // With numbers 1, 2, 3 and 2 erased, number 3 is found at position 1.
        const auto at = std::lower_bound(m_numbers.begin(), m_numbers.end(), known->second);
        const auto index = static_cast<std::size_t>(at - m_numbers.begin());
        // A different order can have the same hash, so the key itself decides.
        if (at != m_numbers.end() && *at == known->second && IsSameOrder(today.AtSlot(m_slots[index]), order)) {
            return index;
        }
    }
    const View view = Of(today);
    const auto found = std::find_if(view.begin(), view.end(),
                                    [&order](const CThostFtdcOrderField& o) { return IsSameOrder(o, order); });
    return found == view.end() ? npos : static_cast<std::size_t>(found - view.begin());
}

void WorkingOrderList::Erase(const CThostFtdcOrderField& order, std::size_t at) {
    const auto known = m_numberOf.find(HashOf(order));
    // A hash marked kAmbiguous stays in the map, as another entry may still share it.
    if (known != m_numberOf.end() && known->second == m_numbers[at]) {
        m_numberOf.erase(known);
    }
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(at));
    m_numbers.erase(m_numbers.begin() + static_cast<std::ptrdiff_t>(at));
}

bool WorkingOrderList::IsSameOrder(const CThostFtdcOrderField& a, const CThostFtdcOrderField& b) {
    // The bound covers an OrderRef that fills its array without a terminator.
    return a.FrontID == b.FrontID && a.SessionID == b.SessionID &&
           std::strncmp(a.OrderRef, b.OrderRef, sizeof a.OrderRef) == 0;
}

std::uint64_t WorkingOrderList::HashOf(const CThostFtdcOrderField& order) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 0x100000001b3ull; };
    mix(static_cast<std::uint32_t>(order.FrontID));
    mix(static_cast<std::uint32_t>(order.SessionID));
    for (std::size_t i = 0; i < sizeof order.OrderRef && order.OrderRef[i] != '\0'; ++i) {
        mix(static_cast<unsigned char>(order.OrderRef[i]));
    }
    return hash;
}
