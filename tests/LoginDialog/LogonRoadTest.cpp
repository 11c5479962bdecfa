/*
 * Checks the login road's state machine without windows or a server, by letting it drive a host
 * that writes down what it is asked. Each test builds a bench, starts a login and calls the road's
 * event methods directly, where the real dialog would have timers and session answers. Afterwards
 * the road's own state is compared with the host's records: running timers, session calls, prompts
 * and the last shown button and inputs. No clock runs, so a timer does nothing until a test calls
 * its tick.
 */
#include "LogonRoad.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kIdleButton[] = L"交易登录";
constexpr wchar_t kCancelButton[] = L"取消登录";
constexpr wchar_t kChainLost[] = L"登录中断：与交易服务器的连接已断开";
constexpr wchar_t kTimedOut[] = L"登录超时：交易服务器没有应答";
constexpr wchar_t kSessionLost[] = L"与交易服务器的连接已断开，请重新登录";
constexpr wchar_t kWrongLogon[] = L"您输入的账号或密码有误";
// Not divisible by 4, so a quarter share also pins the rounding: 306 / 4 gives 76, not 76.5.
constexpr int kBarWidth = 306;

// The dialog's side as the road sees it: the timers that run, what the session was asked, what the windows were
// told; the button and inputs as they were last shown.
class RecordingHost : public LogonRoadHost {
public:
    void StartTimer(LogonTimer timer, unsigned ms) override {
        // Starting a timer that already runs leaves one entry here but adds another to paces, so a
        // restart shows up only there.
        running.insert(timer);
        paces.push_back(ms);
    }
    void StopTimer(LogonTimer timer) override { running.erase(timer); }
    void ShowLogonState() override {
        // Copies the road's state at the moment of the call. A road that changes state without
        // calling this leaves the old look here, and the comparisons with it fail.
        shownButton = road->ButtonText();
        shownInputs = road->InputsEnabled();
    }
    void InvalidateStatus() override {}
    void InvalidateProgress() override {}
    void RefreshVerifyCode() override { ++newCodes; }
    void ShowVerifyRow() override { ++rowsShown; }
    void ShowPrompt(const wchar_t* text) override {
        prompts.emplace_back(text);
        // Sampled while the box would be open; looking after the login has ended could not tell
        // when the watch was stopped.
        watchDuringPrompt = Runs(LogonTimer::SettlementWatch);
    }
    bool StartSession() override {
        // Written before the result is known, so a refused start leaves "start" in the log too.
        session.emplace_back("start");
        return startSucceeds;
    }
    void ReconnectSession() override { session.emplace_back("reconnect"); }
    void CancelSession() override { session.emplace_back("cancel"); }
    void EndSession() override { session.emplace_back("logout"); }
    void RequestSettlementPage() override { ++pageRequests; }
    SettlementEnd RunSettlementPage() override {
        ++pagesRun;
        // The hook stands for what happens while the modal page is up, so its events reach the
        // road from inside the road's own call. An empty function is skipped because calling one
        // throws.
        if (whilePageOpen) {
            whilePageOpen();
        }
        // Read after the hook has run, so the hook could still change how the page ends.
        return pageEnd;
    }
    void TellSettlementPage(PageNotice notice) override { notices.push_back(notice); }
    void ChangeFirstPassword() override {
        ++passwordChanges;
        timeoutDuringChange = Runs(LogonTimer::Timeout);
    }
    void ShowSessionErrors() override { ++errorBoxes; }

    bool Runs(LogonTimer timer) const { return running.count(timer) != 0; }
    // "progress timeout watch", the running ones in that order.
    std::string Timers() const {
        // The order is fixed by the list, not by which timer started first, so tests can compare
        // plain strings; with nothing running the result is empty.
        std::string names;
        for (const auto& [timer, name] :
             {std::pair{LogonTimer::Progress, "progress"}, std::pair{LogonTimer::Timeout, "timeout"},
              std::pair{LogonTimer::SettlementWatch, "watch"}}) {
            if (Runs(timer)) {
                names += names.empty() ? name : std::string(" ") + name;
            }
        }
        return names;
    }

