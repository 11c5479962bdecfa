#pragma once

#include "CtpRecords.h"
#include "IFuturesSession.h"
#include "MoxWtxdReq_FT20001.h"
#include "MoxCCHZCXRes_FT30014.h"
#include "RspInfo.h"

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

namespace FUTURES {

// Sent by the library to the window that asked for past transfers, once its list holds them: wParam
// kTransferListReady, lParam the request number.
inline constexpr UINT WM_TERMINAL_TRANSFER_LIST = 1316;
inline constexpr WPARAM kTransferListReady = 30028;

// The signed-bank query: one bank, or every signed bank when BankID is empty.
struct MoxQYYHReq_FT30016 {
    char BankID[4] = {};
};

// What the transfer queries read of the program's CTP session. Each getter fills its copy and answers false while
// the session has not loaded it; an unset getter counts as nothing loaded.
struct TransferSource {
    std::function<bool(std::vector<CThostFtdcTransferBankField>&)> banks;
    std::function<bool(std::vector<CThostFtdcAccountregisterField>&)> registrations;
    std::function<bool(std::vector<CThostFtdcTransferSerialField>&)> serials;
    std::function<bool(CThostFtdcTradingAccountField&)> account;
};

// The trade library's futures service. UI thread only.
//
// Queries go to the program's CTP session (IFuturesSession, installed by the program). A query answers its request
// number (0 when there is no session to ask); the answer comes later, on the UI thread, to the trade library's
// callbacks of its data id (CTradeCoperation::RegistDataReceiveCallback), numbered with the latest request it
// answers.
class FuturesInterface {
public:
    using OrderSender = std::function<int(int source, const MoxWtxdReq_FT20001& request)>;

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
    // The trading account (answer 30009) for the asking window; without a session to ask, the transfer source's
    // account answers on the next pass of the message loop.
    int Request_FT30009(HWND owner);
    // The account as the latest funds answer found it in the transfer source; null before there was one.
    const CThostFtdcTradingAccountField* GetFT30009DataByCurrUser() const;
    // The positions (answer 30014); flag and window are the terminal's and not read.
    int Request_FT30014(int flag = 1, HWND owner = nullptr);
    // The margin rates of an instrument (CTP code, GBK); the answer comes under dataId.
    int Request_FT30020(HWND owner, const char* instrumentId, int dataId);

    // The long margin ratio by money of an instrument (CTP code or dictionary code, GBK); false when the session
    // holds none.
    bool FindMarginRatio(const char* code, double& ratio) const;
    // The service's own copy of the aggregated positions; empty without a session.
    std::vector<MoxCCHZCXRes_FT30014> GetPositionList() const;

    // --- Orders ---

    // Carried out by whoever the program installs as the order sender: the sender's request number, or -1 when
    // none is installed.
    int Request_FT20001(int source, const MoxWtxdReq_FT20001& request);
    // An empty sender removes the one installed.
    void SetOrderSender(OrderSender sender);

    // --- Trade source and server ---

    // Where the next order comes from (the terminal's TradeSourceDefine: 2 the quick-trade window, 7 the
    // firm-trading page).
    void SetTradeSource(int source) { m_nTradeSource = source; }
    int GetTradeSource() const { return m_nTradeSource; }
    // The kind of the trade server the session uses (CTradeServerManager::GetTradeServerType): 0 a server the
    // broker attaches a notice to, 1 an ordinary trading server.
    int GetTradeServerType() const;

    // --- Bank-futures transfers ---

    // The program hands over its session once, at start.
    void SetTransferSource(TransferSource source);
    // Each request answers its number at once; the answer reaches the trade library's callbacks of its data id
    // (FT_RSP_QUERY_BANKS, FT_RSP_QUERY_SIGNED_BANKS) from the message loop afterwards, with result 0, -212 when
    // there is nothing to answer, or -2 while the session has not loaded it.
    int Request_FT30011(HWND requester);
    // The signed bank accounts become the list of signed banks.
    int Request_FT30016(HWND requester, const MoxQYYHReq_FT30016& request);
    const std::vector<CThostFtdcAccountregisterField>& GetSignedBanks() const { return m_signedBanks; }
    // The session's transfers dated from `from` to `to` ("YYYYMMDD", both included) become the list of past
    // transfers, and the requester is told with WM_TERMINAL_TRANSFER_LIST.
    int Request_FutureBankTransferList(HWND requester, const char* from, const char* to);
    const std::vector<CThostFtdcTransferSerialField>& GetFutureBankTransferList() const { return m_pastTransfers; }

private:
    struct PendingRequest {
        int number;
        int replyDataId;
    };

    int Remember(int answerDataId, int replyDataId);
    bool StoreFunds();
    // Queues an answer for the callbacks; they run on the next pass of the message loop, after the caller has kept
    // its request number.
    void Answer(int dataId, int requestId, int result);
    static void CALLBACK DeliverAnswers(HWND, UINT, UINT_PTR timer, DWORD);

    IFuturesSession* m_session = nullptr;
    int m_nLastRequest = 0;
    std::map<int, PendingRequest> m_pending; // by the data id the session answers with
    int m_nTradeSource = 0;
    OrderSender m_orderSender;

    TransferSource m_transferSource;
    std::vector<CThostFtdcAccountregisterField> m_signedBanks;
    std::vector<CThostFtdcTransferSerialField> m_pastTransfers;
    CThostFtdcTradingAccountField m_funds = {};
    bool m_bHasFunds = false;
    std::vector<RspInfo> m_answers;
    UINT_PTR m_nAnswerTimer = 0;
};

} // namespace FUTURES
