/*
 * Drives the login dialog in a real window by sending it the messages that the user, the timers
 * and other modules would send, and checks its layout, state, texts and painting. A test typically
 * selects the skin and writes the account history before Open, since the dialog is built from
 * them, then sends messages and calls Settle before looking at the result. Where a parent matters,
 * a RecordingFrame stands in for the main frame and tells which messages reached it. Calls that
 * block on a modal window run beside a second function that finds that window and closes it.
 * Several tests also save pictures for a person to compare.
 */
#include "CCommonConfig.h"
#include "CFundListWnd.h"
#include "CPackager.h"
#include "CTradeServerManager.h"
#include "DialogTesting.h"
#include "CSysDPI.h"
#include "FixedDpi.h"
#include "GuiTesting.h"
#include "LogonDialogFixture.h"
#include "LogonMessages.h"
#include "LogonTesting.h"
#include "RecordingFrame.h"
#include "TradeControlMsg.h"
#include "TradeMessages.h"
#include "WindowCapture.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Gives the skin's part of the picture names; a number other than 1 counts as white.
const wchar_t* SkinName(int skin) {
    return skin == 1 ? L"dark" : L"white";
}

TEST_F(LogonDialogTest, ScalesItsLayoutWithTheSystem) {
    // A system scaled to 150 % with the terminal following it. The palette keeps the images of the real display, so
    // only the layout is looked at.
    const ScopedDpi scaled(150, 100, DPI_MODE_SYSTEM);
    // SetUp has already selected this skin, but before the scaling above took hold; it is selected
    // again under the new scale.
    SelectSkin(2);
    WriteHistory(L"10012345", L"10012345,", L"0", L"1");
    auto dialog = Open();
    dialog->SendMessage(WM_LOGON_NEED_VERIFY);
    Settle();
    CRect client;
    dialog->GetClientRect(&client);
    // 150 % is written as × 3 / 2 to keep the sum in whole numbers.
    EXPECT_EQ(client.Size(), CSize(CDlgFundLogon::kWidth * 3 / 2, CDlgFundLogon::kHeight * 3 / 2));
    CRect boxRect;
    dialog->GetAccountBox().GetWindowRect(&boxRect);
    dialog->ScreenToClient(&boxRect);
    // The box lies at (166, 182) and is 323 × 36 at 100 %: 166 × 1.5 = 249, 182 × 1.5 = 273 and 36
    // × 1.5 = 54.
    EXPECT_EQ(boxRect.left, 249);
    EXPECT_EQ(boxRect.top, 273);
    EXPECT_NEAR(boxRect.Width(), 484, 1); // 323 × 1.5, rounded at either edge
    EXPECT_EQ(boxRect.Height(), 54);
    dialog->DestroyWindow();
}

TEST_F(LogonDialogTest, TheUsersOwnPercentageWaitsForAScaledSystem) {
    // The user chose 150 % on a system at 100 %: layout, fonts and images all stay at 100 %, so no text outgrows its
    // place (the PNG is there to be looked at).
    const ScopedDpi chosen(100, 150, DPI_MODE_USER);
    SelectSkin(1);
    WriteHistory(L"10012345", L"10012345,", L"0", L"1");
    auto dialog = Open();
    Settle();
    CRect client;
    dialog->GetClientRect(&client);
    // The same size as without a chosen percentage: the user's 150 % has no effect here.
    EXPECT_EQ(client.Size(), CSize(CDlgFundLogon::kWidth, CDlgFundLogon::kHeight));
    EXPECT_FALSE(SaveWindowPng(dialog->GetSafeHwnd(), L"logon_user_percent_unscaled_system").empty());
    dialog->DestroyWindow();
}

