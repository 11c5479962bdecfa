#pragma once

#include "BackHandSave.h"
#include "relay.h"

#include "CStringT.h"

#include <windows.h>

#include <string>
#include <vector>

namespace FUTURES {

// One close-and-reverse request as the service took it, and the orders it sent for it.
struct BackHandRecord {
    int requestId = 0;
    std::string user;         // GBK, the request's trade user
    std::string instrumentId; // GBK
    char reverse = 0;         // PosiDirection of the opposite position, '2' long, '3' short
    int volume = 0;           // lots asked to reverse
    std::vector<int> closeRefs;
    int opened = 0; // lots of the opposite open sent, once the close was done
    int result = 0; // 0 while the close is waited for, then kDone or kFailed
};

// The terminal's close-and-reverse service. A request closes the position through the program's session
// (FuturesInterface's session) and waits for the close: once its orders are done, the opposite position is opened
// for exactly the lots the close traded, at the request's price put on the contract's tick grid, so the trader
// never holds both sides. The outcome goes to the reply callbacks: result 1 when the whole position was reversed;
// otherwise kFailed with what was closed and opened and the exchange's reason. UI thread only.
class BackHandInterface {
public:
    static BackHandInterface* GetInstance();

    // The terminal's TradeSourceDefine of the next request (3 the quick-trade window, 8 the firm-trading page).
    void SetTradeSource(int source) { m_nTradeSource = source; }
    int GetTradeSource() const { return m_nTradeSource; }

    // -3 while the service does not know the user's permissions yet; this terminal's users always may reverse.
    int GetOpenBackHandPermissionsStatus() const { return 1; }
    bool IsOpenBackHandPermissions(const CString& user) const;
    void RequestUserInfo(const char* user);

    // Sends the request; answers its number (above 0).
    int RequestBackHandSave(const BackHandSave& request);

    // Answers, through the BACKHAND_RSP_SELECT callbacks with result 1, the user's requests newest first: count
    // of them from the first-th on, which GetSelectedRecords then holds (nValue1 says how many). Answers the
    // query's number.
    int RequestBackHandSelect(const std::string& user, int first, int count);
    const std::vector<BackHandRecord>& GetSelectedRecords() const { return m_selected; }

    // Registers (remove false) or removes a callback of BACKHAND_RSP_SELECT or BACKHAND_RSP_SAVE.
    void RegistDataReceiveCallback(int dataId, const relay::delegate& callback, bool remove = false);
    // The BACKHAND_RSP_SAVE callbacks: the outcome of each request.
    void RegistReplyCallback(const relay::delegate& callback, bool remove = false);

    // Looks at the closes that are waited for: the service's timer runs it while any is.
    void CheckPendingCloses();

    static constexpr int kDone = 1;
    static constexpr int kFailed = -1;
    // How often the closes are looked at, and how long a close may go without any return before it counts as
    // refused (a front that refuses an insert sends no order return).
    static constexpr UINT kCheckMilliseconds = 200;
    static constexpr DWORD kNoReturnMilliseconds = 10000;

private:
    struct PendingReverse {
        int requestId = 0;
        std::string instrumentId;
        char reverse = 0;
        double price = 0.0;
        int volume = 0;
        std::vector<int> closeRefs;
        DWORD sentAt = 0;
    };

    // True when the close is done (or counts as refused) and the reverse was opened or given up.
    bool Settle(const PendingReverse& pending);
    void Reply(int requestId, int result, const CString& message);
    BackHandRecord* FindRecord(int requestId);
    void StartTimer();
    void StopTimer();

    int m_nTradeSource = 0;
    int m_nLastRequest = 0;
    int m_nLastSelect = 0;
    relay::delegate m_replies;
    relay::delegate m_selectReplies;
    std::vector<BackHandRecord> m_records;
    std::vector<BackHandRecord> m_selected;
    std::vector<PendingReverse> m_pending;
    UINT_PTR m_timer = 0;
};

} // namespace FUTURES
