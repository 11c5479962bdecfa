/*
 * Drives the login dialog of the real program with posted keys and clicks, then judges it by what
 * its windows show: focus, text, visibility, owner and z-order. Tests that need remembered
 * accounts write them to the sandbox before Start, because the dialog takes them up at start. Each
 * test then waits for an idle login dialog before it touches anything. Input is handled in another
 * process, so an expected change is polled with WaitUntil, while HoldsFor checks that a state
 * lasts.
 */
#include "LoginRoadTesting.h"
#include "WindowLookup.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using LoginDialogRoadTest = LoginRoadTesting;

// The account box's arrow at 100 %: inside the box at (297, 10), 16 x 16.
constexpr POINT kArrowInBox{305, 18};

// The drop-down of remembered accounts: a visible tool window of the program that the login dialog owns.
HWND DropDownOf(HWND logon) {
    // The callback has no captures, so the owner to look for and the window found travel through
    // the LPARAM.
    struct Search {
        HWND owner;
        HWND found;
    } search{logon, nullptr};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s->owner &&
                (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0) {
                // Returning FALSE ends the enumeration at the first match; with no match, found
                // stays null.
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Clicks the arrow and waits up to ten seconds for the list; null means it did not open. The child
// window under (305, 18) is the arrow, and (8, 8) is that same point counted from the arrow's own
// corner: 305 - 297 and 18 - 10.
HWND OpenDropDown(HWND logon) {
    HWND box = GetParent(FindDescendant(logon, IDC_ACCOUNT_BOX, L"Edit"));
    ClickAt(ChildWindowFromPoint(box, kArrowInBox), POINT{8, 8});
    HWND list = nullptr;
    WaitUntil([&] { return (list = DropDownOf(logon)) != nullptr; }, 10000);
    return list;
}

TEST_F(LoginDialogRoadTest, EscWithTheDropDownOpenClosesOnlyTheDropDown) {
    ASSERT_TRUE(WriteAccountHistory(L"000001", L"000003,000001,", false, true));
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    HWND list = OpenDropDown(logon);
    ASSERT_NE(list, nullptr) << "the drop-down did not open";
    // The focus has to stay in the account edit, since Type posts the next Esc to whichever window
    // holds it.
    EXPECT_EQ(FocusOf(logon), AccountEdit(logon));
    Save(list, L"login_keys_dropdown");

    Type(logon, VK_ESCAPE, L'\x1B');
    // IsWindowVisible is false for a destroyed window as well as a hidden one, so either way of
    // closing passes.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(list); }, kStepTimeout));
    EXPECT_TRUE(HoldsFor([&] { return program->IsRunning() && ShowsIdleLogon(*program); }, kSwapPeriod));
    EXPECT_EQ(TextOf(AccountEdit(logon)), L"000001");

    // Without the drop-down, Esc ends the program as before.
    Type(logon, VK_ESCAPE, L'\x1B');
    EXPECT_EQ(program->WaitForExit(kStepTimeout), 0);
}

TEST_F(LoginDialogRoadTest, TabGoesOnlyToTheFormsVisibleInputsAndSpaceTypesNothingAway) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    ASSERT_TRUE(WriteAccountHistory(L"000001", L"000001,", false, true));
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    HWND account = AccountEdit(logon);
    HWND password = PasswordEdit(logon);
    ClickAt(password, POINT{20, 10});
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(logon) == password; }, kStepTimeout));

    // Presses Tab the given number of times and returns the distinct windows that got the focus.
    // Repeated stops collapse in the set, so the result tells which windows were reached, not in
    // what order.
    const auto tabRound = [&](int presses) {
        std::set<HWND> reached;
        for (int i = 0; i < presses; ++i) {
            SCOPED_TRACE(::testing::Message() << "i " << i);
            // Read before the key: the program may have moved the focus by the time Type returns.
            const HWND before = FocusOf(logon);
            Type(logon, VK_TAB, L'\t');
            // A timeout is not a failure here: the unchanged focus is recorded again, and the
            // caller's comparison of sets decides.
            WaitUntil([&] { return FocusOf(logon) != before; }, 5000);
            const HWND focus = FocusOf(logon);
            EXPECT_TRUE(IsWindowVisible(focus)) << "Tab " << i << " focused a hidden window";
            reached.insert(focus);
        }
        return reached;
    };
    // Four presses go twice round two edits, so a third tab stop would turn up as an extra
    // element.
    EXPECT_EQ(tabRound(4), (std::set<HWND>{account, password}));
    // Space where Tab left the focus is no click on anything.
    Type(logon, VK_SPACE, L' ');
    EXPECT_TRUE(HoldsFor([&] { return program->IsRunning() && ShowsIdleLogon(*program); }, kSwapPeriod));

    // Enter in the account edit still moves on to the password edit.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Tab is pressed only while the focus is elsewhere, so the loop ends on the account
            // edit whichever edit it starts from.
            if (FocusOf(logon) != account) {
                Type(logon, VK_TAB, L'\t');
            }
            return FocusOf(logon) == account;
        },
        kStepTimeout));
    Type(logon, VK_RETURN, L'\r');
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(logon) == password; }, kStepTimeout));

    // With the verification row shown, Tab takes its edit in too.
    ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, L"654321"));
    HWND code = FindDescendant(logon, IDC_LOGON_VERIFY_CODE, L"Edit");
    // Submitting locks the dialog for a while, so the row must be visible and the dialog idle
    // again before the Tabs are sent.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(code) && ShowsIdleLogon(*program); }, kStepTimeout));
    // Three edits now, so six presses again make two rounds.
    EXPECT_EQ(tabRound(6), (std::set<HWND>{account, password, code}));
    EXPECT_TRUE(program->IsRunning());
}