TEST_F(LogonDialogTest, PaintsInBothSkinsWithARememberedAccount) {
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        SelectSkin(skin);
        WriteHistory(L"10012345", L"10012345,20026789,", L"0", L"1");
        auto dialog = Open();
        Settle();
        CRect client;
        dialog->GetClientRect(&client);
        EXPECT_EQ(client.Width(), CDlgFundLogon::kWidth);
        EXPECT_EQ(client.Height(), CDlgFundLogon::kHeight);
        // The code field exists from the start but stays hidden until a code is asked for.
        EXPECT_FALSE(::IsWindowVisible(Item(*dialog, IDC_LOGON_VERIFY_CODE)));
        CFundLogonDlg& box = dialog->GetAccountBox();
        EXPECT_STREQ(box.GetAccountText(), L"10012345");
        CRect boxRect;
        box.GetWindowRect(&boxRect);
        dialog->ScreenToClient(&boxRect);
        EXPECT_EQ(boxRect, CRect(166, 182, 166 + 323, 182 + 36));
        const std::wstring name = std::wstring(L"logon_") + SkinName(skin);
        EXPECT_FALSE(SaveWindowPng(dialog->GetSafeHwnd(), name.c_str()).empty());

        // Stands for a click on the account box's button, which opens the list of remembered
        // accounts.
        box.SendMessage(WM_TC_BUTTON_CLICK, CFundLogonDlg::IDC_ACCOUNT);
        CFundListWnd* list = box.GetList();
        // The list need not be there at once, so messages are pumped until it is visible. Without
        // it the measurements below would mean nothing, hence the fatal check.
        ASSERT_TRUE(LogonTesting::Pump([list] { return list->IsWindowVisible() != FALSE; }));
        Settle();
        CRect listRect;
        list->GetWindowRect(&listRect);
        box.GetWindowRect(&boxRect);
        // The list hangs directly under the box and shares its left and right edges. Its height is
        // 3 × 37 + 1 = 112 pixels.
        EXPECT_EQ(listRect, CRect(boxRect.left, boxRect.bottom, boxRect.right, boxRect.bottom + 3 * 37 + 1));
        // The list is a window of its own, so a picture of the dialog alone would not show it.
        EXPECT_TRUE(
            LogonTesting::SaveComposedPng(dialog->GetSafeHwnd(), list->GetSafeHwnd(), (name + L"_accounts").c_str()));
        dialog->DestroyWindow();
    }
}

TEST_F(LogonDialogTest, VerifyRequestShowsTheCodeRowOnceWithTheErrorLine) {
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        SelectSkin(skin);
        WriteHistory(L"10012345", L"10012345,", L"0", L"1");
        auto dialog = Open();
        HWND code = Item(*dialog, IDC_LOGON_VERIFY_CODE);
        HWND remember = Item(*dialog, IDC_LOGON_REMEMBER_ACCOUNT);
        // Taken before the first request, as the position the shift of the options row is measured
        // from.
        CRect before;
        ::GetWindowRect(remember, &before);
        // The request is sent twice on purpose: the first one moves the options row down by 312 -
        // 270 = 42 pixels, and the second must not add another 42.
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(::testing::Message() << "i " << i);
            dialog->SendMessage(WM_LOGON_NEED_VERIFY);
            EXPECT_TRUE(dialog->IsVerifyRowShown());
            EXPECT_TRUE(::IsWindowVisible(code));
            EXPECT_TRUE(::IsWindowVisible(Item(*dialog, IDC_LOGON_REFRESH_CODE)));
            EXPECT_FALSE(dialog->IsLoggingIn());
            const CString verify = dialog->GetVerifyCode();
            // Fatal, because the loop below indexes four characters.
            ASSERT_EQ(verify.GetLength(), 4);
            for (int d = 0; d < 4; ++d) {
                SCOPED_TRACE(::testing::Message() << "d " << d);
                EXPECT_TRUE(verify[d] >= L'0' && verify[d] <= L'9');
            }
        }
        CRect after;
        ::GetWindowRect(remember, &after);
        // The options row moves down under the code row, by the same amount however often it is shown.
        EXPECT_EQ(after.top - before.top, 312 - 270);
        ::SetFocus(code);
        Settle();
        const std::wstring name = std::wstring(L"logon_") + SkinName(skin) + L"_code";
        EXPECT_FALSE(SaveWindowPng(dialog->GetSafeHwnd(), name.c_str()).empty());
        dialog->DestroyWindow();
    }
}

TEST_F(LogonDialogTest, PasswordEditsShowBulletsAndTheirDefaultTexts) {
    auto dialog = Open();
    // FromHandlePermanent finds only controls that already have an MFC object attached and returns
    // null for others. The cast is unchecked, so it relies on these two controls being CEditCtrl.
    auto* password = static_cast<CEditCtrl*>(CWnd::FromHandlePermanent(Item(*dialog, IDC_LOGON_PASSWORD)));
    auto* code = static_cast<CEditCtrl*>(CWnd::FromHandlePermanent(Item(*dialog, IDC_LOGON_VERIFY_CODE)));
    ASSERT_NE(password, nullptr);
    ASSERT_NE(code, nullptr);
    // 0x25CF is the filled circle ● shown for each password character; 0 means that the code is
    // shown as typed.
    EXPECT_EQ(::SendMessageW(password->GetSafeHwnd(), EM_GETPASSWORDCHAR, 0, 0), 0x25CF);
    EXPECT_EQ(::SendMessageW(code->GetSafeHwnd(), EM_GETPASSWORDCHAR, 0, 0), 0);
    ::SetFocus(dialog->GetAccountBox().GetEdit()->GetSafeHwnd());
    // The hint is only drawn: the focus is elsewhere and the edit is empty, so its window text
    // stays empty as well.
    EXPECT_TRUE(password->IsShowingDefaultText());
    EXPECT_TRUE(Text(password->GetSafeHwnd()).IsEmpty());
    // Brings up the code row first, as the edit is hidden until then and could not be typed into
    // by a user.
    dialog->SendMessage(WM_LOGON_NEED_VERIFY);
    ::SetFocus(code->GetSafeHwnd());
    // Typed as single characters, because the limit applies to typing: of six digits the edit
    // keeps the first four.
    for (const wchar_t c : std::wstring(L"123456")) {
        ::SendMessageW(code->GetSafeHwnd(), WM_CHAR, c, 1);
    }
    EXPECT_STREQ(Text(code->GetSafeHwnd()), L"1234");
    ::SetWindowTextW(password->GetSafeHwnd(), L"secret");
    Settle();
    EXPECT_FALSE(SaveWindowPng(dialog->GetSafeHwnd(), L"logon_white_typed").empty());
    dialog->DestroyWindow();
}

