#pragma once

#include <afxwin.h>

#include <vector>

// The login dialog's remembered accounts on disk: section "Logon" of a profile file (the terminal's
// <trade dir>\config\tradeusersetprofile.ini), read and written with the Windows profile functions. It holds account
// ids and the two check boxes; no password ever goes into it. A missing file reads as empty texts and unset flags.
class AccountHistoryFile {
public:
    explicit AccountHistoryFile(const CString& path);

    // <trade dir>\config\tradeusersetprofile.ini.
    static CString DefaultPath();
    const CString& GetPath() const { return m_path; }

    // LastLogonMoxHistory: the last account logged in with while remembering.
    CString ReadLastAccount() const;
    void WriteLastAccount(const CString& account) const;
    // UserNameMoxHistory: every account followed by ","; text after the last "," is no entry.
    std::vector<CString> ReadAccounts() const;
    void WriteAccounts(const std::vector<CString>& accounts) const;
    // HideUserName and SaveUserName, written as "%d".
    bool ReadHideAccount() const;
    bool ReadRememberAccount() const;
    // Whether SaveUserName was ever written: a first start has no choice of the user to show.
    bool HasRememberChoice() const;
    void WriteOptions(bool hide, bool remember) const;

    static std::vector<CString> SplitAccounts(const CString& text);
    static CString JoinAccounts(const std::vector<CString>& accounts);

private:
    CString ReadText(const wchar_t* key) const;
    void WriteText(const wchar_t* key, const CString& value) const;
    int ReadInt(const wchar_t* key) const;

    CString m_path;
};
