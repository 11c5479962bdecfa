#include "LoginDesk.h"

#include "Broker.h"
#include "CtpErrors.h"
#include "GbkText.h"
#include "TradingCalendar.h"

#include <cstdio>

namespace frontsim {
namespace {

constexpr std::size_t kShortestPassword = 6;

} // namespace

int LoginDesk::Authenticate(const CThostFtdcReqAuthenticateField& request) const {
    if (FieldText(request.BrokerID) != m_broker.Config().brokerId) {
        return ctp_error::kAuthFailed;
    }
    for (const AppCredential& app : m_broker.Config().apps) {
        if (app.appId == FieldText(request.AppID)) {
            return app.authCode == FieldText(request.AuthCode) ? ctp_error::kNone : ctp_error::kAuthFailed;
        }
    }
    return ctp_error::kAuthFailed;
}

int LoginDesk::Login(const CThostFtdcReqUserLoginField& request, const std::string& authenticatedUser) {
    const std::string user(FieldText(request.UserID));
    Account* account = m_broker.Accounts().Find(user);
    if (FieldText(request.BrokerID) != m_broker.Config().brokerId || !account ||
        (!authenticatedUser.empty() && authenticatedUser != user)) {
        return ctp_error::kInvalidLogin;
    }
    const int limit = m_broker.Config().loginFailureLimit;
    if (limit > 0 && account->loginFailures >= limit) {
        return ctp_error::kLoginForbidden;
    }
    if (!account->CheckPassword(std::string(FieldText(request.Password)))) {
        ++account->loginFailures;
        m_broker.MarkDirty();
        return ctp_error::kInvalidLogin;
    }
    if (account->loginFailures != 0) {
        account->loginFailures = 0;
        m_broker.MarkDirty();
    }
    return account->firstLogin ? ctp_error::kFirstLogin : ctp_error::kNone;
}

int LoginDesk::ChangePassword(const CThostFtdcUserPasswordUpdateField& request, const std::string& user) {
    const std::string target(FieldText(request.UserID));
    if (!user.empty() && target != user) {
        return ctp_error::kChangeOtherPassword;
    }
    Account* account = m_broker.Accounts().Find(target);
    if (FieldText(request.BrokerID) != m_broker.Config().brokerId || !account) {
        return ctp_error::kInvalidLogin;
    }
    const std::string oldPassword(FieldText(request.OldPassword));
    const std::string newPassword(FieldText(request.NewPassword));
    if (!account->CheckPassword(oldPassword)) {
        return ctp_error::kOldPasswordMismatch;
    }
    if (newPassword == oldPassword) {
        return ctp_error::kSamePassword;
    }
    if (newPassword.size() < kShortestPassword) {
        return ctp_error::kWeakPassword;
    }
    account->SetPassword(newPassword);
    account->firstLogin = false;
    m_broker.MarkDirty();
    return ctp_error::kNone;
}

CThostFtdcRspUserLoginField LoginDesk::LoginRecord(const SessionIdentity& session) const {
    const std::string now = TradingCalendar::TimeOfDay();
    CThostFtdcRspUserLoginField r = {};
    CopyText(r.TradingDay, m_broker.TradingDay());
    CopyText(r.LoginTime, now);
    CopyText(r.BrokerID, session.brokerId);
    CopyText(r.UserID, session.userId);
    CopyText(r.SystemName, m_broker.Config().systemName);
    r.FrontID = session.frontId;
    r.SessionID = session.sessionId;
    CopyText(r.MaxOrderRef, "1");
    for (char* exchangeTime : {r.SHFETime, r.DCETime, r.CZCETime, r.FFEXTime, r.INETime, r.GFEXTime}) {
        std::snprintf(exchangeTime, sizeof r.SHFETime, "%s", now.c_str());
    }
    CopyText(r.SysVersion, "frontsim 1.0");
    return r;
}

} // namespace frontsim
