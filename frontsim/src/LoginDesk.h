#pragma once

#include "CtpRecords.h"
#include "SessionIdentity.h"

#include <mutex>
#include <string>

namespace frontsim {

class Account;
class Broker;

// The trading front's checks of client authentication, login and password change, with the CTP error ids a real
// front answers. The caller holds the broker's lock; Login and ChangePassword let go of it while they hash a password.
class LoginDesk {
public:
    explicit LoginDesk(Broker& broker) : m_broker(broker) {}

    int Authenticate(const CThostFtdcReqAuthenticateField& request) const;
    // authenticatedUser: the UserID the session authenticated for (empty: any).
    int Login(const CThostFtdcReqUserLoginField& request, const std::string& authenticatedUser,
              std::unique_lock<std::mutex>& lock);
    // user: the only UserID whose password this session may change.
    int ChangePassword(const CThostFtdcUserPasswordUpdateField& request, const std::string& user,
                       std::unique_lock<std::mutex>& lock);

    CThostFtdcRspUserLoginField LoginRecord(const SessionIdentity& session) const;

private:
    // Verifies with the lock let go; a password changed meanwhile is checked again.
    static bool CheckPassword(const Account& account, const std::string& password, std::unique_lock<std::mutex>& lock);

    Broker& m_broker;
};

} // namespace frontsim
