#pragma once

#include "CtpRecords.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// Where each record of the day's order list stands, by the identity that an order return shares with its record:
// TraderID, OrderLocalID, BrokerID and Direction. An order return then finds its record without a pass over every
// order of the day, which at a busy day's thousands of orders would cost the callback thread more than the order's
// trace. With two records of one identity it names the first as they were answered.
class OrderIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void Rebuild(const std::vector<CThostFtdcOrderField>& orders);
    void Clear() { m_positions.clear(); }
    std::size_t Find(const CThostFtdcOrderField& order) const;
    // The record now at position; an identity already known keeps its earlier record.
    void Add(const CThostFtdcOrderField& order, std::size_t position);
    // The records were put in this order of their old positions. Cheaper than a rebuild on the UI thread's sort, as
    // no identity is made again; each identity keeps the record it named.
    void FollowReorder(const std::vector<std::size_t>& order);

private:
    static std::string Identity(const CThostFtdcOrderField& order);

    std::unordered_map<std::string, std::size_t> m_positions;
};
