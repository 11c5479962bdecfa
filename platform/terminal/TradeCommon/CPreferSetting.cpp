#include "CPreferSetting.h"

#include "TerminalPath.h"

#include <windows.h>

#include <string>

int CPreferSetting::GetReverseOrderPrice(const CString& user) {
    return Read(user, L"ReverseOrderPrice", 1);
}

int CPreferSetting::GetCjBasePrice(const CString& user) {
    return Read(user, L"CjBasePrice", 0);
}

int CPreferSetting::GetReverseOrderConfirm(const CString& user) {
    return Read(user, L"ReverseOrderConfirm", 1);
}

int CPreferSetting::Read(const CString& user, const wchar_t* key, int fallback) {
    const std::wstring file = TerminalPath::SettingsFile();
    const int general = static_cast<int>(GetPrivateProfileIntW(L"Prefer", key, fallback, file.c_str()));
    if (user.IsEmpty()) {
        return general;
    }
    const std::wstring own = L"Prefer." + std::wstring(user.GetString());
    return static_cast<int>(GetPrivateProfileIntW(own.c_str(), key, general, file.c_str()));
}
