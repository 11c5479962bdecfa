#pragma once

#include <windows.h>

#include <string>

// The account the session is logged in for when a window starts a question or opens. A lost front and another
// account's login may change it while the question stays open; what the user saw for one account never goes out
// for another. UI thread.
class LoggedInAccount {
public:
    // Notes the account logged in now.
    LoggedInAccount();

    // True while the session still logs in for the noted account; otherwise the user is told refusal over owner.
    bool StillLoggedIn(HWND owner, const wchar_t* refusal) const;
    bool StillLoggedIn() const;

private:
    // The investor of the session's login identity now.
    static std::string Current();

    std::string m_investor;
};
