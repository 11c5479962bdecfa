#pragma once

#include "CtpRecords.h"
#include "RspInfo.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace FUTURES {

// --- Bank-futures transfers ---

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

// The terminal's futures trading service, on the UI thread.
class FuturesInterface {
public:
    static FuturesInterface* GetInstance();

    // --- Bank-futures transfers ---

    // The program hands over its session once, at start.
    void SetTransferSource(TransferSource source);
    // Each request answers its number at once; the answer reaches the trade library's callbacks of its data id
    // (CTradeCoperation: FT_RSP_QUERY_BANKS, FT_RSP_QUERY_SIGNED_BANKS, FT_RSP_QUERY_FUNDS) from the message loop
    // afterwards, with result 0, -212 when there is nothing to answer, or -2 while the session has not loaded it.
    int Request_FT30011(HWND requester);
    // The signed bank accounts become the list of signed banks.
    int Request_FT30016(HWND requester, const MoxQYYHReq_FT30016& request);
    const std::vector<CThostFtdcAccountregisterField>& GetSignedBanks() const { return m_signedBanks; }
    // The session's trading account becomes the funds record of the current user.
    int Request_FT30009(HWND requester);
    // Null until a funds answer had a record.
    const CThostFtdcTradingAccountField* GetFT30009DataByCurrUser() const;
    // The session's transfers dated from `from` to `to` ("YYYYMMDD", both included) become the list of past
    // transfers, and the requester is told with WM_TERMINAL_TRANSFER_LIST.
    int Request_FutureBankTransferList(HWND requester, const char* from, const char* to);
    const std::vector<CThostFtdcTransferSerialField>& GetFutureBankTransferList() const { return m_pastTransfers; }

private:
    // Queues an answer for the callbacks; they run on the next pass of the message loop, after the caller has kept
    // its request number.
    void Answer(int dataId, int requestId, int result);
    static void CALLBACK DeliverAnswers(HWND, UINT, UINT_PTR timer, DWORD);

    TransferSource m_transferSource;
    std::vector<CThostFtdcAccountregisterField> m_signedBanks;
    std::vector<CThostFtdcTransferSerialField> m_pastTransfers;
    CThostFtdcTradingAccountField m_funds = {};
    bool m_bHasFunds = false;
    std::vector<RspInfo> m_answers;
    UINT_PTR m_nAnswerTimer = 0;
    int m_nLastTransferRequest = 0;
};

} // namespace FUTURES
