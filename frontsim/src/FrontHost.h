#pragma once

#include "Replies.h"
#include "SessionLink.h"

#include <string>

namespace frontsim {

class Broker;

// What the sessions need from the server around them. Deliver, JoinInvestor and LeaveInvestor are called with the
// broker's lock held, so that frames from different threads reach each session in the order they were made.
class FrontHost {
public:
    virtual ~FrontHost() = default;

    virtual Broker& GetBroker() = 0;
    // Answers to the requester, private flow to every trading session logged in as the investor.
    virtual void Deliver(SessionLink& requester, const Replies& replies) = 0;
    virtual void JoinInvestor(SessionLink& session, const std::string& investorId) = 0;
    virtual void LeaveInvestor(SessionLink& session, const std::string& investorId) = 0;
    // An error id when the next login is to be refused on request, else 0.
    virtual int TakeLoginRefusal() = 0;
};

} // namespace frontsim
