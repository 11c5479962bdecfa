#include "OrderIndex.h"

#include "CtpFieldText.h"

void OrderIndex::Rebuild(const std::vector<CThostFtdcOrderField>& orders) {
    m_positions.clear();
    for (std::size_t i = 0; i < orders.size(); ++i) {
        Add(orders[i], i);
    }
}

std::size_t OrderIndex::Find(const CThostFtdcOrderField& order) const {
    const auto found = m_positions.find(Identity(order));
    return found == m_positions.end() ? npos : found->second;
}

void OrderIndex::Add(const CThostFtdcOrderField& order, std::size_t position) {
    m_positions.emplace(Identity(order), position);
}

void OrderIndex::FollowReorder(const std::vector<std::size_t>& order) {
    std::vector<std::size_t> newPosition(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        newPosition[order[i]] = i;
    }
    for (auto& entry : m_positions) {
        entry.second = newPosition[entry.second];
    }
}

// The texts end at their first zero byte, as the field comparison does; the zero bytes between them keep one
// field's end from running into the next.
std::string OrderIndex::Identity(const CThostFtdcOrderField& order) {
    std::string identity = FieldText(order.TraderID);
    identity += '\0';
    identity += FieldText(order.OrderLocalID);
    identity += '\0';
    identity += FieldText(order.BrokerID);
    identity += '\0';
    identity += order.Direction;
    return identity;
}
