#include "AccountHistoryFile.h"

#include "FuturesText.h"

namespace {

constexpr wchar_t kSection[] = L"Logon";
constexpr wchar_t kLastAccount[] = L"LastLogonMoxHistory";
constexpr wchar_t kAccounts[] = L"UserNameMoxHistory";
constexpr wchar_t kHide[] = L"HideUserName";
constexpr wchar_t kRemember[] = L"SaveUserName";
constexpr DWORD kTextBuffer = 1204;

} // namespace

AccountHistoryFile::AccountHistoryFile(const CString& path) : m_path(path) {}

CString AccountHistoryFile::DefaultPath() {
    return FUTURES::GetTradePath() + L"\\config\\tradeusersetprofile.ini";
}

CString AccountHistoryFile::ReadText(const wchar_t* key) const {
    wchar_t buffer[kTextBuffer] = {};
    ::GetPrivateProfileStringW(kSection, key, L"", buffer, kTextBuffer, m_path);
    return CString(buffer);
}

void AccountHistoryFile::WriteText(const wchar_t* key, const CString& value) const {
    ::WritePrivateProfileStringW(kSection, key, value, m_path);
}

int AccountHistoryFile::ReadInt(const wchar_t* key) const {
    return static_cast<int>(::GetPrivateProfileIntW(kSection, key, 0, m_path));
}

CString AccountHistoryFile::ReadLastAccount() const {
    return ReadText(kLastAccount);
}

void AccountHistoryFile::WriteLastAccount(const CString& account) const {
    WriteText(kLastAccount, account);
}

std::vector<CString> AccountHistoryFile::ReadAccounts() const {
    return SplitAccounts(ReadText(kAccounts));
}

void AccountHistoryFile::WriteAccounts(const std::vector<CString>& accounts) const {
    WriteText(kAccounts, JoinAccounts(accounts));
}

bool AccountHistoryFile::ReadHideAccount() const {
    return ReadInt(kHide) != 0;
}

bool AccountHistoryFile::ReadRememberAccount() const {
    return ReadInt(kRemember) != 0;
}

bool AccountHistoryFile::HasRememberChoice() const {
    return !ReadText(kRemember).IsEmpty();
}

void AccountHistoryFile::WriteOptions(bool hide, bool remember) const {
    CString value;
    value.Format(L"%d", hide ? 1 : 0);
    WriteText(kHide, value);
    value.Format(L"%d", remember ? 1 : 0);
    WriteText(kRemember, value);
}

std::vector<CString> AccountHistoryFile::SplitAccounts(const CString& text) {
    std::vector<CString> accounts;
    int start = 0;
    for (int comma = text.Find(L','); comma >= 0; comma = text.Find(L',', start)) {
        accounts.push_back(text.Mid(start, comma - start));
        start = comma + 1;
    }
    return accounts;
}

CString AccountHistoryFile::JoinAccounts(const std::vector<CString>& accounts) {
    CString text;
    for (const CString& account : accounts) {
        text.AppendFormat(L"%s,", account.GetString());
    }
    return text;
}
