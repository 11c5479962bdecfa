#include "ColorConfig.h"

#include "ColorStyle.h"
#include "TerminalPath.h"

#include <windows.h>

#include <string>

ColorConfig* ColorConfig::GetInstance() {
    static ColorConfig instance;
    return &instance;
}

ColorConfig::ColorConfig() {
    Reload();
}

bool ColorConfig::Reload() {
    const std::wstring file = TerminalPath::SettingsFile();
    m_skinColor = static_cast<int>(GetPrivateProfileIntW(L"Skin", L"Color", 1, file.c_str()));
    m_skinFont = static_cast<int>(GetPrivateProfileIntW(L"Skin", L"Font", 1, file.c_str()));
    return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void ColorConfig::SetClientSkinColorNotSave(int colour) {
    m_skinColor = colour;
    ColorStyle::GetInstance()->ApplySkin(colour);
}

void ColorConfig::SetClientSkinColor(int colour) {
    WritePrivateProfileStringW(L"Skin", L"Color", std::to_wstring(colour).c_str(),
                               TerminalPath::SettingsFile().c_str());
    SetClientSkinColorNotSave(colour);
}
