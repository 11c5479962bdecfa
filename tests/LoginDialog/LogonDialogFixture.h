#pragma once

#include "CARPalette.h"
#include "CDlgFundLogon.h"
#include "GlobalEnvTesting.h"
#include "LogonTesting.h"

#include <gtest/gtest.h>

#include <memory>

// The login dialog in a real window over the initialised environment, with the remembered-accounts file of the
// trade directory set aside for the test and put back afterwards.
class LogonDialogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void SelectSkin(int skin);
    // Created, placed at the screen's corner and shown, as the main frame does.
    std::unique_ptr<CDlgFundLogon> Open(CWnd* parent = nullptr);
    static void Settle();
    static HWND Item(const CDlgFundLogon& dialog, int id);
    static CString Text(HWND window);

    // The section "Logon" as the test wants it; a null value leaves the key out.
    void WriteHistory(const wchar_t* last, const wchar_t* users, const wchar_t* hide, const wchar_t* save) const;
    // A key of the section, "<none>" when it is absent.
    CString ReadKey(const wchar_t* key) const;
    // The names of the keys in the file, of every section.
    std::vector<CString> StoredKeys() const;

    // The login click with an empty password: the account is taken from the box, then the check stops the login.
    void ClickLogonWithoutPassword(CDlgFundLogon& dialog);

    EnvironmentFixture m_env;
    CARPalette* m_palette = nullptr;
    CString m_file;
    CString m_backup;
    bool m_hadFile = false;
};
