#pragma once

#include "FrameHandler.h"
#include "FrontHost.h"
#include "SessionIdentity.h"

#include <atomic>
#include <mutex>
#include <string>

namespace frontsim {

// One connection to a trading front: client authentication, login, and every request of a logged-in investor,
// answered as a CTP trading front answers them.
class TradeSession : public FrameHandler {
public:
    TradeSession(FrontHost& host, SessionLink& link, int frontId);

    void OnFrame(const ctp::wire::Frame& frame) override;
    void OnTopicResume(const ctp::wire::TopicResumePayload& resume) override;
    void OnClosed() override;
    bool LoggedIn() const override { return m_loggedIn; }

private:
    void Handle(const ctp::wire::Frame& frame, Replies& out);
    // Login and password change, on the password worker; the lock is let go while a password is checked.
    void HandleAside(const ctp::wire::Frame& frame);
    void HandleLoggedIn(const ctp::wire::Frame& frame, Replies& out);
    void Authenticate(const ctp::wire::Frame& frame, Replies& out);
    void Login(const ctp::wire::Frame& frame, Replies& out, std::unique_lock<std::mutex>& lock);
    void Logout(const ctp::wire::Frame& frame, Replies& out);
    void ChangePassword(const ctp::wire::Frame& frame, Replies& out, std::unique_lock<std::mutex>& lock);
    void InsertOrder(const ctp::wire::Frame& frame, Replies& out);
    // A request that cannot be served (not logged in, not supported): its own answer with the error, or
    // OnRspError when it has none.
    void Refuse(const ctp::wire::Frame& frame, int errorId, Replies& out);

    FrontHost& m_host;
    SessionLink& m_link;
    int m_frontId;
    bool m_authenticated = false;
    std::string m_authenticatedUser;
    std::string m_userProductInfo;
    std::atomic<bool> m_loggedIn{false};
    SessionIdentity m_identity;
    int m_privateResume = 2; // THOST_TERT_QUICK
    long long m_highestOrderRef = 0;
};

} // namespace frontsim
