#pragma once

#include "Replies.h"
#include "SessionLink.h"

#include <functional>
#include <string>

namespace frontsim {

class Broker;

// What the sessions need from the server around them. Deliver, MakeDurable, JoinInvestor and LeaveInvestor are called
// with the broker's lock held, so that frames from different threads reach each session in the order they were made.
class FrontHost {
public:
    virtual ~FrontHost() = default;

    virtual Broker& GetBroker() = 0;
    // Answers to the requester, private flow to every trading session logged in as the investor; what the replies
    // tell of is in the journal before they leave. Replies that tell of changes the state could not keep leave
    // not at all.
    virtual void Deliver(SessionLink& requester, const Replies& replies) = 0;
    // Writes what changed to the journal and flushes it, for answers that do not go through Deliver; false when what
    // changed could not be kept.
    virtual bool MakeDurable() = 0;
    // Runs job on the password worker: away from the port's loop, without the broker's lock.
    virtual void CheckPasswordAside(std::function<void()> job) = 0;
    virtual void JoinInvestor(SessionLink& session, const std::string& investorId) = 0;
    virtual void LeaveInvestor(SessionLink& session, const std::string& investorId) = 0;
    // An error id when the next login is to be refused on request, else 0.
    virtual int TakeLoginRefusal() = 0;
};

} // namespace frontsim
