#include "CFundListWnd.h"
#include "LogonDialogFixture.h"
#include "LogonTesting.h"
#include "TradeControlMsg.h"
#include "TradeMessages.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using LogonTesting::PostKey;

struct Keys {
    const wchar_t* last;
    const wchar_t* users;
    const wchar_t* hide;
    const wchar_t* save;
};

enum class Action { None, Save, SaveTwice, Delete };

struct HistoryCase {
    const char* name;
    Keys before;
    // The account box and the remember check box right after the dialog opened.
    const wchar_t* shown;
    bool remembered;
    Action action;
    const wchar_t* account; // Save: the account logged in with
    bool remember;          // Save: the remember check box at the login
    int index;              // Delete: the lParam of WM_ACCOUNT_DELETED
    Keys after;
    std::vector<CString> history;
};

TEST_F(LogonDialogTest, RememberedAccountsRoundTripThroughTheFile) {
    const HistoryCase cases[] = {
        {"no final comma",
         {L"", L"1001,2002", L"0", L"1"},
         L"1001",
         true,
         Action::None,
         nullptr,
         false,
         0,
         {L"", L"1001,2002", L"0", L"1"},
         {L"1001"}},
        {"save twice",
         {nullptr, nullptr, nullptr, nullptr},
         L"",
         true,
         Action::SaveTwice,
         L"3003",
         true,
         0,
         {L"3003", L"3003,", L"0", L"1"},
         {L"3003"}},
        {"save adds at the end",
         {L"1001", L"1001,", L"0", L"1"},
         L"1001",
         true,
         Action::Save,
         L"2002",
         true,
         0,
         {L"2002", L"1001,2002,", L"0", L"1"},
         {L"1001", L"2002"}},
        {"unchecked remember forgets the account",
         {L"2002", L"1001,2002,", L"0", L"1"},
         L"2002",
         true,
         Action::Save,
         L"1001",
         false,
         0,
         {L"2002", L"2002,", L"0", L"0"},
         {L"2002"}},
        {"delete the current account",
         {L"1001", L"1001,2002,", L"0", L"1"},
         L"1001",
         true,
         Action::Delete,
         nullptr,
         false,
         0,
         {L"", L"2002,", L"0", L"1"},
         {L"2002"}},
        {"delete another entry",
         {L"1001", L"1001,2002,", L"0", L"1"},
         L"1001",
         true,
         Action::Delete,
         nullptr,
         false,
         1,
         {L"1001", L"1001,", L"0", L"1"},
         {L"1001"}},
        {"SaveUserName 0 starts empty",
         {L"1001", L"", L"0", L"0"},
         L"",
         false,
         Action::None,
         nullptr,
         false,
         0,
         {L"1001", L"", L"0", L"0"},
         {}},
        {"SaveUserName 0 starts empty beside older accounts",
         {L"1001", L"2002,", L"0", L"0"},
         L"",
         false,
         Action::None,
         nullptr,
         false,
         0,
         {L"1001", L"2002,", L"0", L"0"},
         {L"2002"}},
        {"negative delete index",
         {L"1001", L"1001,2002,", L"0", L"1"},
         L"1001",
         true,
         Action::Delete,
         nullptr,
         false,
         -1,
         {L"1001", L"1001,2002,", L"0", L"1"},
         {L"1001", L"2002"}},
        {"delete index past the end",
         {L"1001", L"1001,2002,", L"0", L"1"},
         L"1001",
         true,
         Action::Delete,
         nullptr,
         false,
         2,
         {L"1001", L"1001,2002,", L"0", L"1"},
         {L"1001", L"2002"}},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(m_file);
        WriteHistory(c.before.last, c.before.users, c.before.hide, c.before.save);
        auto dialog = Open();
        CFundLogonDlg& box = dialog->GetAccountBox();
        EXPECT_STREQ(box.GetAccountText(), c.shown);
        // The remember check box shows what was saved; a first start offers remembering.
        EXPECT_EQ(::SendMessageW(Item(*dialog, IDC_LOGON_REMEMBER_ACCOUNT), BM_GETCHECK, 0, 0),
                  c.remembered ? BST_CHECKED : BST_UNCHECKED);
        switch (c.action) {
        case Action::None:
            break;
        case Action::Save:
        case Action::SaveTwice:
            box.SetAccountText(c.account);
            ClickLogonWithoutPassword(*dialog);
            EXPECT_STREQ(dialog->GetAccount(), c.account);
            ::SendMessageW(Item(*dialog, IDC_LOGON_REMEMBER_ACCOUNT), BM_SETCHECK,
                           c.remember ? BST_CHECKED : BST_UNCHECKED, 0);
            dialog->SaveAccountHistory();
            if (c.action == Action::SaveTwice) {
                dialog->SaveAccountHistory();
            }
            break;
        case Action::Delete:
            dialog->SendMessage(WM_ACCOUNT_DELETED, 0, c.index);
            break;
        }
        const wchar_t* absent = L"<none>";
        EXPECT_STREQ(ReadKey(L"LastLogonMoxHistory"), c.after.last != nullptr ? c.after.last : absent);
        EXPECT_STREQ(ReadKey(L"UserNameMoxHistory"), c.after.users != nullptr ? c.after.users : absent);
        EXPECT_STREQ(ReadKey(L"HideUserName"), c.after.hide != nullptr ? c.after.hide : absent);
        EXPECT_STREQ(ReadKey(L"SaveUserName"), c.after.save != nullptr ? c.after.save : absent);
        EXPECT_EQ(dialog->GetHistory(), c.history);
        // The file holds the four keys and nothing else: no password, no other section.
        for (const CString& key : StoredKeys()) {
            EXPECT_TRUE(key == L"Logon.LastLogonMoxHistory" || key == L"Logon.UserNameMoxHistory" ||
                        key == L"Logon.HideUserName" || key == L"Logon.SaveUserName")
                << LogonTesting::Utf8(key);
        }
        dialog->DestroyWindow();
    }
}

