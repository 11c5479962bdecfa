#pragma once

#include "FrameHandler.h"
#include "FrameWriter.h"
#include "FrontHost.h"

#include <atomic>
#include <vector>

namespace frontsim {

class QuoteFrames;
struct InstrumentQuote;

// One connection to a market-data front: a login that always succeeds (the market-data front checks no password),
// subscriptions answered code by code, and the depth quotes of the subscribed codes at every publishing round.
class MdSession : public FrameHandler {
public:
    MdSession(FrontHost& host, SessionLink& link, int frontId);

    void OnFrame(const ctp::wire::Frame& frame) override;
    void OnClosed() override {}
    bool LoggedIn() const override { return m_loggedIn; }

    // Sends the quotes of every subscribed code; the caller holds the broker's lock.
    void Publish(QuoteFrames& frames);

private:
    void Login(const ctp::wire::Frame& frame, ctp::wire::FrameWriter& out);
    void Subscribe(const ctp::wire::Frame& frame, bool subscribe, ctp::wire::FrameWriter& out);
    void Send(QuoteFrames& frames, const std::vector<const InstrumentQuote*>& quotes);

    FrontHost& m_host;
    SessionLink& m_link;
    int m_frontId;
    std::atomic<bool> m_loggedIn{false};
    std::vector<const InstrumentQuote*> m_subscribed; // in subscription order
    std::vector<const InstrumentQuote*> m_pendingSnapshots;
};

} // namespace frontsim
