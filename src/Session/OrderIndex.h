#pragma once

#include "CtpRecords.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// Where each record of the day's order list stands, by the identity that an order return shares with its record:
// TraderID, OrderLocalID, BrokerID and Direction. An order return then finds its record without a pass over every
// order of the day, which at a busy day's thousands of orders would cost the callback thread more than the order's
// trace. With two records of one identity it names the one nearer the front of the list as it stands now.
class OrderIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    OrderIndex() = default;
    // A copy's records would note the entries of the original's map.
    OrderIndex(const OrderIndex&) = delete;
    OrderIndex& operator=(const OrderIndex&) = delete;

    void Rebuild(const std::vector<CThostFtdcOrderField>& orders);
    void Clear();
    std::size_t Find(const CThostFtdcOrderField& order) const;
    // The record added at the end of the list; an identity already known keeps its earlier record.
    void Add(const CThostFtdcOrderField& order);
    // The records were put in this order of their old positions. Cheaper than a rebuild on the UI thread's sort, as
    // no identity is made again; each identity names its record nearest the front from now on.
    void FollowReorder(const std::vector<std::size_t>& order);

private:
    using Positions = std::unordered_map<std::string, std::size_t>;

    static std::string Identity(const CThostFtdcOrderField& order);

    Positions m_positions;
    // The entry of each record's identity, by the record's position. The map's entries stay where they are while
    // it grows, and only Clear removes them.
    std::vector<Positions::value_type*> m_entryOf;
};
