#include "RiskWarning.h"

#include "TerminalPath.h"
#include "TerminalText.h"

namespace RiskWarning {

RiskWarningData* RiskWarningData::GetInstance() {
    static RiskWarningData instance;
    return &instance;
}

RiskWarningData::RiskWarningData() {
    Load(TerminalPath::InExeDirectory(L"config\\RiskWarning.ini"));
}

bool RiskWarningData::Load(const std::wstring& path) {
    m_tips.clear();
    const bool loaded = m_ini.Load(path);
    if (!loaded) {
        m_ini = IniFile();
    }
    return loaded;
}

const RiskTip* RiskWarningData::GetRiskLevel(const MarketCode& code, int) const {
    const std::string key = code.szCode;
    if (key.empty()) {
        return nullptr;
    }
    const auto known = m_tips.find(key);
    if (known != m_tips.end()) {
        return &known->second;
    }
    const std::wstring wide = TerminalText::FromCodePage(key, 936);
    const std::wstring text = m_ini.GetString(L"Tips", wide, L"");
    if (text.empty()) {
        return nullptr;
    }
    RiskTip& tip = m_tips[key];
    tip.text = text.c_str();
    tip.url = m_ini.GetString(L"Urls", wide, L"").c_str();
    return &tip;
}

CString GetRiskTipUrl(const RiskTip* tip) {
    if (tip != nullptr && !tip->url.IsEmpty()) {
        return tip->url;
    }
    return RiskWarningData::GetInstance()->GetNoticePage();
}

} // namespace RiskWarning