    // Not owned. RoadBench sets it, and it must be set before the road first asks for
    // ShowLogonState, which reads through it.
    const LogonRoad* road = nullptr;
    bool startSucceeds = true;
    SettlementEnd pageEnd = SettlementEnd::Confirmed;
    std::function<void()> whilePageOpen;

    std::set<LogonTimer> running;
    std::vector<unsigned> paces;
    std::vector<std::string> session;
    std::vector<std::wstring> prompts;
    std::vector<PageNotice> notices;
    // Starts empty, which is not the idle text, so an idle look cannot pass unless the road has
    // really shown its state.
    std::wstring shownButton;
    bool shownInputs = true;
    bool watchDuringPrompt = false;
    bool timeoutDuringChange = false;
    int newCodes = 0;
    int rowsShown = 0;
    int pageRequests = 0;
    int pagesRun = 0;
    int passwordChanges = 0;
    int errorBoxes = 0;
};

// A road over its recording host.
struct RoadBench {
    // Host and road point at each other: the road takes the host by reference, and the host gets
    // the road's address once both exist.
    RoadBench() { host.road = &road; }

    // The click that passes the checks, as the dialog runs it.
    void LogIn() {
        // Click does more than check: true means a login is to start, false that a running one was
        // cancelled. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(road.Click());
        road.Start();
    }
    // More ticks than a whole bar needs at 5 pixels a tick.
    void TickBar() {
        for (int i = 0; i < 400; ++i) {
            road.ProgressTick(kBarWidth);
        }
    }
    void ExpectIdleLook() const {
        EXPECT_FALSE(road.IsLoggingIn());
        EXPECT_EQ(host.shownButton, kIdleButton);
        EXPECT_TRUE(host.shownInputs);
    }

    // Must stay above road: members are built in this order, and the road is constructed with a
    // reference to the host.
    RecordingHost host;
    LogonRoad road{host};
};

using Session = std::vector<std::string>;

