#include "LoggedInAccount.h"

#include "CtpLoginIdentity.h"
#include "TerminalDialogs.h"

LoggedInAccount::LoggedInAccount() : m_investor(Current()) {}

std::string LoggedInAccount::Current() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    return identity.InvestorID;
}

bool LoggedInAccount::StillLoggedIn() const {
    return Current() == m_investor;
}

bool LoggedInAccount::StillLoggedIn(HWND owner, const wchar_t* refusal) const {
    if (StillLoggedIn()) {
        return true;
    }
    PromptBox(owner, refusal);
    return false;
}