TEST_F(LogonDialogTest, AHiddenAccountLogsInWithTheRealEntry) {
    WriteHistory(L"10012345", L"10012345,20026789,", L"1", L"1");
    auto dialog = Open();
    CFundLogonDlg& box = dialog->GetAccountBox();
    CEditCtrl* edit = box.GetEdit();
    ASSERT_NE(edit, nullptr);
    CFundListWnd* list = box.GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(edit->GetPwdFlag());
    EXPECT_EQ(::SendMessageW(edit->GetSafeHwnd(), EM_GETPASSWORDCHAR, 0, 0), L'*');
    // The list masks its entries the way the edit masks the account.
    EXPECT_STREQ(list->GetDisplayText(1), L"********");
    EXPECT_STREQ(dialog->GetAccount(), L"10012345");

    const auto choose = [&](int row) {
        box.SendMessage(WM_TC_BUTTON_CLICK, CFundLogonDlg::IDC_ACCOUNT);
        ASSERT_TRUE(LogonTesting::Pump([list] { return list->IsWindowVisible() != FALSE; }));
        EXPECT_TRUE(box.IsOpen());
        LogonTesting::PostClick(list->GetSafeHwnd(), POINT{20, row * 37 + 18});
        ASSERT_TRUE(LogonTesting::Pump([list] { return list->IsWindowVisible() == FALSE; }));
        Settle();
    };
    choose(1);
    // The box shows the list's masked text; the account comes from the history.
    EXPECT_STREQ(box.GetAccountText(), L"********");
    EXPECT_STREQ(dialog->GetAccount(), L"20026789");
    EXPECT_FALSE(box.IsOpen());
    ClickLogonWithoutPassword(*dialog);
    EXPECT_STREQ(dialog->GetAccount(), L"20026789");
    // The prompt gives the activation back only once its window has gone.
    Settle();

    // Forgetting an account refills the list, so the rows keep matching the history.
    ::SendMessageW(Item(*dialog, IDC_LOGON_REMEMBER_ACCOUNT), BM_SETCHECK, BST_UNCHECKED, 0);
    dialog->SaveAccountHistory();
    EXPECT_EQ(dialog->GetHistory(), (std::vector<CString>{L"10012345"}));
    EXPECT_EQ(list->GetCurrentTexts(), dialog->GetHistory());
    EXPECT_STREQ(ReadKey(L"HideUserName"), L"1");
    choose(0);
    EXPECT_STREQ(dialog->GetAccount(), L"10012345");

    // Showing the account again puts the real text into the box.
    LogonTesting::PostClick(Item(*dialog, IDC_LOGON_HIDE_ACCOUNT), POINT{5, 9});
    Settle();
    EXPECT_FALSE(edit->GetPwdFlag());
    EXPECT_STREQ(box.GetAccountText(), L"10012345");
    EXPECT_STREQ(list->GetDisplayText(0), L"10012345");
    dialog->DestroyWindow();
}

