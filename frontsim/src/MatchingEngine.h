#pragma once

#include "CtpRecords.h"
#include "OrderBook.h"
#include "Replies.h"
#include "SessionIdentity.h"

#include <string>

namespace frontsim {

class Account;
class Broker;
struct InstrumentQuote;

// The broker's order desk and the exchange's matching: the checks a front makes before it takes an order, the
// exchange's own refusals, fills against the simulated book, cancels, and the returns CTP sends at each step. Every
// change to an order goes out as OnRtnOrder, every fill as OnRtnTrade. The caller holds the broker's lock.
class MatchingEngine {
public:
    explicit MatchingEngine(Broker& broker) : m_broker(broker) {}

    void Insert(const SessionIdentity& session, const CThostFtdcInputOrderField& input, int requestId, Replies& out);
    void Cancel(const SessionIdentity& session, const CThostFtdcInputOrderActionField& action, int requestId,
                Replies& out);
    // Resting orders that the book now crosses trade at their own price.
    void MatchResting(Replies& out);
    // After a restart: the day's working orders go back into the book and freeze again what they hold.
    void Reinstate();
    // How many lots the investor could order now; 0 with an error id for a question the front cannot answer.
    int MaxOrderVolume(const SessionIdentity& session, CThostFtdcQryMaxOrderVolumeField& query);

private:
    struct Plan;

    int Check(const SessionIdentity& session, const CThostFtdcInputOrderField& input, Plan& plan);
    int CheckFields(const CThostFtdcInputOrderField& input, Plan& plan);
    int CheckClosable(Account& account, const Plan& plan);
    const char* ExchangeRefusal(const Plan& plan) const;
    OrderEntry Accept(const SessionIdentity& session, const CThostFtdcInputOrderField& input, const Plan& plan);

    void Freeze(OrderEntry& order, int volume, int sign);
    void Fill(std::size_t index, long long ticks, int volume, bool aggressive, Replies& out);
    // Ends a working order: the rest is released; status and submit status as given.
    void Finish(std::size_t index, char status, char submitStatus, const std::string& statusMsg, Replies& out);
    void Notify(std::size_t index, Replies& out);
    int AvailableInBook(const InstrumentQuote& quote, bool buy, long long limitTicks) const;
    void MatchSide(const std::string& instrumentId, bool buys, Replies& out);

    Broker& m_broker;
};

} // namespace frontsim
