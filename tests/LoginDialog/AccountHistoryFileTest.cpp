/*
 * Checks how the login dialog's account history is kept in an ini file. The fixture deletes its
 * scratch file before and after each test, so no test sees another's keys. Raw and SetRaw reach
 * the Logon section through the Windows profile functions and bypass the class, which lets the
 * tests check the stored text and the values read from it separately.
 */
#include "AccountHistoryFile.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AccountHistoryFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The directory is needed: given a bare file name, the profile functions would use the
        // Windows directory.
        m_path = (TestArtifactsDir() + L"\\account_history_test.ini").c_str();
        DeleteFileW(m_path);
    }
    void TearDown() override { DeleteFileW(m_path); }

    CString Raw(const wchar_t* key) const {
        wchar_t text[256] = {};
        GetPrivateProfileStringW(L"Logon", key, L"<none>", text, 256, m_path);
        return text;
    }
    void SetRaw(const wchar_t* key, const wchar_t* value) const {
        WritePrivateProfileStringW(L"Logon", key, value, m_path);
    }

    CString m_path;
};

TEST_F(AccountHistoryFileTest, AMissingFileReadsEmpty) {
    const AccountHistoryFile file(m_path);
    EXPECT_TRUE(file.ReadLastAccount().IsEmpty());
    EXPECT_TRUE(file.ReadAccounts().empty());
    EXPECT_FALSE(file.ReadHideAccount());
    EXPECT_FALSE(file.ReadRememberAccount());
    // Reading alone must not create the file.
    EXPECT_EQ(GetFileAttributesW(m_path), INVALID_FILE_ATTRIBUTES);
}

TEST_F(AccountHistoryFileTest, KeysRoundTripInTheirStoredForm) {
    const AccountHistoryFile file(m_path);
    file.WriteAccounts({L"1001", L"2002"});
    file.WriteLastAccount(L"2002");
    file.WriteOptions(true, false);
    // Every account is followed by a comma, the last one too.
    EXPECT_EQ(Raw(L"UserNameMoxHistory"), L"1001,2002,");
    EXPECT_EQ(Raw(L"LastLogonMoxHistory"), L"2002");
    // The two options get different values, so a mix-up between their keys would show.
    EXPECT_EQ(Raw(L"HideUserName"), L"1");
    EXPECT_EQ(Raw(L"SaveUserName"), L"0");
    EXPECT_EQ(file.ReadAccounts(), (std::vector<CString>{L"1001", L"2002"}));
    EXPECT_EQ(file.ReadLastAccount(), L"2002");
    EXPECT_TRUE(file.ReadHideAccount());
    EXPECT_FALSE(file.ReadRememberAccount());

    file.WriteAccounts({});
    file.WriteLastAccount(L"");
    EXPECT_EQ(Raw(L"UserNameMoxHistory"), L"");
    EXPECT_TRUE(file.ReadAccounts().empty());
    EXPECT_EQ(Raw(L"LastLogonMoxHistory"), L"");
}

TEST_F(AccountHistoryFileTest, OnlyPiecesFollowedByACommaAreAccounts) {
    struct Case {
        const wchar_t* stored;
        std::vector<CString> accounts;
    };
    // In "1001,2002" the second piece has no comma after it and is dropped. A lone comma closes an
    // empty piece, which counts as one account with an empty name.
    const Case cases[] = {
        {L"1001,2002,", {L"1001", L"2002"}}, {L"1001,2002", {L"1001"}}, {L"1001", {}}, {L"", {}}, {L",", {L""}},
    };
    const AccountHistoryFile file(m_path);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        SetRaw(L"UserNameMoxHistory", c.stored);
        EXPECT_EQ(file.ReadAccounts(), c.accounts);
    }
}

} // namespace
