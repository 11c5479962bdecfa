#include "OrderBook.h"

#include "CtpCodes.h"
#include "GbkText.h"

namespace frontsim {

bool OrderEntry::IsWorking() const {
    const char status = record.OrderStatus;
    return status == THOST_FTDC_OST_PartTradedQueueing || status == THOST_FTDC_OST_NoTradeQueueing ||
           status == THOST_FTDC_OST_Unknown;
}

std::string OrderBook::RefKey(int frontId, int sessionId, std::string_view orderRef) {
    // CTP compares references as numbers written right-aligned, so "1" and "000001" are one reference.
    while (orderRef.size() > 1 && (orderRef.front() == '0' || orderRef.front() == ' ')) {
        orderRef.remove_prefix(1);
    }
    return std::to_string(frontId) + ":" + std::to_string(sessionId) + ":" + std::string(orderRef);
}

std::size_t OrderBook::Add(OrderEntry entry) {
    entry.sequence = ++m_sequence;
    const std::size_t index = m_orders.size();
    m_byRef[RefKey(entry.record.FrontID, entry.record.SessionID, FieldText(entry.record.OrderRef))] = index;
    m_orders.push_back(std::move(entry));
    return index;
}

bool OrderBook::Restore(std::size_t index, OrderEntry entry) {
    if (index > m_orders.size()) {
        return false;
    }
    if (index == m_orders.size()) {
        Add(std::move(entry));
    } else {
        const bool hadSysId = !FieldText(m_orders[index].record.OrderSysID).empty();
        entry.sequence = m_orders[index].sequence;
        m_orders[index] = std::move(entry);
        if (hadSysId) {
            return true;
        }
    }
    if (!FieldText(m_orders[index].record.OrderSysID).empty()) {
        IndexSysId(index);
    }
    return true;
}

std::optional<std::size_t> OrderBook::FindByRef(int frontId, int sessionId, std::string_view orderRef) const {
    const auto found = m_byRef.find(RefKey(frontId, sessionId, orderRef));
    if (found == m_byRef.end()) {
        return std::nullopt;
    }
    return found->second;
}

void OrderBook::IndexSysId(std::size_t index) {
    m_bySysId.emplace(std::string(FieldText(m_orders[index].record.OrderSysID)), index);
}

std::optional<std::size_t> OrderBook::FindBySysId(std::string_view exchangeId, std::string_view orderSysId) const {
    const auto [first, last] = m_bySysId.equal_range(std::string(orderSysId));
    for (auto it = first; it != last; ++it) {
        if (exchangeId.empty() || FieldText(m_orders[it->second].record.ExchangeID) == exchangeId) {
            return it->second;
        }
    }
    return std::nullopt;
}

void OrderBook::Rest(std::size_t index) {
    const OrderEntry& order = m_orders[index];
    Resting& resting = m_resting[order.contract->instrumentId];
    if (order.isBuy) {
        resting.buys.emplace(std::make_pair(-order.limitTicks, order.sequence), index);
    } else {
        resting.sells.emplace(std::make_pair(order.limitTicks, order.sequence), index);
    }
}

void OrderBook::Unrest(std::size_t index) {
    const OrderEntry& order = m_orders[index];
    const auto found = m_resting.find(order.contract->instrumentId);
    if (found == m_resting.end()) {
        return;
    }
    if (order.isBuy) {
        found->second.buys.erase(std::make_pair(-order.limitTicks, order.sequence));
    } else {
        found->second.sells.erase(std::make_pair(order.limitTicks, order.sequence));
    }
    if (found->second.buys.empty() && found->second.sells.empty()) {
        m_resting.erase(found);
    }
}

int OrderBook::WorkingCount(const std::string& investorId) const {
    const auto found = m_working.find(investorId);
    return found == m_working.end() ? 0 : found->second;
}

void OrderBook::CountWorking(const std::string& investorId, int change) {
    m_working[investorId] += change;
}

void OrderBook::Clear() {
    m_orders.clear();
    m_byRef.clear();
    m_bySysId.clear();
    m_resting.clear();
    m_working.clear();
}

} // namespace frontsim
