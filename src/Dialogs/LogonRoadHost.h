#pragma once

// The timers of the login road; the dialog maps them to its window timers.
enum class LogonTimer { Progress, Timeout, SettlementWatch };

// How the settlement page ended.
enum class SettlementEnd { Confirmed, Refused, FrontLost };

// What the open settlement page is told.
enum class PageNotice { Close, FrontLost };

// The windows' and the session's side of the login road: the login dialog does each of these jobs when the road
// asks, and the road's tests record them.
class LogonRoadHost {
public:
    virtual void StartTimer(LogonTimer timer, unsigned ms) = 0;
    virtual void StopTimer(LogonTimer timer) = 0;
    // The login button's caption and look and the inputs, as the road's state says.
    virtual void ShowLogonState() = 0;
    virtual void InvalidateStatus() = 0;
    virtual void InvalidateProgress() = 0;
    virtual void RefreshVerifyCode() = 0;
    virtual void ShowVerifyRow() = 0;
    virtual void ShowPrompt(const wchar_t* text) = 0;

    // The session: hand it the typed account and password (true: the front has the request), connect the trader
    // again, drop a half-made login, log out.
    virtual bool StartSession() = 0;
    virtual void ReconnectSession() = 0;
    virtual void CancelSession() = 0;
    virtual void EndSession() = 0;

    // Asks for the page later, from the dialog's own message queue, rather than inside a timer tick.
    virtual void RequestSettlementPage() = 0;
    // Runs the page modally; the road's events may arrive while it runs.
    virtual SettlementEnd RunSettlementPage() = 0;
    virtual void TellSettlementPage(PageNotice notice) = 0;
    // The modal first-login password change, with the password just typed.
    virtual void ChangeFirstPassword() = 0;
    // The session's waiting login errors, each in a message box.
    virtual void ShowSessionErrors() = 0;

protected:
    ~LogonRoadHost() = default;
};