TEST_F(LogonDialogTest, ServerLineHoversAndLetsGoButDoesNothingWhileLoggingIn) {
    auto dialog = Open();
    CRect window;
    dialog->GetWindowRect(&window);
    // Non-client mouse messages carry screen coordinates, so the window's corner is added to the
    // dialog's own x and y.
    const auto ncMove = [&](int x, int y) {
        dialog->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(window.left + x, window.top + y));
    };
    // HTNOWHERE: the press is the server line's, without starting a drag of the window.
    const auto ncPress = [&](int x, int y) {
        dialog->SendMessage(WM_NCLBUTTONDOWN, HTNOWHERE, MAKELPARAM(window.left + x, window.top + y));
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int state;
    };
    // The steps build on each other. "mouse gone" proves something only because "over the icon"
    // has just set the state to 1, and "press outside" needs the 1 left by "over the arrow".
    const Step steps[] = {
        {"over the name", [&] { ncMove(300, 160); }, 1},
        {"still over it", [&] { ncMove(310, 161); }, 1},
        {"below the line", [&] { ncMove(300, 200); }, 0},
        {"over the icon", [&] { ncMove(180, 160); }, 1},
        {"mouse gone", [&] { dialog->SendMessage(WM_NCMOUSELEAVE); }, 0},
        {"over the arrow", [&] { ncMove(472, 157); }, 1},
        {"press outside", [&] { ncPress(100, 300); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(dialog->GetServerLineState(), step.state);
        // A press or move that hides the dialog would go unnoticed in the line's state alone.
        EXPECT_TRUE(dialog->IsWindowVisible());
    }
    ncMove(300, 160);
    Settle();
    EXPECT_FALSE(SaveWindowPng(dialog->GetSafeHwnd(), L"logon_white_server_hover").empty());

    // The argument says whether the dialog is idle: false starts a login and true ends it.
    dialog->SetLogonState(false);
    EXPECT_TRUE(dialog->IsLoggingIn());
    // Starting a login drops the hover look, and the line stays dead until the login ends.
    EXPECT_EQ(dialog->GetServerLineState(), 0);
    ncMove(300, 160);
    EXPECT_EQ(dialog->GetServerLineState(), 0);
    // This press comes as a client message, so its coordinates are the dialog's own and need no
    // offset.
    dialog->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 160));
    EXPECT_EQ(dialog->GetServerLineState(), 0);
    dialog->SetLogonState(true);
    // Shows that the line was only suspended: after the login has ended it answers the mouse
    // again.
    ncMove(300, 160);
    EXPECT_EQ(dialog->GetServerLineState(), 1);
    dialog->DestroyWindow();
}

TEST_F(LogonDialogTest, PressOnTheServerLineRunsTheLatencyTestAndLetsTheLineGo) {
    RecordingFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    auto dialog = Open(&frame);
    CRect window;
    dialog->GetWindowRect(&window);
    // Starts at -1, which is no state of the line, so a latency window that was never seen fails
    // the check for 0 below.
    int stateWhileOpen = -1;
    // As the user presses it: on the caption, which must not start dragging the window once the test is closed.
    GuiTesting::RunWithTicks(
        [&] {
            // Does not return before the latency window is closed, so the second function has to
            // find that window and close it meanwhile.
            dialog->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(window.left + 300, window.top + 160));
            return 0;
        },
        [&] {
            HWND test = ::FindWindowW(L"DTestNetSpeed", nullptr);
            // Not there or not yet shown: returning false has the function called again at a later
            // tick.
            if (test == nullptr || !::IsWindowVisible(test)) {
                return false;
            }
            // Read while the window is still open, to show that the line lets go at the press and
            // not only after the test.
            stateWhileOpen = dialog->GetServerLineState();
            LogonTesting::PostKey(test, VK_ESCAPE);
            return true;
        });
    EXPECT_EQ(stateWhileOpen, 0);
    // No window of that class is left behind once the press has returned.
    EXPECT_EQ(::FindWindowW(L"DTestNetSpeed", nullptr), nullptr);
    EXPECT_EQ(dialog->GetServerLineState(), 0);
    CRect after;
    dialog->GetWindowRect(&after);
    // Equal rectangles mean that the press on the caption has not moved the dialog.
    EXPECT_EQ(after, window);
    Settle();
    // Left without a choice: the session stays on its front.
    EXPECT_FALSE(frame.Received(WM_SWITCH_FRONT));
    dialog->DestroyWindow();
    frame.DestroyWindow();
}

