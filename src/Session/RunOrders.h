#pragma once

#include "SlimMutex.h"

#include <map>
#include <set>
#include <string>
#include <utility>

// What tells this run's own orders apart from the day's others, and how those the front refused at once ended:
// OrderRefs start again with every run of the program, so only the sessions it logged in on make an order its own;
// and an insert that the front refuses has no order return, only the refusal. Any thread.
class RunOrders {
public:
    void AddSession(int frontId, int sessionId);
    bool IsOwnSession(int frontId, int sessionId) const;

    struct Refusal {
        int volume = 0;
        std::string reason; // GBK, the front's error text
    };
    void AddRefusal(const std::string& orderRef, const std::string& instrumentId, const Refusal& refusal);
    bool FindRefusal(const std::string& orderRef, const std::string& instrumentId, Refusal& out) const;

private:
    mutable SlimMutex m_lock;
    std::set<std::pair<int, int>> m_sessions;
    std::map<std::pair<std::string, std::string>, Refusal> m_refusals;
};
