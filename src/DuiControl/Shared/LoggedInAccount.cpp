#include "LoggedInAccount.h"

#include "CCtpTradeDataMgr.h"
#include "CtpLoginIdentity.h"
#include "TerminalDialogs.h"

LoggedInAccount::LoggedInAccount() : m_investor(Current()) {}

std::string LoggedInAccount::Current() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    return identity.InvestorID;
}

bool LoggedInAccount::StillLoggedIn() const {
    // A lost front keeps the identity of its last login, but nothing sent now would reach a logged-in session.
    return Current() == m_investor && CCtpTradeDataMgr::GetInstance()->IsSessionReady();
}

bool LoggedInAccount::StillLoggedIn(HWND owner, const wchar_t* refusal) const {
    if (StillLoggedIn()) {
        return true;
    }
    PromptBox(owner, refusal);
    return false;
}
