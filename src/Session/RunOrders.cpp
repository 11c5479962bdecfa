/*
 * Keeps two lookups under one lock: the front and session pairs that were added, and refusals
 * keyed by order reference and instrument. Both grow as the run goes on; nothing is removed.
 */
#include "RunOrders.h"

#include <mutex>

void RunOrders::AddSession(int frontId, int sessionId) {
    const std::lock_guard lock(m_lock);
    m_sessions.insert({frontId, sessionId});
}

bool RunOrders::IsOwnSession(int frontId, int sessionId) const {
    const std::lock_guard lock(m_lock);
    return m_sessions.count({frontId, sessionId}) > 0;
}

void RunOrders::AddRefusal(const std::string& orderRef, const std::string& instrumentId, const Refusal& refusal) {
    const std::lock_guard lock(m_lock);
    // A later refusal under the same key replaces the earlier one.
    m_refusals[{orderRef, instrumentId}] = refusal;
}

bool RunOrders::FindRefusal(const std::string& orderRef, const std::string& instrumentId, Refusal& out) const {
    const std::lock_guard lock(m_lock);
    const auto found = m_refusals.find({orderRef, instrumentId});
    if (found == m_refusals.end()) {
        return false;
    }
    out = found->second;
    return true;
}