// Sends Escape twice, once during a login and once when idle, and tells the two apart by the
// dialog's visibility and by WM_CLOSE at the frame.
TEST_F(LogonDialogTest, EscapeEndsTheProgramOnlyWhenIdle) {
    RecordingFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    auto dialog = Open(&frame);
    Settle();
    // Showing the dialog has already told its parent to hide the main frame.
    EXPECT_TRUE(frame.Received(WM_HIDE_MAINFRAME));
    ::SetFocus(Item(*dialog, IDC_LOGON_PASSWORD));
    dialog->SetLogonState(false);
    // While logging in the inputs are disabled, so the key goes to the dialog itself.
    LogonTesting::PostKey(dialog->GetSafeHwnd(), VK_ESCAPE);
    Settle();
    // Checked only after Settle, since the key was posted and has to be handled before its absence
    // of effect means anything.
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_FALSE(frame.Received(WM_CLOSE));

    dialog->SetLogonState(true);
    ::SetFocus(dialog->GetAccountBox().GetEdit()->GetSafeHwnd());
    // Posted to the account's edit, which has the focus, and not to the dialog: the key has to
    // find its way up from the control.
    LogonTesting::PostKey(dialog->GetAccountBox().GetEdit()->GetSafeHwnd(), VK_ESCAPE);
    Settle();
    // Escape only hides the dialog; the window still exists and is destroyed below.
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_TRUE(frame.Received(WM_CLOSE));
    dialog->DestroyWindow();
    frame.DestroyWindow();
}

// Sends the switch to the dialog and expects it at the parent frame. The server's name is read
// before and after, since with these arguments it must not change.
TEST_F(LogonDialogTest, SwitchFrontReachesTheFrameAndShowsTheServer) {
    RecordingFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    auto dialog = Open(&frame);
    const CString before = dialog->GetServerName();
    dialog->SendMessage(WM_SWITCH_FRONT, 0, 1000);
    EXPECT_EQ(dialog->GetServerName(), before);
    Settle();
    EXPECT_TRUE(frame.Received(WM_SWITCH_FRONT));
    dialog->DestroyWindow();
    frame.DestroyWindow();
}

// Covers SetParam, which takes a packed bool and refuses a packed int, the guard against a second
// modal login dialog, and the centred position that the flag leads to.
TEST_F(LogonDialogTest, TakesItsCentringFlagAndRunsModallyOnlyOnce) {
    CDlgFundLogon dialog(nullptr);
    auto* other = new CPackager<int>(1);
    // The test holds a reference of its own across SetParam, so the package outlives the call
    // whether it is accepted or not.
    other->AddRef();
    EXPECT_FALSE(dialog.SetParam(other));
    other->Release();
    auto* centre = new CPackager<bool>(true);
    centre->AddRef();
    EXPECT_TRUE(dialog.SetParam(centre));
    centre->Release();

    // Another login dialog of the session holds the mutex: this one does not start.
    HANDLE running = CreateMutexW(nullptr, FALSE, L"FCC30528-F48A-4C9D-93E7-62EE4F44AB1E");
    ASSERT_NE(running, nullptr);
    // While the named mutex exists DoModal returns 0 at once, and the null handle shows that no
    // window was created.
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
    // Closing the last handle removes the mutex, so it does not reach into later tests.
    CloseHandle(running);

    ASSERT_TRUE(dialog.Create(IDD_FUND_LOGON, nullptr));
    CRect window;
    dialog.GetWindowRect(&window);
    CRect desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    // Centred through the flag given above. One pixel of tolerance allows for halving an odd
    // difference.
    EXPECT_NEAR(window.CenterPoint().x, desktop.CenterPoint().x, 1);
    EXPECT_NEAR(window.CenterPoint().y, desktop.CenterPoint().y, 1);
    // The icon comes from res\korv.ico of the trade directory.
    EXPECT_NE(dialog.GetIcon(FALSE), nullptr);
    EXPECT_NE(dialog.GetIcon(TRUE), nullptr);
    dialog.DestroyWindow();
}

