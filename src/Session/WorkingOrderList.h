#pragma once

#include "TodayRecords.h"

#include "CtpRecords.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Today's orders that still work, as slots of today's orders in the order they became known, found by the key that
// names an order for the whole trading day from its first return on: FrontID, SessionID and OrderRef (OrderRef alone
// repeats across sessions). A return finds its entry through a hash of that key, not by a pass over the list; a hash
// that two entries share sends the search through the list.
class WorkingOrderList {
public:
    using Today = TodayRecords<CThostFtdcOrderField>;
    using View = SlotView<Today>;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    View Of(const Today& today) const { return {today, m_slots}; }
    std::size_t size() const { return m_slots.size(); }

    void Clear();
    // The order in the slot works from now on; it goes last.
    void Append(const CThostFtdcOrderField& order, std::size_t slot);
    // Where the list holds the order of the key, npos when it does not.
    std::size_t Find(const Today& today, const CThostFtdcOrderField& order) const;
    // The order's latest record is now in another slot.
    void MoveTo(std::size_t at, std::size_t slot) { m_slots[at] = static_cast<std::uint32_t>(slot); }
    // The order of the key at that place works no longer.
    void Erase(const CThostFtdcOrderField& order, std::size_t at);

    static bool IsSameOrder(const CThostFtdcOrderField& a, const CThostFtdcOrderField& b);

private:
    static std::uint64_t HashOf(const CThostFtdcOrderField& order);

    static constexpr std::uint64_t kAmbiguous = static_cast<std::uint64_t>(-1);
    std::vector<std::uint32_t> m_slots;
    // The number each entry was given when it came, rising along the list, so that an entry is found by a search.
    std::vector<std::uint64_t> m_numbers;
    std::uint64_t m_lastNumber = 0;
    // The entry's number by the hash of its key; kAmbiguous for a hash of two entries.
    std::unordered_map<std::uint64_t, std::uint64_t> m_numberOf;
};
