#pragma once

#include "IFuturesSession.h"
#include "MoxCCHZCXRes_FT30014.h"
#include "RspInfo.h"

#include <windows.h>

#include <map>
#include <vector>

namespace FUTURES {

// The trade library's futures service. UI thread only.
//
// Queries go to the program's CTP session (IFuturesSession, installed by the program). A query answers its request
// number (0 when there is no session to ask); the answer comes later, on the UI thread, to the trade library's
// callbacks of its data id (CTradeCoperation::RegistDataReceiveCallback), numbered with the latest request it
// answers.
class FuturesInterface {
public:
    static FuturesInterface* GetInstance();

    // --- The program's session ---

    // The session must outlive its installation; null uninstalls it.
    void SetSession(IFuturesSession* session);
    IFuturesSession* GetSession() const { return m_session; }
    // The program hands each answer of its session here: FT_RSP_QUERY_ORDERS (30001), FT_RSP_QUERY_TRADES (30002),
    // FT_RSP_QUERY_FUNDS (30009), FT_RSP_QUERY_POSITIONS (30014) and FT_RSP_QUERY_MARGIN_RATE (30020).
    void OnSessionAnswer(const RspInfo& answer);

    // --- Orders, trades, funds, positions, margin rates ---

    // Today's orders (answer 30001) and trades (answer 30002); the flag is the terminal's and not read.
    int Request_FT30001(int flag);
    int Request_FT30002(int flag);
    // The trading account (answer 30009) for the asking window.
    int Request_FT30009(HWND owner);
    // The positions (answer 30014); flag and window are the terminal's and not read.
    int Request_FT30014(int flag = 1, HWND owner = nullptr);
    // The margin rates of an instrument (CTP code, GBK); the answer comes under dataId.
    int Request_FT30020(HWND owner, const char* instrumentId, int dataId);

    // The long margin ratio by money of an instrument (CTP code or dictionary code, GBK); false when the session
    // holds none.
    bool FindMarginRatio(const char* code, double& ratio) const;
    // The service's own copy of the aggregated positions; empty without a session.
    std::vector<MoxCCHZCXRes_FT30014> GetPositionList() const;

    // --- Trade source and server ---

    // Where the next order comes from (the terminal's TradeSourceDefine: 2 the quick-trade window, 7 the
    // firm-trading page).
    void SetTradeSource(int source) { m_nTradeSource = source; }
    int GetTradeSource() const { return m_nTradeSource; }
    // The kind of the trade server the session uses (CTradeServerManager::GetTradeServerType): 0 a server the
    // broker attaches a notice to, 1 an ordinary trading server.
    int GetTradeServerType() const;

private:
    struct PendingRequest {
        int number;
        int replyDataId;
    };

    int Remember(int answerDataId, int replyDataId);

    IFuturesSession* m_session = nullptr;
    int m_nLastRequest = 0;
    std::map<int, PendingRequest> m_pending; // by the data id the session answers with
    int m_nTradeSource = 0;
};

} // namespace FUTURES
