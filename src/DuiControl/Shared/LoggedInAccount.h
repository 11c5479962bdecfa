#pragma once

#include <windows.h>

#include <string>

// The account the session is logged in for when a window starts a question or opens. Two things may happen while
// the question stays open, and they are told apart: another investor logs in (what the user saw for one account
// never goes out for the other, nor is it kept for it), or the front is lost (the account stays the same and comes
// back with the next login; only nothing can be sent until then). UI thread.
class LoggedInAccount {
public:
    // Notes the account logged in now.
    LoggedInAccount();

    // True while no other investor has logged in since, also while the front is lost; otherwise the user is told
    // accountChanged over owner.
    bool IsSameAccount() const;
    bool IsSameAccount(HWND owner, const wchar_t* accountChanged) const;
    // True when what is sent now reaches the noted account: the same account, logged in and ready. Otherwise the
    // user is told over owner why nothing was sent: accountChanged, or kConnectionLost while the front is lost.
    bool CanSend(HWND owner, const wchar_t* accountChanged) const;

    // Told when nothing could be sent because the front is lost.
    static const wchar_t kConnectionLost[];

private:
    // The investor of the session's login identity now.
    static std::string Current();

    std::string m_investor;
};
