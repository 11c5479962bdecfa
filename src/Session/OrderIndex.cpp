#include "OrderIndex.h"

#include "CtpFieldText.h"

void OrderIndex::Rebuild(const std::vector<CThostFtdcOrderField>& orders) {
    Clear();
    m_entryOf.reserve(orders.size());
    for (const CThostFtdcOrderField& order : orders) {
        Add(order);
    }
}

void OrderIndex::Clear() {
    m_positions.clear();
    m_entryOf.clear();
}

std::size_t OrderIndex::Find(const CThostFtdcOrderField& order) const {
    const auto found = m_positions.find(Identity(order));
    return found == m_positions.end() ? npos : found->second;
}

void OrderIndex::Add(const CThostFtdcOrderField& order) {
    m_entryOf.push_back(&*m_positions.emplace(Identity(order), m_entryOf.size()).first);
}

void OrderIndex::FollowReorder(const std::vector<std::size_t>& order) {
    std::vector<Positions::value_type*> moved(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        moved[i] = m_entryOf[order[i]];
    }
    m_entryOf.swap(moved);
    for (Positions::value_type* entry : m_entryOf) {
        entry->second = npos;
    }
    for (std::size_t i = 0; i < m_entryOf.size(); ++i) {
        if (m_entryOf[i]->second == npos) {
            m_entryOf[i]->second = i;
        }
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