TEST_F(LogonDialogTest, ChoosingAnotherAccountEmptiesThePassword) {
    WriteHistory(L"10012345", L"10012345,20026789,", L"0", L"1");
    auto dialog = Open();
    CFundLogonDlg& box = dialog->GetAccountBox();
    CFundListWnd* list = box.GetList();
    ASSERT_NE(list, nullptr);
    HWND password = Item(*dialog, IDC_LOGON_PASSWORD);
    const auto choose = [&](int row) {
        ASSERT_TRUE(LogonTesting::Pump([list] { return list->IsHiding() == FALSE; }));
        box.SendMessage(WM_TC_BUTTON_CLICK, CFundLogonDlg::IDC_ACCOUNT);
        ASSERT_TRUE(LogonTesting::Pump([list] { return list->IsWindowVisible() != FALSE; }));
        LogonTesting::PostClick(list->GetSafeHwnd(), POINT{20, row * 37 + 18});
        ASSERT_TRUE(LogonTesting::Pump([list] { return list->IsWindowVisible() == FALSE; }));
        Settle();
    };
    struct Step {
        const char* what;
        int row;
        const wchar_t* account;
        const wchar_t* password;
    };
    const Step steps[] = {
        {"another account", 1, L"20026789", L""},
        {"the same account again", 1, L"20026789", L"typed"},
        {"back to the first", 0, L"10012345", L""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ::SetWindowTextW(password, L"typed");
        ASSERT_NO_FATAL_FAILURE(choose(step.row));
        EXPECT_STREQ(dialog->GetAccount(), step.account);
        EXPECT_STREQ(Text(password), step.password);
    }
    dialog->DestroyWindow();
}

// Hidden accounts of one length share their mask, so the box alone cannot tell whether the chosen one went.
TEST_F(LogonDialogTest, DeletingAHiddenEntryKeepsOnlyARememberedAccountChosen) {
    const struct {
        const char* what;
        int deletedRow;
        const wchar_t* account;
        const wchar_t* history;
    } cases[] = {
        {"another entry", 0, L"30031234", L"20026789,30031234,"},
        {"the chosen entry", 2, L"10012345", L"10012345,20026789,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHistory(L"10012345", L"10012345,20026789,30031234,", L"1", L"1");
        auto dialog = Open();
        CFundLogonDlg& box = dialog->GetAccountBox();
        CFundListWnd* list = box.GetList();
        ASSERT_NE(list, nullptr);
        const auto openList = [&] {
            // A list that has just closed does not open again at once.
            ASSERT_TRUE(LogonTesting::Pump([list] { return list->IsHiding() == FALSE; }));
            box.SendMessage(WM_TC_BUTTON_CLICK, CFundLogonDlg::IDC_ACCOUNT);
            ASSERT_TRUE(LogonTesting::Pump([list] { return list->IsWindowVisible() != FALSE; }));
        };
        ASSERT_NO_FATAL_FAILURE(openList());
        LogonTesting::PostClick(list->GetSafeHwnd(), POINT{20, 2 * 37 + 18});
        ASSERT_TRUE(LogonTesting::Pump([list] { return list->IsWindowVisible() == FALSE; }));
        Settle();
        ASSERT_STREQ(box.GetAccountText(), L"********");

        // The delete mark at the right end of the row.
        ASSERT_NO_FATAL_FAILURE(openList());
        CRect rows;
        list->GetClientRect(&rows);
        LogonTesting::PostClick(list->GetSafeHwnd(), POINT{rows.right - 15, c.deletedRow * 37 + 18});
        ASSERT_TRUE(LogonTesting::Pump([&] { return dialog->GetHistory().size() == 2; }));
        Settle();
        EXPECT_EQ(box.GetAccountText().GetLength(), 8);
        EXPECT_STREQ(dialog->GetAccount(), c.account);
        EXPECT_STREQ(ReadKey(L"UserNameMoxHistory"), c.history);
        ClickLogonWithoutPassword(*dialog);
        EXPECT_STREQ(dialog->GetAccount(), c.account);
        Settle();
        dialog->SaveAccountHistory();
        EXPECT_STREQ(ReadKey(L"UserNameMoxHistory"), c.history);
        dialog->DestroyWindow();
    }
}

TEST_F(LogonDialogTest, TheAccountBoxHandsItsKeysToTheDialog) {
    auto dialog = Open();
    CFundLogonDlg& box = dialog->GetAccountBox();
    HWND account = box.GetEdit()->GetSafeHwnd();
    HWND password = Item(*dialog, IDC_LOGON_PASSWORD);

    ::SetFocus(account);
    for (const UINT key : {UINT{'1'}, UINT{VK_SPACE}, UINT{'2'}}) {
        PostKey(account, key);
    }
    Settle();
    // Space never reaches the edit, so it cannot become part of an account.
    EXPECT_STREQ(box.GetAccountText(), L"12");
    EXPECT_EQ(::GetFocus(), account);

    PostKey(account, VK_TAB);
    Settle();
    EXPECT_EQ(::GetFocus(), password);

    ::SetFocus(account);
    PostKey(account, VK_RETURN);
    Settle();
    EXPECT_EQ(::GetFocus(), password);

    // Enter in the password edit is the login click, which stops at the empty password.
    const auto prompts = LogonTesting::AnswerPrompts([&] {
        PostKey(password, VK_RETURN);
        LogonTesting::Pump([] { return false; }, 600);
    });
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find(L"请输入交易密码"), std::wstring::npos);
    EXPECT_STREQ(dialog->GetAccount(), L"12");

    // With the code row, Enter in the password edit moves on to the code.
    dialog->SendMessage(WM_LOGON_NEED_VERIFY);
    ::SetFocus(password);
    PostKey(password, VK_RETURN);
    Settle();
    EXPECT_EQ(::GetFocus(), Item(*dialog, IDC_LOGON_VERIFY_CODE));
    dialog->DestroyWindow();
}

} // namespace