TEST_F(LogonDialogTest, ALostFrontOrASilentOneEndsTheChainAndTheErrorLineSaysWhy) {
    // For a lost front wParam selects the text: 0 for a login in progress, 1 for a session that
    // was already trading. The last row sends the same message to an idle dialog, which must
    // ignore it.
    const struct {
        const char* name;
        bool loggingIn;
        UINT message;
        WPARAM wParam;
        const wchar_t* error; // null: the dialog stays as it was
    } cases[] = {
        {"front lost during the login", true, WM_LOGON_FRONT_LOST, 0, L"登录中断：与交易服务器的连接已断开"},
        {"front lost while trading", true, WM_LOGON_FRONT_LOST, 1, L"与交易服务器的连接已断开，请重新登录"},
        {"no answer in time", true, WM_TIMER, CDlgFundLogon::TIMER_LOGON_TIMEOUT, L"登录超时：交易服务器没有应答"},
        {"front lost while idle", false, WM_LOGON_FRONT_LOST, 0, nullptr},
    };
    for (const int skin : {1, 2}) {
        SelectSkin(skin);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", skin " << skin);
            auto dialog = Open();
            // Inverted, as SetLogonState takes true for idle.
            dialog->SetLogonState(!c.loggingIn);
            // The timeout's WM_TIMER is sent directly, so the test does not have to wait for the
            // real timer to run out.
            dialog->SendMessage(c.message, c.wParam, 0);
            Settle();
            EXPECT_FALSE(dialog->IsLoggingIn());
            // The button's text and the enabled password edit show the idle state. For the idle
            // case they show that nothing has changed.
            EXPECT_STREQ(Text(Item(*dialog, IDC_LOGON_SUBMIT)), L"交易登录");
            EXPECT_TRUE(::IsWindowEnabled(Item(*dialog, IDC_LOGON_PASSWORD)));
            EXPECT_STREQ(dialog->GetErrorText(), c.error != nullptr ? c.error : L"");
            if (c.message == WM_TIMER) {
                const std::wstring name = std::wstring(L"logon_") + SkinName(skin) + L"_timeout";
                EXPECT_FALSE(SaveWindowPng(dialog->GetSafeHwnd(), name.c_str()).empty());
            }
            // The error line stays until the next login click, also when the dialog is shown again.
            dialog->ShowWindow(SW_HIDE);
            dialog->ShowWindow(SW_SHOW);
            EXPECT_STREQ(dialog->GetErrorText(), c.error != nullptr ? c.error : L"");
            dialog->DestroyWindow();
        }
    }
}

