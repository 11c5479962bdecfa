/*
 * Remembers the investor ID at construction and compares it with the session's current one before
 * a window acts on the user's answer. Each failing check with an owner window shows one prompt and
 * returns false.
 */
#include "LoggedInAccount.h"

#include "CCtpTradeDataMgr.h"
#include "CtpLoginIdentity.h"
#include "TerminalDialogs.h"

const wchar_t LoggedInAccount::kConnectionLost[] = L"与交易服务器的连接已断开，该操作未发送，请重新登录后再试";

LoggedInAccount::LoggedInAccount() : m_investor(Current()) {}

std::string LoggedInAccount::Current() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    return identity.InvestorID;
}

bool LoggedInAccount::IsSameAccount() const {
    // A lost front keeps the identity of its last login; a login of another investor names it at once.
    return Current() == m_investor;
}

bool LoggedInAccount::IsSameAccount(HWND owner, const wchar_t* accountChanged) const {
    if (IsSameAccount()) {
        return true;
    }
    PromptBox(owner, accountChanged);
    return false;
}

bool LoggedInAccount::CanSend(HWND owner, const wchar_t* accountChanged) const {
    if (!IsSameAccount(owner, accountChanged)) {
        return false;
    }
    // Asked only after the account matched, so a changed account is reported as such even when the
    // session is also not ready.
    if (CCtpTradeDataMgr::GetInstance()->IsSessionReady()) {
        return true;
    }
    PromptBox(owner, kConnectionLost);
    return false;
}
