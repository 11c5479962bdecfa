#include "CCommonConfig.h"

#include "TerminalPath.h"

#include <windows.h>

bool CCommonConfig::IsConfirmRiskByUser() {
    return GetPrivateProfileIntW(L"Risk", L"Confirmed", 0, TerminalPath::SettingsFile().c_str()) == 1;
}

void CCommonConfig::SetConfirmRiskByUser(bool confirmed) {
    WritePrivateProfileStringW(L"Risk", L"Confirmed", confirmed ? L"1" : L"0", TerminalPath::SettingsFile().c_str());
}

std::wstring CCommonConfig::GetHelpLinkHost() {
    wchar_t host[512] = {};
    GetPrivateProfileStringW(L"Help", L"LinkHost", L"", host, 512, TerminalPath::SettingsFile().c_str());
    std::wstring text(host);
    while (!text.empty() && text.back() == L'/') {
        text.pop_back();
    }
    return text;
}

std::wstring CCommonConfig::GetBankTransferGuide() {
    wchar_t address[512] = {};
    GetPrivateProfileStringW(L"Help", L"BankTransferGuide", L"", address, 512, TerminalPath::SettingsFile().c_str());
    return address;
}
