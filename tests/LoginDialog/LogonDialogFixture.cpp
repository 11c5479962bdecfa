/*
 * Sets up and undoes what the login dialog's tests share: the palette, the skin and the
 * remembered-accounts file. SetUp moves a real accounts file out of the way, and TearDown puts it
 * back. In between, a test picks a skin, writes the history, opens the dialog and drives it by
 * window messages, with Settle letting the outstanding ones through.
 */
#include "LogonDialogFixture.h"

#include "AccountHistoryFile.h"
#include "ColorConfig.h"
#include "LogonTesting.h"
#include "resource.h"

void LogonDialogTest::SetUp() {
    ASSERT_NE(m_env.Env(), nullptr);
    m_palette = m_env.Env()->GetMemberAs<CARPalette>(GENV_AR_PALETTE);
    ASSERT_NE(m_palette, nullptr);
    m_file = AccountHistoryFile::DefaultPath();
    m_backup = m_file + L".testbackup";
    // FALSE lets the copy replace a backup left by an earlier run. The result tells TearDown
    // whether there is a file to bring back.
    m_hadFile = CopyFileW(m_file, m_backup, FALSE) != FALSE;
    DeleteFileW(m_file);
    SelectSkin(2);
}

void LogonDialogTest::TearDown() {
    SelectSkin(1);
    // GetMemberAs handed out a reference that this fixture has to give back.
    if (m_palette != nullptr) {
        m_palette->Release();
    }
    DeleteFileW(m_file);
    if (m_hadFile) {
        MoveFileExW(m_backup, m_file, MOVEFILE_REPLACE_EXISTING);
    }
}

// Configuration and palette each hold the skin, so both are switched together. Needs m_palette to
// be set.
void LogonDialogTest::SelectSkin(int skin) {
    ColorConfig::GetInstance()->SetClientSkinColorNotSave(skin);
    m_palette->SelectSkin(skin);
}

std::unique_ptr<CDlgFundLogon> LogonDialogTest::Open(CWnd* parent) {
    auto dialog = std::make_unique<CDlgFundLogon>(parent);
    // EXPECT rather than ASSERT: a fatal assertion can only be used in a function returning void.
    EXPECT_TRUE(dialog->Create(IDD_FUND_LOGON, parent));
    dialog->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog->ShowWindow(SW_SHOW);
    dialog->SetForegroundWindow();
    dialog->UpdateWindow();
    return dialog;
}

void LogonDialogTest::Settle() {
    LogonTesting::Flush();
    // The condition is never met, so the pump runs until its limit of 200.
    LogonTesting::Pump([] { return false; }, 200);
}

HWND LogonDialogTest::Item(const CDlgFundLogon& dialog, int id) {
    return ::GetDlgItem(dialog.GetSafeHwnd(), id);
}

CString LogonDialogTest::Text(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

void LogonDialogTest::WriteHistory(const wchar_t* last, const wchar_t* users, const wchar_t* hide,
                                   const wchar_t* save) const {
    const struct {
        const wchar_t* key;
        const wchar_t* value;
    } keys[] = {{L"LastLogonMoxHistory", last},
                {L"UserNameMoxHistory", users},
                {L"HideUserName", hide},
                {L"SaveUserName", save}};
    // Null is skipped here because WritePrivateProfileStringW would take it as an order to delete
    // the key. A value written by an earlier call therefore stays.
    for (const auto& key : keys) {
        if (key.value != nullptr) {
            WritePrivateProfileStringW(L"Logon", key.key, key.value, m_file);
        }
    }
}

CString LogonDialogTest::ReadKey(const wchar_t* key) const {
    wchar_t text[256] = {};
    GetPrivateProfileStringW(L"Logon", key, L"<none>", text, 256, m_file);
    return text;
}

std::vector<CString> LogonDialogTest::StoredKeys() const {
    std::vector<CString> keys;
    wchar_t sections[1024] = {};
    GetPrivateProfileSectionNamesW(sections, 1024, m_file);
    // The names come as strings one after another, closed by an empty one; each step passes a name
    // and its terminator.
    for (const wchar_t* section = sections; *section != L'\0'; section += wcslen(section) + 1) {
        wchar_t names[1024] = {};
        // A null key asks for the names of the section's keys instead of a value. An entry then
        // reads like "Logon.HideUserName".
        GetPrivateProfileStringW(section, nullptr, L"", names, 1024, m_file);
        for (const wchar_t* name = names; *name != L'\0'; name += wcslen(name) + 1) {
            keys.push_back(CString(section) + L"." + name);
        }
    }
    return keys;
}

void LogonDialogTest::ClickLogonWithoutPassword(CDlgFundLogon& dialog) {
    ::SetWindowTextW(Item(dialog, IDC_LOGON_PASSWORD), L"");
    // The click is sent, so it returns only after the prompt is closed; AnswerPrompts does that
    // and collects the texts.
    const auto prompts = LogonTesting::AnswerPrompts(
        [&dialog] { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGON_SUBMIT, BN_CLICKED), 0); });
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find(L"请输入交易密码"), std::wstring::npos);
}
