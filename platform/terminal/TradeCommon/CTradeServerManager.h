#pragma once

#include "CStringT.h"

#include <mutex>
#include <string>
#include <vector>

// One front of a server list; its position in the list is the server index.
struct SERVER_HOST_INFO {
    std::wstring name;
    std::wstring host;
    int port = 0;
    int type = 1; // trade fronts: 0 a server the broker attaches a notice to ([Trade] TypeN), 1 an ordinary one
};

enum {
    SERVER_LIST_TRADE = 1,
    SERVER_LIST_MARKET = 2,
};

// The broker's fronts and settings, from <program dir>\config\TradeServers.ini. Entry N of the trade list pairs
// with entry N of the market-data list. Without the file, or for a list the file leaves empty, the built-in
// fronts of the simulated broker on 127.0.0.1 hold (the same values the shipped file lists).
class CTradeServerManager {
public:
    // The broker's web pages that the login dialog links to.
    enum class BrokerPage { OpenAccount, ForgotPassword, RiskDisclosure, ServerNotice };

    static CTradeServerManager* GetInstance();

    // Reads the file again (the instance reads it once when it is made); false when it cannot be read, in which
    // case the built-in values hold.
    bool Load(const std::wstring& path);

    // type 1: trading fronts, 2: market-data fronts; any other type empties the list. False for an empty answer.
    bool GetTcpServerList(int type, std::vector<SERVER_HOST_INFO>& list) const;

    // The broker's maintenance notice: flag "1" and its text while the broker is under maintenance, else "0" and
    // an empty text.
    void GetFuturesMaintainInfo(CString& flag, CString& text) const;

    // The type of trade front index (SERVER_HOST_INFO::type); 1 for an index the list does not hold.
    int GetTradeServerType(int index) const;

    // The page's address as the broker's settings give it ([Broker] OpenAccountUrl, ForgotPasswordUrl,
    // RiskDisclosureUrl, ServerNoticeUrl); empty when the broker gives none.
    std::wstring GetBrokerPage(BrokerPage page) const;

    // The terminal's update check of its server addresses. This terminal ships its addresses with the program,
    // so there is nothing to reset and never an update to apply.
    void ResetSkeletonMD5ServerAddrParam() {}
    bool CheckSkeletonMD5UpdateInfo() { return false; }

    std::string m_strBrokerId = "9999"; // code page 936
    bool m_bConvertOptionCode = true;   // store DCE option codes as m2405-C-3000 instead of m2405c3000
    bool m_bNeedRiskAgreement = true;   // the broker wants the risk agreement signed before the first login

private:
    CTradeServerManager();
    void SetDefaults();

    mutable std::mutex m_lock;
    std::vector<SERVER_HOST_INFO> m_trade;
    std::vector<SERVER_HOST_INFO> m_market;
    std::wstring m_maintainFlag = L"0";
    std::wstring m_maintainText;
    std::wstring m_openAccountPage;
    std::wstring m_forgotPasswordPage;
    std::wstring m_riskDisclosurePage;
    std::wstring m_serverNoticePage;
};
