#pragma once

#include "IniFile.h"
#include "MarketCode.h"

#include "CStringT.h"

#include <map>
#include <string>

// The broker's risk notices on contracts, from <program dir>\config\RiskWarning.ini (UTF-8): [Tips] holds
// <dictionary code>=<notice text>, [Urls] <dictionary code>=<address of the notice's details> and [Page] Url the
// address of the broker's page of all notices. UI thread only.
namespace RiskWarning {

struct RiskTip {
    CString text;
    CString url;
};

class RiskWarningData {
public:
    static RiskWarningData* GetInstance();

    // Reads the notices again (the instance reads them once when it is made); false when the file cannot be read,
    // in which case no contract has a notice.
    bool Load(const std::wstring& path);

    // The notice of a contract where the terminal shows it (risk position 2 close-and-reverse, 3 the positions
    // list, 4 the conditional orders; a notice holds for every place); null when the contract has none. The
    // notice stays valid until the next Load.
    const RiskTip* GetRiskLevel(const MarketCode& code, int riskPosition) const;

    CString GetNoticePage() const { return m_ini.GetString(L"Page", L"Url", L"").c_str(); }

private:
    RiskWarningData();

    IniFile m_ini;
    mutable std::map<std::string, RiskTip> m_tips; // by code, as asked for
};

// The address of a notice's details, else the page of all notices; empty when the broker gives neither.
CString GetRiskTipUrl(const RiskTip* tip);

} // namespace RiskWarning
