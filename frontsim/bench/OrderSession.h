#pragma once

#include "BenchTraderSpi.h"

#include <string>
#include <vector>

// One logged-in trading session of the client library, kept for all the blocks of a case. Its orders buy one lot of
// cu2702 at the price given: below the market they rest, so each is answered by two returns.
class OrderSession {
public:
    OrderSession(std::string user, std::string password);
    ~OrderSession();
    OrderSession(const OrderSession&) = delete;
    OrderSession& operator=(const OrderSession&) = delete;

    // Connects to the address ("tcp://host:port"), authenticates, logs in and confirms the statement; false with the
    // reason on standard error.
    bool Start(const std::string& address, const std::string& flow);

    // Round trips of rounds orders one after the other, from ReqOrderInsert to the OnRtnOrder that reports the order
    // accepted by the exchange, in microseconds, appended to micros; false when one could not be sent.
    bool RoundTrips(int rounds, double price, std::vector<double>& micros);
    // count orders with up to window unanswered, then waits for their answers; false when the connection was lost.
    bool Sustained(int count, int window, double price);

    CThostFtdcTraderApi* Api() const { return m_api; }
    BenchTraderSpi& Spi() { return m_spi; }
    // Returns that did not arrive and orders refused over all the runs.
    long long Missing() const { return m_missing; }
    long long Refused() const { return m_refused; }
    // Sends the library turned away under its limits (too many requests within a second, too many queued), each
    // sent again after a pause.
    long long HeldBack() const { return m_heldBack; }

private:
    // The next order, sent again for as long as the library holds it back; false when the connection is lost. sentAt
    // is the time of the attempt that went through: the wait under the limits is the bench's pace, not the order's.
    bool Send(double price, BenchTraderSpi::Clock::time_point& sentAt);
    int Attempt(CThostFtdcInputOrderField& order, BenchTraderSpi::Clock::time_point& sentAt);
    CThostFtdcInputOrderField NextOrder(double price);

    std::string m_user;
    std::string m_password;
    BenchTraderSpi m_spi;
    CThostFtdcTraderApi* m_api = nullptr;
    int m_ref = 0;
    long long m_missing = 0;
    long long m_refused = 0;
    long long m_heldBack = 0;
};