// Sends one event into a fresh running login per case and compares the whole outcome. FrontLost
// shows why the session log matters: with false the road cancels the session, with true it shows
// another text and sends no cancel.
TEST(LogonRoad, EachAnswerDuringALoginLeadsWhereItShould) {
    const struct {
        const char* name;
        std::function<void(LogonRoad&, RecordingHost&)> event;
        bool loggingIn;
        const wchar_t* error;
        Session session;
        const char* timers;
    } cases[] = {
        {"the click again", [](LogonRoad& r, RecordingHost&) { EXPECT_FALSE(r.Click()); }, false, L"",
         Session{"start", "cancel"}, ""},
        {"reset from another module", [](LogonRoad& r, RecordingHost&) { r.Reset(); }, false, L"",
         Session{"start", "cancel"}, ""},
        {"a step of the chain", [](LogonRoad& r, RecordingHost&) { r.Progress(7, L"请求结算单确认"); }, true, L"",
         Session{"start"}, "progress timeout watch"},
        {"front lost", [](LogonRoad& r, RecordingHost&) { r.FrontLost(false); }, false, kChainLost,
         Session{"start", "cancel"}, ""},
        {"front lost after the session got ready", [](LogonRoad& r, RecordingHost&) { r.FrontLost(true); }, false,
         kSessionLost, Session{"start"}, ""},
        {"no answer in time", [](LogonRoad& r, RecordingHost&) { r.TimeoutTick(); }, false, kTimedOut,
         Session{"start", "cancel"}, ""},
        // Login errors leave the watch on: a later login's statement is still found.
        {"wrong account or password", [](LogonRoad& r, RecordingHost&) { r.NeedVerify(); }, false, kWrongLogon,
         Session{"start"}, "watch"},
        {"first login", [](LogonRoad& r, RecordingHost&) { r.FirstPassword(); }, false, L"", Session{"start"}, "watch"},
        {"another login error", [](LogonRoad& r, RecordingHost&) { r.LoginError(); }, false, L"", Session{"start"},
         "watch"},
        {"statement confirmed",
         [](LogonRoad& r, RecordingHost&) {
             // Queried, not confirmed and ready make the road ask for the page and stop its watch.
             // SettlementDue then runs the page with the time-out off, so of three timers only
             // "progress" is left.
             r.SettlementWatchTick(true, false, true);
             r.SettlementDue();
         },
         true, L"", Session{"start"}, "progress"},
        {"statement refused",
         [](LogonRoad& r, RecordingHost& h) {
             // Has to be set before SettlementDue, which runs the page at once; the host's default
             // is Confirmed.
             h.pageEnd = SettlementEnd::Refused;
             r.SettlementWatchTick(true, false, true);
             r.SettlementDue();
         },
         false, L"", Session{"start", "logout"}, ""},
        {"front lost on the statement page",
         [](LogonRoad& r, RecordingHost& h) {
             h.pageEnd = SettlementEnd::FrontLost;
             // Comes without a watch tick before it, so the watch is still on when the page opens;
             // the empty timer list shows that this ending stops it as well.
             r.SettlementDue();
         },
         false, kSessionLost, Session{"start", "cancel"}, ""},
        {"hidden once the session is ready", [](LogonRoad& r, RecordingHost&) { r.Hidden(); }, true, L"",
         Session{"start"}, "progress"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoadBench bench;
        RecordingHost& host = bench.host;
        LogonRoad& road = bench.road;
        bench.LogIn();
        // Fixes the starting point, so a timer absent later was stopped by the event and not
        // missing from the start.
        ASSERT_EQ(host.Timers(), "progress timeout watch");
        c.event(road, host);
        EXPECT_EQ(road.IsLoggingIn(), c.loggingIn);
        EXPECT_EQ(host.shownButton, c.loggingIn ? kCancelButton : kIdleButton);
        // Inputs and button follow from the one loggingIn column: they must change together, or
        // the user could edit the account during a login.
        EXPECT_EQ(host.shownInputs, !c.loggingIn);
        EXPECT_EQ(road.ErrorText(), c.error);
        EXPECT_EQ(host.session, c.session);
        EXPECT_EQ(host.Timers(), c.timers);
        EXPECT_FALSE(road.IsSettlementPageOpen());
    }
}

// Covers events that were under way when the user cancelled. The road has to drop them, since
// acting on one would show an error, open the page or cancel the session twice.
TEST(LogonRoad, LateAnswersAfterACancelNeitherRestartTheChainNorEndItAgain) {
    const struct {
        const char* name;
        std::function<void(LogonRoad&)> late;
    } cases[] = {
        {"a time-out tick already queued", [](LogonRoad& r) { r.TimeoutTick(); }},
        {"the statement page asked for before the cancel", [](LogonRoad& r) { r.SettlementDue(); }},
        {"the front going away", [](LogonRoad& r) { r.FrontLost(false); }},
        {"a step of the chain", [](LogonRoad& r) { r.Progress(7, L"请求交易码表信息"); }},
        {"a tick of the bar", [](LogonRoad& r) { r.ProgressTick(kBarWidth); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoadBench bench;
        RecordingHost& host = bench.host;
        LogonRoad& road = bench.road;
        bench.LogIn();
        // This is the cancel itself as well as a check: the second click ends the login and
        // returns false.
        ASSERT_FALSE(road.Click());
        c.late(road);
        EXPECT_FALSE(road.IsLoggingIn());
        EXPECT_EQ(host.shownButton, kIdleButton);
        EXPECT_EQ(road.ErrorText(), L"");
        // A second "cancel" here would mean the late event had ended the login again.
        EXPECT_EQ(host.session, (Session{"start", "cancel"}));
        EXPECT_EQ(host.Timers(), "");
        EXPECT_EQ(host.pagesRun, 0);
        EXPECT_EQ(road.ProgressWidth(), 0);
    }
}

TEST(LogonRoad, AStartTheFrontDoesNotTakeIsToldAndEndsIdle) {
    RoadBench bench;
    RecordingHost& host = bench.host;
    // Set before LogIn, because Start asks for the session during that call.
    host.startSucceeds = false;
    const int codesBefore = host.newCodes;
    bench.LogIn();
    bench.ExpectIdleLook();
    EXPECT_EQ(host.prompts, (std::vector<std::wstring>{L"连接交易服务器失败"}));
    // No statement can be waited for while the user reads the box.
    EXPECT_FALSE(host.watchDuringPrompt);
    // The road reconnects after a refused start, so that the next click has a session to try; it
    // sends no "cancel".
    EXPECT_EQ(host.session, (Session{"start", "reconnect"}));
    EXPECT_EQ(host.Timers(), "");
    EXPECT_GT(host.newCodes, codesBefore);
}

// Fires events from inside the page's modal run, while SettlementDue is still on the stack. In the
// last case the page ends as Confirmed although the session was lost, and that answer must not
// bring the login back.
TEST(LogonRoad, WhileTheStatementPageIsOpen) {
    const struct {
        const char* name;
        std::function<void(LogonRoad&)> during;
        SettlementEnd end;
        std::vector<PageNotice> notices;
        bool loggingInAfter;
        const wchar_t* error;
        Session session;
    } cases[] = {
        // The user reads at leisure.
        {"the time-out",
         [](LogonRoad& r) { r.TimeoutTick(); },
         SettlementEnd::Confirmed,
         {},
         true,
         L"",
         Session{"start"}},
        // The page tells the user, and the chain ends once it has.
        {"the front going away",
         [](LogonRoad& r) { r.FrontLost(false); },
         SettlementEnd::FrontLost,
         {PageNotice::FrontLost},
         false,
         kSessionLost,
         Session{"start", "cancel"}},
        {"the ready session lost",
         [](LogonRoad& r) { r.FrontLost(true); },
         SettlementEnd::Confirmed,
         {PageNotice::Close},
         false,
         kSessionLost,
         Session{"start"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoadBench bench;
        RecordingHost& host = bench.host;
        LogonRoad& road = bench.road;
        bench.LogIn();
        host.pageEnd = c.end;
        // Stays false if the page is never run, so the later check also proves that the hook was
        // called.
        bool openDuring = false;
        // Captures locals by reference, which holds because SettlementDue calls it within the same
        // pass of the loop.
        host.whilePageOpen = [&] {
            openDuring = road.IsSettlementPageOpen();
            EXPECT_FALSE(host.Runs(LogonTimer::Timeout));
            c.during(road);
        };
        // The page takes two steps: the watch only requests it, and SettlementDue, called here in
        // the host's place, runs it.
        road.SettlementWatchTick(true, false, true);
        ASSERT_EQ(host.pageRequests, 1);
        road.SettlementDue();
        EXPECT_TRUE(openDuring);
        EXPECT_FALSE(road.IsSettlementPageOpen());
        EXPECT_EQ(host.notices, c.notices);
        EXPECT_EQ(road.IsLoggingIn(), c.loggingInAfter);
        EXPECT_EQ(road.ErrorText(), c.error);
        EXPECT_EQ(host.session, c.session);
    }
}

TEST(LogonRoad, TheWatchAsksForThePageOnlyForAnUnconfirmedStatementThatIsComplete) {
    const struct {
        bool queried, confirmed, ready, asks;
    } cases[] = {
        {true, false, true, true},   {false, false, true, false},  {true, true, true, false},
        {true, false, false, false}, {false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "queried " << c.queried << ", confirmed " << c.confirmed << ", ready "
                                        << c.ready);
        RoadBench bench;
        RecordingHost& host = bench.host;
        LogonRoad& road = bench.road;
        // Start alone turns the watch on; no click is needed for this check.
        road.Start();
        road.SettlementWatchTick(c.queried, c.confirmed, c.ready);
        EXPECT_EQ(host.pageRequests, c.asks ? 1 : 0);
        // The watch stops once it has asked, so one statement gives one request. For example,
        // queried but not ready gives 0 requests and leaves it running.
        EXPECT_EQ(host.Runs(LogonTimer::SettlementWatch), !c.asks);
    }
}

// Pins how far the bar may grow per stage: 76 of 306 at first, 122 at stage 6, 198 at stage 7 and
// the full width at stage 8. Stages 5 and 9 leave the first share as it is.
TEST(LogonRoad, TheBarGrowsToItsStagesShareAndWaitsThere) {
    const struct {
        const char* name;
        int stage; // 0: no step yet
        int width;
        const wchar_t* status;
    } cases[] = {
        {"login clicked", 0, 76, L""},
        {"stage 6", 6, 122, L"步骤"},
        {"stage 7", 7, 198, L"步骤"},
        {"stage 8", 8, kBarWidth, L"步骤"},
        {"another stage keeps the share", 5, 76, L"步骤"},
        {"stage 9 empties the status line", 9, 76, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoadBench bench;
        RecordingHost& host = bench.host;
        LogonRoad& road = bench.road;
        road.Start();
        if (c.stage != 0) {
            road.Progress(c.stage, L"步骤");
        }
        bench.TickBar();
        EXPECT_EQ(road.ProgressWidth(), c.width);
        EXPECT_EQ(road.StatusText(), c.status);
        // At its share the bar has nothing left to draw, so its timer must have stopped itself.
        EXPECT_FALSE(host.Runs(LogonTimer::Progress));
    }
}

TEST(LogonRoad, ASecondLoginStartsWithAnEmptyBarAndClearLines) {
    RoadBench bench;
    RecordingHost& host = bench.host;
    LogonRoad& road = bench.road;
    bench.LogIn();
    road.Progress(8, L"请求结算单确认");
    bench.TickBar();
    // The bar has to be full first, or the zero width after the failed login would prove nothing.
    ASSERT_EQ(road.ProgressWidth(), kBarWidth);
    road.NeedVerify();
    bench.ExpectIdleLook();
    EXPECT_TRUE(road.IsCodeRowShown());
    EXPECT_EQ(road.ProgressWidth(), 0);

    bench.LogIn();
    EXPECT_TRUE(road.IsLoggingIn());
    EXPECT_EQ(host.shownButton, kCancelButton);
    EXPECT_FALSE(host.shownInputs);
    EXPECT_EQ(road.ErrorText(), L"");
    EXPECT_EQ(road.StatusText(), L"");
    // The code row stays for the rest of the run.
    EXPECT_TRUE(road.IsCodeRowShown());
    bench.TickBar();
    // Back to the first share, 76. Had the share of stage 8 survived, these ticks would fill the
    // bar to 306.
    EXPECT_EQ(road.ProgressWidth(), kBarWidth / 4);
    EXPECT_EQ(host.Timers(), "timeout watch");
}

TEST(LogonRoad, TheFirstPasswordWindowRunsWithoutTheTimeOut) {
    RoadBench bench;
    RecordingHost& host = bench.host;
    LogonRoad& road = bench.road;
    bench.LogIn();
    road.FirstPassword();
    EXPECT_EQ(host.passwordChanges, 1);
    // False is also the default, so the count above is what proves the window ran.
    EXPECT_FALSE(host.timeoutDuringChange);
    bench.ExpectIdleLook();
}

TEST(LogonRoad, TheTimersRunAtTheirPaces) {
    RoadBench bench;
    RecordingHost& host = bench.host;
    LogonRoad& road = bench.road;
    bench.LogIn();
    road.Progress(6, L"步骤");
    // Holds paces in call order without their timers. The last 30 and 30000 repeat the first two,
    // as timers started again are recorded again.
    EXPECT_EQ(host.paces, (std::vector<unsigned>{30, 30000, 1000, 30, 30000}));
}

} // namespace