// The progress bar's timer runs only while the bar moves: once it has reached its stage's share it stops, or a
// program that sits at the trading window would wake every 30 ms for good.
TEST_F(LogonDialogTest, TheProgressTimerStopsOnceTheBarHasReachedItsStagesShare) {
    const struct {
        const char* name;
        int stage; // 0: no step of the chain yet
    } cases[] = {
        {"login clicked", 0},
        {"the first step", 6},
        {"the second step", 7},
        {"the last step", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = Open();
        dialog->SetLogonState(false);
        // Passed by pointer to this local variable, which works because SendMessage returns only
        // after the message has been handled.
        const LogonProgressInfo info{c.stage, L"正在登录"};
        // Stage 0 sends no progress message, so the bar has only the share it gets from the login
        // click.
        if (c.stage != 0) {
            dialog->SendMessage(WM_LOGON_PROGRESS, LOGON_PROGRESS_KEY, reinterpret_cast<LPARAM>(&info));
        }
        // More ticks than a whole bar needs at 5 pixels a tick.
        for (int tick = 0; tick < 400; ++tick) {
            dialog->SendMessage(WM_TIMER, CDlgFundLogon::TIMER_LOGON_PROGRESS, 0);
        }
        // KillTimer fails for a timer that does not exist, so false here means that the dialog has
        // already stopped it. Had it still been running, this call would have removed it and
        // returned true.
        EXPECT_FALSE(::KillTimer(dialog->GetSafeHwnd(), CDlgFundLogon::TIMER_LOGON_PROGRESS));
        if (c.stage == 7) {
            Settle();
            EXPECT_FALSE(SaveWindowPng(dialog->GetSafeHwnd(), L"logon_white_logging_in").empty());
        }
        // Ends the login, so the dialog is destroyed in its idle state.
        dialog->SetLogonState(true);
        dialog->DestroyWindow();
    }
}

TEST_F(LogonDialogTest, ResetAndEndMessagesFromOtherModules) {
    auto dialog = Open();
    HWND password = Item(*dialog, IDC_LOGON_PASSWORD);
    ::SetWindowTextW(password, L"typed");
    // Starting a login turns the button into a cancel button and locks the password edit; the
    // reset below has to undo both.
    dialog->SetLogonState(false);
    EXPECT_STREQ(Text(Item(*dialog, IDC_LOGON_SUBMIT)), L"取消登录");
    EXPECT_FALSE(::IsWindowEnabled(password));
    dialog->SendMessage(WM_LOGON_RESET);
    EXPECT_FALSE(dialog->IsLoggingIn());
    EXPECT_STREQ(Text(Item(*dialog, IDC_LOGON_SUBMIT)), L"交易登录");
    EXPECT_TRUE(::IsWindowEnabled(password));
    // The reset also empties the password, so it has to be typed again. The hint does not count as
    // text.
    EXPECT_STREQ(Text(password), L"");
    dialog->SendMessage(WM_LOGON_END);
    // The end message only hides the dialog; the window stays until it is destroyed.
    EXPECT_FALSE(dialog->IsWindowVisible());
    dialog->DestroyWindow();
}

TEST_F(LogonDialogTest, BaseAnswersItsHookMessageAndClosesOnDelete) {
    auto dialog = Open();
    HWND window = dialog->GetSafeHwnd();
    // The answer is 1 and the dialog stays open; the two arguments are arbitrary.
    EXPECT_EQ(::SendMessageW(window, WM_DIALOG_HOOK_MESSAGE, 7, 9), 1);
    EXPECT_TRUE(::IsWindowVisible(window));
    // No DestroyWindow before this: deleting the object alone has to take its window along.
    dialog.reset();
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(LogonDialogTest, SoftKeyboardEditsThePassword) {
    auto dialog = Open();
    HWND password = Item(*dialog, IDC_LOGON_PASSWORD);
    struct Step {
        const wchar_t* before;
        int kind;
        const wchar_t* text;
        const wchar_t* after;
    };
    // Kind 0 adds the text, kind 1 removes the last character and an unknown kind such as 9
    // changes nothing. Removing from an empty edit leaves it empty. With the default text in the
    // edit, adding "7" gives "7" alone, and removing leaves the hint untouched.
    const Step steps[] = {
        {L"", 0, L"a", L"a"},
        {L"ab", 1, L"", L"a"},
        {L"a", 1, L"", L""},
        {L"", 1, L"", L""},
        // The edit's default text counts as empty.
        {L"交易密码", 0, L"7", L"7"},
        {L"交易密码", 1, L"", L"交易密码"},
        {L"12", 9, L"3", L"12"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << (&step - steps));
        ::SetWindowTextW(password, step.before);
        // A static callback without a dialog argument: it reaches the dialog that is currently
        // open.
        CDlgFundLogon::OnSoftKeyInput(step.kind, step.text);
        EXPECT_EQ(Text(password), step.after);
    }

    // The keyboard's "确定" is the login click only while the dialog is there to be used.
    ::SetWindowTextW(password, L"");
    // Counts login clicks by their prompts: with an empty password an accepted click brings up
    // exactly one, an ignored click none. Messages are pumped inside the call, so a click that is
    // handled a little later is caught as well.
    const auto submit = [&dialog] {
        return LogonTesting::AnswerPrompts([&dialog] {
            CDlgFundLogon::OnSoftKeyInput(2, L"");
            LogonTesting::Pump([] { return false; }, 300);
        });
    };
    EXPECT_EQ(submit().size(), 1u);
    dialog->EnableWindow(FALSE);
    EXPECT_TRUE(submit().empty()) << "held by a modal dialog";
    dialog->EnableWindow(TRUE);
    dialog->ShowWindow(SW_HIDE);
    EXPECT_TRUE(submit().empty()) << "hidden behind the trading window";

    // Destroys the dialog first, so the call below finds none to act on.
    dialog.reset();
    // Without a login dialog the callback does nothing.
    CDlgFundLogon::OnSoftKeyInput(0, L"x");
}

// The dialog's client area as it paints it, one 0x00RRGGBB value a pixel, rows from the top.
std::vector<DWORD> PaintedPixels(CDlgFundLogon& dialog, const CRect& area) {
    CRect client;
    dialog.GetClientRect(&client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = client.Width();
    // A negative height makes the bitmap run from the top down, so row 0 of the memory is the top
    // row of the dialog.
    info.bmiHeader.biHeight = -client.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // Has the dialog paint into the given DC, so windows lying over it on the screen do not
    // matter.
    dialog.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::GdiFlush();
    std::vector<DWORD> pixels;
    const auto* rows = static_cast<const DWORD*>(bits);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // At 32 bits a pixel the rows have no padding, so pixel (x, y) is at y × width + x.
            // The mask drops the top byte, which is no part of the colour.
            pixels.push_back(rows[y * client.Width() + x] & 0xFFFFFF);
        }
    }
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixels;
}

TEST_F(LogonDialogTest, TheHotlineKeepsItsLookOnceTheCodeRowShows) {
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        SelectSkin(skin);
        auto dialog = Open();
        Settle();
        const int H = CDlgFundLogon::kHeight;
        // An 18-pixel strip near the bottom, from 34 to 16 pixels above the edge, well away from
        // the rows that move.
        const CRect hotline(5, H - 34, CDlgFundLogon::kWidth - 1, H - 16);
        const std::vector<DWORD> before = PaintedPixels(*dialog, hotline);
        dialog->SendMessage(WM_LOGON_NEED_VERIFY);
        Settle();
        // Compares the strip pixel by pixel, so a shift by one pixel or another font smoothing
        // would show.
        EXPECT_TRUE(PaintedPixels(*dialog, hotline) == before);
        dialog->DestroyWindow();
    }
}

