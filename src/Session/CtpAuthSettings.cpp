/*
 * Reads two pairs of client authentication texts, production and simulation, from an ini file and
 * turns them into GBK. Load reads the file anew at every call; Get loads once and hands out that
 * one object.
 */
#include "CtpAuthSettings.h"

#include "ConfigCopyHelper.h"
#include "TextHelpers.h"

#include <windows.h>

#include <iterator>

namespace {

// The fallback comes back when the key or the file is missing; a value longer than 127 characters
// is cut by the buffer.
std::string ReadSetting(const CString& file, const wchar_t* section, const wchar_t* key, const wchar_t* fallback) {
    wchar_t text[128] = {};
    GetPrivateProfileStringW(section, key, fallback, text, static_cast<DWORD>(std::size(text)), file.GetString());
    return WideToGbk(text);
}

} // namespace

CtpAuthSettings CtpAuthSettings::Load(const CString& file) {
    CtpAuthSettings settings;
    settings.productionAppId = ReadSetting(file, L"Production", L"AppID", L"KV_CTP_1.0");
    settings.productionAuthCode = ReadSetting(file, L"Production", L"AuthCode", L"");
    settings.simulationAppId = ReadSetting(file, L"Simulation", L"AppID", L"simnow_client_test");
    settings.simulationAuthCode = ReadSetting(file, L"Simulation", L"AuthCode", L"");
    return settings;
}

const CtpAuthSettings& CtpAuthSettings::Get() {
    static const CtpAuthSettings s_settings =
        Load(ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L".\\config\\CtpAuth.ini");
    return s_settings;
}
