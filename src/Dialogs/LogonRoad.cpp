#include "LogonRoad.h"

#include <algorithm>

namespace {

constexpr wchar_t kLogonText[] = L"交易登录";
constexpr wchar_t kCancelText[] = L"取消登录";
constexpr wchar_t kNoFrontText[] = L"连接交易服务器失败";
constexpr wchar_t kWrongLogonText[] = L"您输入的账号或密码有误";
// The error line after a login chain that the front broke off or left unanswered, and after a session lost while
// trading or on the settlement page.
constexpr wchar_t kChainLostText[] = L"登录中断：与交易服务器的连接已断开";
constexpr wchar_t kChainTimeoutText[] = L"登录超时：交易服务器没有应答";
constexpr wchar_t kSessionLostText[] = L"与交易服务器的连接已断开，请重新登录";

constexpr double kStartShare = 0.25;
// The progress stage that empties the status line; the other stages set the bar's share or leave it.
constexpr int kClearStage = 9;

struct StageShare {
    int stage;
    double share;
};
constexpr StageShare kStageShares[] = {{6, 0.4}, {7, 0.65}, {8, 1.0}};

} // namespace

void LogonRoad::ResetProgress() {
    m_progressWidth = 0;
    m_progressShare = kStartShare;
    m_host.StopTimer(LogonTimer::Progress);
    m_host.StopTimer(LogonTimer::Timeout);
}

void LogonRoad::GoIdle() {
    m_loggingIn = false;
    ResetProgress();
    m_host.ShowLogonState();
    m_statusText.clear();
    m_host.InvalidateStatus();
    m_host.RefreshVerifyCode();
}

void LogonRoad::GoLoggingIn() {
    m_loggingIn = true;
    ResetProgress();
    m_host.ShowLogonState();
    m_host.StartTimer(LogonTimer::Progress, kProgressPaceMs);
    m_host.StartTimer(LogonTimer::Timeout, kTimeoutMs);
}

const wchar_t* LogonRoad::ButtonText() const {
    return m_loggingIn ? kCancelText : kLogonText;
}

bool LogonRoad::Click() {
    m_errorText.clear();
    m_statusText.clear();
    m_host.InvalidateStatus();
    if (m_loggingIn) {
        Cancel();
        return false;
    }
    return true;
}

void LogonRoad::Start() {
    GoLoggingIn();
    m_host.StartTimer(LogonTimer::SettlementWatch, kSettlementWatchMs);
    if (!m_host.StartSession()) {
        m_host.StopTimer(LogonTimer::SettlementWatch);
        m_host.ShowPrompt(kNoFrontText);
        m_host.ReconnectSession();
        GoIdle();
    }
}

void LogonRoad::Reset() {
    if (m_loggingIn) {
        Cancel();
    } else {
        GoIdle();
    }
}

void LogonRoad::Cancel() {
    m_host.StopTimer(LogonTimer::SettlementWatch);
    m_host.CancelSession();
    GoIdle();
}

void LogonRoad::EndInterrupted(const wchar_t* reason) {
    Cancel();
    ShowError(reason);
}

void LogonRoad::ShowError(const wchar_t* text) {
    m_errorText = text;
    m_host.InvalidateStatus();
}

void LogonRoad::Progress(int stage, const wchar_t* text) {
    m_statusText = stage == kClearStage || text == nullptr ? L"" : text;
    const auto* share = std::find_if(std::begin(kStageShares), std::end(kStageShares),
                                     [stage](const StageShare& entry) { return entry.stage == stage; });
    if (share != std::end(kStageShares)) {
        m_progressShare = share->share;
    }
    if (m_loggingIn) {
        m_host.StartTimer(LogonTimer::Progress, kProgressPaceMs);
        // A step of the chain: the front still answers.
        m_host.StartTimer(LogonTimer::Timeout, kTimeoutMs);
    }
    m_host.InvalidateStatus();
}

void LogonRoad::ProgressTick(int barWidth) {
    // A tick queued before the login ended must not draw a bar on the idle dialog.
    if (!m_loggingIn) {
        return;
    }
    const int target = static_cast<int>(barWidth * m_progressShare);
    m_progressWidth = std::min(m_progressWidth + kProgressStep, target);
    // The bar waits at its stage's share for the next step of the chain, which starts the timer again.
    if (m_progressWidth >= target) {
        m_host.StopTimer(LogonTimer::Progress);
    }
    m_host.InvalidateProgress();
}

void LogonRoad::TimeoutTick() {
    m_host.StopTimer(LogonTimer::Timeout);
    if (m_loggingIn && !m_pageOpen) {
        EndInterrupted(kChainTimeoutText);
    }
}

void LogonRoad::SettlementWatchTick(bool queried, bool confirmed, bool textReady) {
    if (queried && !confirmed && textReady) {
        m_host.StopTimer(LogonTimer::SettlementWatch);
        m_host.RequestSettlementPage();
    }
}

void LogonRoad::SettlementDue() {
    // The chain may have ended while the request waited (a cancel, a lost front).
    if (!m_loggingIn) {
        return;
    }
    // The user reads at leisure: no time-out while the page is open.
    m_host.StopTimer(LogonTimer::Timeout);
    m_pageOpen = true;
    const SettlementEnd end = m_host.RunSettlementPage();
    m_pageOpen = false;
    if (end == SettlementEnd::FrontLost) {
        EndInterrupted(kSessionLostText);
    } else if (end == SettlementEnd::Refused) {
        // Refused, closed or never shown: the half-made session must not go on to the trading window.
        m_host.EndSession();
        GoIdle();
    }
}

void LogonRoad::FrontLost(bool wasTrading) {
    if (wasTrading) {
        // The trading window gives way to the dialog; the user has to log in anew. A page whose confirmation has
        // just made the session ready would wait for a ready session for good: it goes quietly.
        if (m_pageOpen) {
            m_host.TellSettlementPage(PageNotice::Close);
        }
        m_host.StopTimer(LogonTimer::SettlementWatch);
        GoIdle();
        ShowError(kSessionLostText);
    } else if (m_pageOpen) {
        // The page tells the user, and the chain ends once it has.
        m_host.TellSettlementPage(PageNotice::FrontLost);
    } else if (m_loggingIn) {
        EndInterrupted(kChainLostText);
    }
}

void LogonRoad::NeedVerify() {
    m_codeRow = true;
    m_errorText = kWrongLogonText;
    m_host.RefreshVerifyCode();
    m_host.ShowVerifyRow();
    GoIdle();
}

void LogonRoad::FirstPassword() {
    // The front waits for the user now, not the other way round.
    m_host.StopTimer(LogonTimer::Timeout);
    m_host.ChangeFirstPassword();
    GoIdle();
}

void LogonRoad::LoginError() {
    m_host.ShowSessionErrors();
    GoIdle();
}

void LogonRoad::Hidden() {
    m_host.StopTimer(LogonTimer::SettlementWatch);
    m_host.StopTimer(LogonTimer::Timeout);
}
