#pragma once

#include "Contract.h"
#include "CtpRecords.h"
#include "PositionLeg.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace frontsim {

// One order of the day: the record the front returns, and what the front keeps beside it.
struct OrderEntry {
    CThostFtdcOrderField record = {};
    const Contract* contract = nullptr;
    std::string investorId;
    bool isBuy = true;
    bool isOpen = true;
    bool legIsLong = true; // the holding the order opens or closes
    char hedgeFlag = '1';
    CloseBucket bucket = CloseBucket::Any;
    long long limitTicks = 0;
    bool immediate = false; // the rest is cancelled once the order has met the book
    double marginPerLot = 0;
    double cashPerLot = 0;
    double commissionPerLot = 0;
    std::uint64_t sequence = 0;

    bool IsWorking() const;
};

// The day's orders with the indexes the front looks them up by, and the resting orders of every instrument in
// price and time priority.
class OrderBook {
public:
    struct Resting {
        std::map<std::pair<long long, std::uint64_t>, std::size_t> buys;  // (-price ticks, sequence): best first
        std::map<std::pair<long long, std::uint64_t>, std::size_t> sells; // (price ticks, sequence)
    };

    std::size_t Add(OrderEntry entry);
    // From the state file or the journal: the order at index (the next one, or one seen before) in its latest state;
    // false for an index beyond the next.
    bool Restore(std::size_t index, OrderEntry entry);
    OrderEntry& At(std::size_t index) { return m_orders[index]; }
    const std::deque<OrderEntry>& All() const { return m_orders; }

    std::optional<std::size_t> FindByRef(int frontId, int sessionId, std::string_view orderRef) const;
    // An empty exchange id matches any exchange.
    std::optional<std::size_t> FindBySysId(std::string_view exchangeId, std::string_view orderSysId) const;
    // Indexes the OrderSysID the exchange gave the order.
    void IndexSysId(std::size_t index);

    void Rest(std::size_t index);
    void Unrest(std::size_t index);
    std::map<std::string, Resting>& RestingOrders() { return m_resting; }

    // Working orders of an investor, to know when the frozen amounts must be back at zero.
    int WorkingCount(const std::string& investorId) const;
    void CountWorking(const std::string& investorId, int change);

    void Clear();

private:
    static std::string RefKey(int frontId, int sessionId, std::string_view orderRef);

    std::deque<OrderEntry> m_orders;
    std::unordered_map<std::string, std::size_t> m_byRef;
    std::unordered_multimap<std::string, std::size_t> m_bySysId; // by OrderSysID alone
    std::map<std::string, Resting> m_resting;
    std::unordered_map<std::string, int> m_working;
    std::uint64_t m_sequence = 0;
};

} // namespace frontsim