TEST_F(LoginDialogRoadTest, ForgottenAccountOpensInFrontOfTheLogin) {
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    Click(FindDescendant(logon, IDC_LOGON_FORGOT_ACCOUNT));
    HWND dialog = program->WaitForWindow(L"忘记资金账号", kStepTimeout);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), logon);
    // Above the login dialog in the z-order.
    bool above = false;
    // GW_HWNDNEXT steps downwards in the z-order, so meeting the login dialog on the way from the
    // forgotten-account dialog proves that it lies below.
    for (HWND below = GetWindow(dialog, GW_HWNDNEXT); below != nullptr; below = GetWindow(below, GW_HWNDNEXT)) {
        above = above || below == logon;
    }
    EXPECT_TRUE(above);
    Save(dialog, L"login_forgot_account");
    Click(FindDescendant(dialog, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return program->Window(L"忘记资金账号") == nullptr; }, kStepTimeout));
    EXPECT_TRUE(ShowsIdleLogon(*program));
}

// Runs the program twice on one sandbox. The inner block ends the first run and destroys its
// process object before the second Start, so the second run knows only what the first one saved.
TEST_F(LoginDialogRoadTest, AnAccountNotToBeRememberedIsGoneAfterARestart) {
    ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
    ASSERT_TRUE(WriteAccountHistory(L"000001", L"000003,000001,", false, true));
    {
        auto program = Start();
        HWND logon = WaitForIdleLogon(*program);
        ASSERT_NE(logon, nullptr);
        HWND remember = FindDescendant(logon, IDC_LOGON_REMEMBER_ACCOUNT);
        ASSERT_EQ(SendMessageW(remember, BM_GETCHECK, 0, 0), BST_CHECKED);
        Click(remember);
        ASSERT_TRUE(
            WaitUntil([&] { return SendMessageW(remember, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }, kStepTimeout));
        ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
        HWND settlement = WaitForSettlement(*program);
        ASSERT_NE(settlement, nullptr);
        // Esc leaves the statement unconfirmed and leads back to the login dialog, from where the
        // program can be closed normally.
        PressKey(settlement, VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return ShowsIdleLogon(*program); }, kStepTimeout));
        Click(FindDescendant(logon, IDC_DIALOG_CLOSE));
        // The file is read only after the exit, so it also holds whatever the program writes while
        // closing.
        ASSERT_EQ(program->WaitForExit(kStepTimeout), 0);
    }
    // Of "000003,000001," only 000001 is taken out; the other account and its trailing comma stay.
    EXPECT_EQ(ReadAccountHistory(L"UserNameMoxHistory"), L"000003,");
    EXPECT_EQ(ReadAccountHistory(L"SaveUserName"), L"0");

    // The next start shows an empty box, not the older account, and the box unticked as it was saved.
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    EXPECT_EQ(TextOf(AccountEdit(logon)), L"");
    EXPECT_EQ(SendMessageW(FindDescendant(logon, IDC_LOGON_REMEMBER_ACCOUNT), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    Save(logon, L"login_not_remembered");
}

TEST_F(LoginDialogRoadTest, AHiddenAccountIsMaskedOneWayInTheBoxAndTheList) {
    ASSERT_TRUE(WriteAccountHistory(L"000001", L"000003,000001,", true, true));
    auto program = Start();
    HWND logon = WaitForIdleLogon(*program);
    ASSERT_NE(logon, nullptr);
    HWND account = AccountEdit(logon);
    // An edit without masking answers 0 here, so the star proves that the hide flag written above
    // reached the box.
    EXPECT_EQ(SendMessageW(account, EM_GETPASSWORDCHAR, 0, 0), L'*');
    HWND list = OpenDropDown(logon);
    ASSERT_NE(list, nullptr);
    // The box and the list next to each other, to be looked at: six stars each.
    Save(logon, L"login_hidden_box");
    Save(list, L"login_hidden_list");
}

} // namespace
