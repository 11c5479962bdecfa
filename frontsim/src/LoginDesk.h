#pragma once

#include "CtpRecords.h"
#include "SessionIdentity.h"

#include <string>

namespace frontsim {

class Broker;

// The trading front's checks of client authentication, login and password change, with the CTP error ids a real
// front answers. The caller holds the broker's lock.
class LoginDesk {
public:
    explicit LoginDesk(Broker& broker) : m_broker(broker) {}

    int Authenticate(const CThostFtdcReqAuthenticateField& request) const;
    // authenticatedUser: the UserID the session authenticated for (empty: any).
    int Login(const CThostFtdcReqUserLoginField& request, const std::string& authenticatedUser);
    // user: the only UserID whose password this session may change.
    int ChangePassword(const CThostFtdcUserPasswordUpdateField& request, const std::string& user);

    CThostFtdcRspUserLoginField LoginRecord(const SessionIdentity& session) const;

private:
    Broker& m_broker;
};

} // namespace frontsim