TEST_F(LogonDialogTest, TheSoftKeyboardLeavesTheCodeRowAndTheLoginButtonFree) {
    // Needed before the soft keyboard is asked for, since the dialog gets its other windows
    // through these factories.
    ASSERT_TRUE(DialogTesting::InstallFactories());
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        SelectSkin(skin);
        WriteHistory(L"10012345", L"10012345,", L"0", L"1");
        auto dialog = Open();
        // The code row has to be up before the keyboard opens, as it pushes the lower controls
        // down and so changes which places are free.
        dialog->SendMessage(WM_LOGON_NEED_VERIFY);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_SOFT_KEYBOARD, BN_CLICKED), 0);
        HWND keyboard = nullptr;
        ASSERT_TRUE(LogonTesting::Pump([&keyboard] {
            keyboard = GuiTesting::FindThreadWindow(L"软键盘");
            return keyboard != nullptr;
        }));
        Settle();
        CRect board;
        ::GetWindowRect(keyboard, &board);
        for (const int id : {IDC_LOGON_VERIFY_CODE, IDC_LOGON_REFRESH_CODE, IDC_LOGON_SUBMIT, IDC_LOGON_PASSWORD,
                             IDC_LOGON_REMEMBER_ACCOUNT, IDC_LOGON_AGREE}) {
            SCOPED_TRACE(testing::Message() << "control " << id);
            CRect control;
            ::GetWindowRect(Item(*dialog, id), &control);
            CRect overlap;
            // IntersectRect returns false when two rectangles share no area; touching edges do not
            // count as an overlap.
            EXPECT_FALSE(overlap.IntersectRect(&board, &control)) << board.left << "," << board.top;
        }
        // It still hangs beside the password line (y 259 of the dialog at the screen's corner), where the user types.
        CRect keyButton;
        ::GetWindowRect(Item(*dialog, IDC_LOGON_SOFT_KEYBOARD), &keyButton);
        EXPECT_GE(board.left, keyButton.right);
        EXPECT_EQ(board.top, 259);
        const std::wstring name = std::wstring(L"logon_") + SkinName(skin) + L"_code_keyboard";
        EXPECT_TRUE(LogonTesting::SaveComposedPng(dialog->GetSafeHwnd(), keyboard, name.c_str()));
        // Hidden, the dialog closes the keyboard, so the next skin gets a keyboard of its own.
        dialog->ShowWindow(SW_HIDE);
        EXPECT_FALSE(::IsWindow(keyboard));
        dialog->DestroyWindow();
    }
}

