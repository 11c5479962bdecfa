#include "CTradeServerManager.h"

#include "IniFile.h"
#include "TerminalPath.h"
#include "TerminalText.h"

namespace {

struct DefaultFront {
    const wchar_t* name;
    int tradePort;
    int marketPort;
};

// The simulated broker's fronts; config\TradeServers.ini lists the same.
constexpr DefaultFront kDefaultFronts[] = {
    {L"KorvCTP-全网", 41205, 41213}, {L"KorvCTP-全网", 41207, 41215}, {L"KorvCTP-全网", 41209, 41217},
    {L"KorvCTP-电信", 41225, 41233}, {L"KorvCTP-联通", 41227, 41235},
};

std::vector<SERVER_HOST_INFO> ReadList(const IniFile& ini, const std::wstring& section) {
    std::vector<SERVER_HOST_INFO> list;
    const int count = ini.GetInt(section, L"Count", 0);
    for (int i = 0; i < count; ++i) {
        const std::wstring n = std::to_wstring(i);
        SERVER_HOST_INFO info;
        info.name = ini.GetString(section, L"Name" + n, L"");
        info.host = ini.GetString(section, L"Host" + n, L"");
        info.port = ini.GetInt(section, L"Port" + n, 0);
        info.type = ini.GetInt(section, L"Type" + n, 1);
        if (!info.host.empty() && info.port > 0 && info.port < 65536) {
            list.push_back(std::move(info));
        }
    }
    return list;
}

} // namespace

CTradeServerManager* CTradeServerManager::GetInstance() {
    static CTradeServerManager instance;
    return &instance;
}

CTradeServerManager::CTradeServerManager() {
    Load(TerminalPath::InExeDirectory(L"config\\TradeServers.ini"));
}

void CTradeServerManager::SetDefaults() {
    m_trade.clear();
    m_market.clear();
    for (const DefaultFront& front : kDefaultFronts) {
        m_trade.push_back({front.name, L"127.0.0.1", front.tradePort});
        m_market.push_back({front.name, L"127.0.0.1", front.marketPort});
    }
    m_strBrokerId = "9999";
    m_bConvertOptionCode = true;
    m_bNeedRiskAgreement = true;
    m_maintainFlag = L"0";
    m_maintainText.clear();
    m_openAccountPage.clear();
    m_forgotPasswordPage.clear();
    m_riskDisclosurePage.clear();
    m_serverNoticePage.clear();
}

bool CTradeServerManager::Load(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    SetDefaults();
    IniFile ini;
    if (!ini.Load(path)) {
        return false;
    }
    std::vector<SERVER_HOST_INFO> trade = ReadList(ini, L"Trade");
    if (!trade.empty()) {
        m_trade = std::move(trade);
    }
    std::vector<SERVER_HOST_INFO> market = ReadList(ini, L"Market");
    if (!market.empty()) {
        m_market = std::move(market);
    }
    const std::wstring broker = ini.GetString(L"Broker", L"BrokerID", L"9999");
    m_strBrokerId = broker.empty() ? "9999" : TerminalText::WideToGbk(broker);
    m_bConvertOptionCode = ini.GetInt(L"Broker", L"ConvertOptionCode", 1) != 0;
    m_bNeedRiskAgreement = ini.GetInt(L"Broker", L"NeedRiskAgreement", 1) != 0;
    m_maintainFlag = ini.GetInt(L"Maintain", L"Flag", 0) == 1 ? L"1" : L"0";
    m_maintainText = m_maintainFlag == L"1" ? ini.GetString(L"Maintain", L"Text", L"") : L"";
    m_openAccountPage = ini.GetString(L"Broker", L"OpenAccountUrl", L"");
    m_forgotPasswordPage = ini.GetString(L"Broker", L"ForgotPasswordUrl", L"");
    m_riskDisclosurePage = ini.GetString(L"Broker", L"RiskDisclosureUrl", L"");
    m_serverNoticePage = ini.GetString(L"Broker", L"ServerNoticeUrl", L"");
    return true;
}

std::wstring CTradeServerManager::GetBrokerPage(BrokerPage page) const {
    std::lock_guard<std::mutex> lock(m_lock);
    switch (page) {
    case BrokerPage::OpenAccount:
        return m_openAccountPage;
    case BrokerPage::ForgotPassword:
        return m_forgotPasswordPage;
    case BrokerPage::RiskDisclosure:
        return m_riskDisclosurePage;
    case BrokerPage::ServerNotice:
        return m_serverNoticePage;
    }
    return std::wstring();
}

bool CTradeServerManager::GetTcpServerList(int type, std::vector<SERVER_HOST_INFO>& list) const {
    std::lock_guard<std::mutex> lock(m_lock);
    if (type == SERVER_LIST_TRADE) {
        list = m_trade;
    } else if (type == SERVER_LIST_MARKET) {
        list = m_market;
    } else {
        list.clear();
    }
    return !list.empty();
}

void CTradeServerManager::GetFuturesMaintainInfo(CString& flag, CString& text) const {
    std::lock_guard<std::mutex> lock(m_lock);
    flag = m_maintainFlag.c_str();
    text = m_maintainText.c_str();
}

int CTradeServerManager::GetTradeServerType(int index) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return index >= 0 && static_cast<size_t>(index) < m_trade.size() ? m_trade[static_cast<size_t>(index)].type : 1;
}
