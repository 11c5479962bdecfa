/*
 * Checks client authentication, logins and password changes against the broker's settings and
 * accounts, answers each with an error id, and fills in the login reply. Login and ChangePassword
 * both verify the password through CheckPassword, which lets go of the caller's lock for the slow
 * hashing. Whatever was read before that call can therefore be out of date afterwards, so failure
 * counts and password hashes are looked at again once the lock is back. Account pointers are kept
 * across the gap, so accounts have to stay in place meanwhile.
 */
#include "LoginDesk.h"

#include "Broker.h"
#include "CtpErrors.h"
#include "GbkText.h"
#include "PasswordHash.h"
#include "TradingCalendar.h"

#include <cstdio>

namespace frontsim {
namespace {

constexpr std::size_t kShortestPassword = 6;

} // namespace

// The first configured app with the request's AppID decides: if its code differs the answer is a
// failure at once, and later entries with the same id are not tried. An unknown id fails the same
// way.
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

bool LoginDesk::CheckPassword(const Account& account, const std::string& password, std::unique_lock<std::mutex>& lock) {
    // The hash is copied under the lock and verified without it. If the account holds another hash
    // afterwards, the verdict belongs to an old password, so the new one is tested in another
    // round. The method returns with the lock held again.
    for (;;) {
        const std::string hash = account.PasswordHashText();
        lock.unlock();
        const bool right = PasswordHash::Verify(hash, password);
        lock.lock();
        if (hash == account.PasswordHashText()) {
            return right;
        }
    }
}

int LoginDesk::Login(const CThostFtdcReqUserLoginField& request, const std::string& authenticatedUser,
                     std::unique_lock<std::mutex>& lock) {
    const std::string user(FieldText(request.UserID));
    Account* account = m_broker.Accounts().Find(user);
    // An account that only the state file still knows keeps its money but no longer logs in.
    if (FieldText(request.BrokerID) != m_broker.Config().brokerId || !account || !account->InSettings() ||
        (!authenticatedUser.empty() && authenticatedUser != user)) {
        return ctp_error::kInvalidLogin;
    }
    const int limit = m_broker.Config().loginFailureLimit;
    // The limit is tested before the password, so a locked account is refused even with the right
    // one. With a limit of 3, counts 0 to 2 go on and 3 is refused; a limit of 0 turns the
    // lock-out off.
    if (limit > 0 && account->loginFailures >= limit) {
        return ctp_error::kLoginForbidden;
    }
    // A login hands out a session id, and a wrong password counts.
    if (!m_broker.StateKept()) {
        return ctp_error::kNotSynchronized;
    }
    const bool right = CheckPassword(*account, std::string(FieldText(request.Password)), lock);
    // Other sessions may have used up the tries while this password was checked.
    if (limit > 0 && account->loginFailures >= limit) {
        return ctp_error::kLoginForbidden;
    }
    if (!right) {
        ++account->loginFailures;
        m_broker.MarkDirty(user);
        return ctp_error::kInvalidLogin;
    }
    // A clean login changes nothing on the account, so it is not marked for saving.
    if (account->loginFailures != 0) {
        account->loginFailures = 0;
        m_broker.MarkDirty(user);
    }
    return account->firstLogin ? ctp_error::kFirstLogin : ctp_error::kNone;
}

int LoginDesk::ChangePassword(const CThostFtdcUserPasswordUpdateField& request, const std::string& user,
                              std::unique_lock<std::mutex>& lock) {
    const std::string target(FieldText(request.UserID));
    if (!user.empty() && target != user) {
        return ctp_error::kChangeOtherPassword;
    }
    Account* account = m_broker.Accounts().Find(target);
    if (FieldText(request.BrokerID) != m_broker.Config().brokerId || !account || !account->InSettings()) {
        return ctp_error::kInvalidLogin;
    }
    if (!m_broker.StateKept()) {
        return ctp_error::kNotSynchronized;
    }
    const std::string oldPassword(FieldText(request.OldPassword));
    const std::string newPassword(FieldText(request.NewPassword));
    if (!CheckPassword(*account, oldPassword, lock)) {
        return ctp_error::kOldPasswordMismatch;
    }
    if (newPassword == oldPassword) {
        return ctp_error::kSamePassword;
    }
    if (newPassword.size() < kShortestPassword) {
        return ctp_error::kWeakPassword;
    }
    // CheckPassword came back with the lock held, so this is still the hash that the old password
    // was verified against.
    const std::string checked = account->PasswordHashText();
    lock.unlock();
    const std::string hash = PasswordHash::Make(newPassword);
    lock.lock();
    // Changed by another session meanwhile: the old password given here is no longer the account's.
    if (account->PasswordHashText() != checked) {
        return ctp_error::kOldPasswordMismatch;
    }
    account->SetPasswordHashText(hash);
    account->firstLogin = false;
    m_broker.MarkDirty(target);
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
    // The loop variable is a pointer, so the size must come from a real array member; this relies
    // on the six time fields being equally long.
    for (char* exchangeTime : {r.SHFETime, r.DCETime, r.CZCETime, r.FFEXTime, r.INETime, r.GFEXTime}) {
        std::snprintf(exchangeTime, sizeof r.SHFETime, "%s", now.c_str());
    }
    CopyText(r.SysVersion, "frontsim 1.0");
    return r;
}

} // namespace frontsim
