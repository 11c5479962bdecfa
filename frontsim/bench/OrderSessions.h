#pragma once

#include "OrderSession.h"

#include <memory>
#include <string>
#include <vector>

// Sessions of different accounts on one front, each driven by a thread of its own at once, as that many traders'
// programs would be.
class OrderSessions {
public:
    // One session per account, each logged in with the password; false when one could not start.
    bool Start(const std::string& address, const std::vector<std::string>& users, const std::string& password,
               const std::string& flowPrefix);

    int Count() const { return static_cast<int>(m_sessions.size()); }
    // Every session's round trips of rounds orders one after the other, all sessions at once, in microseconds; empty
    // when an order could not be sent.
    std::vector<double> RoundTrips(int rounds, double price);
    // Orders per second of all sessions together, each sending countEach with up to window unanswered; 0 when a
    // connection was lost.
    double Sustained(int countEach, int window, double price);

    long long Missing() const;
    long long Refused() const;
    long long HeldBack() const;

private:
    std::vector<std::unique_ptr<OrderSession>> m_sessions;
};
