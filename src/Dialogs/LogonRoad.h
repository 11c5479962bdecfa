#pragma once

#include "LogonRoadHost.h"

#include <string>

// The login dialog's road from the click to a ready session, without its windows: idle or logging in, whether the
// settlement page is open, what each answer of the session moves the dialog to, the progress bar's share of its
// stage, the status and error lines and the time-out of a silent front. The dialog tells it what happened; it has
// the dialog's windows and the session do their part through the host.
class LogonRoad {
public:
    explicit LogonRoad(LogonRoadHost& host) : m_host(host) {}

    static constexpr unsigned kProgressPaceMs = 30;
    static constexpr int kProgressStep = 5;
    static constexpr unsigned kSettlementWatchMs = 1000;
    // A login chain that sees no step for this long is given up.
    static constexpr unsigned kTimeoutMs = 30000;

    void GoIdle();
    void GoLoggingIn();
    // The login click: clears the error and status lines; while logging in the click is the cancel and the answer
    // false.
    bool Click();
    // The checks have passed: the session gets the login, or the user hears that the front is out of reach.
    void Start();
    // WM_LOGON_RESET.
    void Reset();
    // WM_LOGON_PROGRESS: a step of the chain.
    void Progress(int stage, const wchar_t* text);
    void ProgressTick(int barWidth);
    void TimeoutTick();
    // The session's three settlement flags, read in that order.
    void SettlementWatchTick(bool queried, bool confirmed, bool textReady);
    // WM_LOGON_SETTLEMENT.
    void SettlementDue();
    void FrontLost(bool wasTrading);
    void NeedVerify();
    void FirstPassword();
    void LoginError();
    void Hidden();

    bool IsLoggingIn() const { return m_loggingIn; }
    bool InputsEnabled() const { return !m_loggingIn; }
    bool IsSettlementPageOpen() const { return m_pageOpen; }
    bool IsCodeRowShown() const { return m_codeRow; }
    const wchar_t* ButtonText() const;
    const std::wstring& StatusText() const { return m_statusText; }
    // Empty when the line shows the status text.
    const std::wstring& ErrorText() const { return m_errorText; }
    int ProgressWidth() const { return m_progressWidth; }

private:
    // A cancelled login must never reach the settlement page or the trading window: the watch stops and the session
    // drops the half-made login.
    void Cancel();
    // The chain broke off (lost front, no answer): the half-made session goes, the dialog is idle and says why.
    void EndInterrupted(const wchar_t* reason);
    void ShowError(const wchar_t* text);
    void ResetProgress();

    LogonRoadHost& m_host;
    bool m_loggingIn = false;
    bool m_pageOpen = false;
    bool m_codeRow = false;
    std::wstring m_statusText;
    std::wstring m_errorText;
    int m_progressWidth = 0;
    double m_progressShare = 0.25;
};