// Wherever the dialog lies, the keyboard opens inside the work area, by the dialog and off the form: the password
// row it types into, the code row, the check boxes and the login button. Open while the dialog is dragged there, it
// goes along.
TEST_F(LogonDialogTest, TheSoftKeyboardStaysOnTheScreenAndOffTheFormAtEveryEdge) {
    ASSERT_TRUE(DialogTesting::InstallFactories());
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // The x and y at which the dialog just touches the work area's right and bottom edges from
    // inside. The middle values lie halfway between those and the opposite edges.
    const int right = work.right - CDlgFundLogon::kWidth;
    const int bottom = work.bottom - CDlgFundLogon::kHeight;
    const int middleX = (work.left + right) / 2;
    const int middleY = (work.top + bottom) / 2;
    struct Place {
        const char* what;
        POINT at;
        const wchar_t* picture;
    };
    // The last two places push the dialog partly out of the work area: only 400 pixels of its
    // width, or 300 of its height, remain inside. The keyboard must stay inside all the same.
    const Place places[] = {
        {"left edge", {work.left, middleY}, nullptr},
        {"right edge", {right, middleY}, L"logon_keyboard_right_edge"},
        {"top edge", {middleX, work.top}, nullptr},
        {"bottom edge", {middleX, bottom}, nullptr},
        {"top-left corner", {work.left, work.top}, nullptr},
        {"top-right corner", {right, work.top}, nullptr},
        {"bottom-left corner", {work.left, bottom}, nullptr},
        {"bottom-right corner", {right, bottom}, L"logon_keyboard_bottom_right"},
        {"half off the right edge", {work.right - 400, middleY}, nullptr},
        {"partly below the bottom edge", {middleX, work.bottom - 300}, L"logon_keyboard_below_bottom"},
    };
    SelectSkin(1);
    auto dialog = Open();
    dialog->SendMessage(WM_LOGON_NEED_VERIFY);
    HWND keyboard = nullptr;
    // Clicks the keyboard button and waits for a visible keyboard. The handle is looked up anew
    // each time, because a keyboard closed with the dialog leaves an old one behind.
    const auto openKeyboard = [&] {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_SOFT_KEYBOARD, BN_CLICKED), 0);
        return LogonTesting::Pump([&keyboard] {
            keyboard = GuiTesting::FindThreadWindow(L"软键盘");
            return keyboard != nullptr && ::IsWindowVisible(keyboard);
        });
    };
    // Three demands at once: the keyboard lies within the work area, overlaps the dialog's window
    // and covers none of the listed controls. The overlap with the window catches a keyboard that
    // stayed behind when the dialog moved.
    const auto expectByTheDialogAndClear = [&] {
        Settle();
        CRect board;
        ::GetWindowRect(keyboard, &board);
        EXPECT_TRUE(::IsWindowVisible(keyboard));
        EXPECT_GE(board.left, work.left);
        EXPECT_GE(board.top, work.top);
        EXPECT_LE(board.right, work.right);
        EXPECT_LE(board.bottom, work.bottom);
        CRect self;
        dialog->GetWindowRect(&self);
        CRect overlap;
        EXPECT_TRUE(overlap.IntersectRect(&board, &self)) << "by the dialog, not where it was";
        for (const int id : {IDC_LOGON_PASSWORD, IDC_LOGON_SOFT_KEYBOARD, IDC_LOGON_VERIFY_CODE, IDC_LOGON_REFRESH_CODE,
                             IDC_LOGON_REMEMBER_ACCOUNT, IDC_LOGON_AGREE, IDC_LOGON_SUBMIT}) {
            SCOPED_TRACE(testing::Message() << "control " << id);
            CRect control;
            ::GetWindowRect(Item(*dialog, id), &control);
            EXPECT_FALSE(overlap.IntersectRect(&board, &control)) << board.left << "," << board.top;
        }
    };
    // Opened once before the loop, so the first place already finds a keyboard to drag along.
    // Later places use the one opened at the place before.
    ASSERT_TRUE(openKeyboard());
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        {
            SCOPED_TRACE("dragged there with the keyboard open");
            // Moves the window in one step without activating it; the keyboard has to follow from
            // the move alone.
            dialog->SetWindowPos(nullptr, place.at.x, place.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            expectByTheDialogAndClear();
        }
        {
            SCOPED_TRACE("opened there");
            // Hidden, the dialog closes its keyboard; shown again, a click opens a new one.
            dialog->ShowWindow(SW_HIDE);
            dialog->ShowWindow(SW_SHOW);
            ASSERT_TRUE(openKeyboard());
            expectByTheDialogAndClear();
        }
        if (place.picture != nullptr) {
            EXPECT_TRUE(LogonTesting::SaveComposedPng(dialog->GetSafeHwnd(), keyboard, place.picture));
        }
    }
    // Hiding closes the last keyboard before the dialog itself is destroyed.
    dialog->ShowWindow(SW_HIDE);
    dialog->DestroyWindow();
}

TEST_F(LogonDialogTest, DecliningTheRiskAgreementLeavesAgreeUnchecked) {
    ASSERT_TRUE(DialogTesting::InstallFactories());
    CTradeServerManager* servers = CTradeServerManager::GetInstance();
    // Both settings belong to the whole program and outlast this test, so their values are kept
    // and written back at the end.
    const bool needed = servers->m_bNeedRiskAgreement;
    const bool agreed = CCommonConfig::IsConfirmRiskByUser();
    servers->m_bNeedRiskAgreement = true;
    CCommonConfig::SetConfirmRiskByUser(false);
    WriteHistory(L"10012345", L"10012345,", L"0", L"1");
    auto dialog = Open();
    HWND agree = Item(*dialog, IDC_LOGON_AGREE);
    // The box is ticked at the start; otherwise the unticked box at the end would prove nothing.
    EXPECT_EQ(::SendMessageW(agree, BM_GETCHECK, 0, 0), BST_CHECKED);
    ::SetWindowTextW(Item(*dialog, IDC_LOGON_PASSWORD), L"pw123456");
    // Tells a declined agreement from one that never appeared: in both cases no login would be
    // running.
    bool asked = false;
    GuiTesting::RunWithTicks(
        [&dialog] {
            // With an account and a password in place the click gets past the input checks and
            // opens the agreement, which holds this call until it is closed.
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_SUBMIT, BN_CLICKED), 0);
            return INT_PTR{0};
        },
        [&asked] {
            HWND agreement = GuiTesting::FindThreadWindow(L"电子交易风险揭示书");
            if (agreement == nullptr) {
                return false;
            }
            // The cancel command is posted, not sent, so this function returns before the
            // agreement closes.
            asked = true;
            ::PostMessageW(agreement, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
    EXPECT_TRUE(asked);
    // Declining stops the login before it starts and also takes the tick away, so the user has to
    // agree anew.
    EXPECT_FALSE(dialog->IsLoggingIn());
    EXPECT_EQ(::SendMessageW(agree, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    dialog->DestroyWindow();
    servers->m_bNeedRiskAgreement = needed;
    CCommonConfig::SetConfirmRiskByUser(agreed);
}

} // namespace
