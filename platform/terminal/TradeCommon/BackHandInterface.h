#pragma once

#include "BackHandSave.h"
#include "relay.h"

#include "CStringT.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace FUTURES {

// One close-and-reverse request as the service took it, the orders it sent for it and where it stands.
struct BackHandRecord {
    int requestId = 0;
    std::string user;         // GBK, the request's trade user
    std::string instrumentId; // GBK
    char reverse = 0;         // PosiDirection of the opposite position, '2' long, '3' short
    int volume = 0;           // lots asked to reverse
    std::vector<int> closeRefs;
    int closed = 0;  // lots the close traded, once it ended
    int openRef = 0; // OrderRef of the opposite open, 0 while none went out
    int opened = 0;  // lots of the open traded so far
    int result = 0;  // kWorking while under way, then kDone or kFailed
    CString message; // what the trader was last told of it
};

// The terminal's close-and-reverse service. A request closes the whole position through the program's session
// (FuturesInterface's session) and follows the close for as long as it works. Only once all of the position has
// closed does it open the opposite position of the same size, at the price that the request's price kind gives
// from the quote at that moment; a close that ends short of the position opens nothing, so the trader never holds
// both sides. A lost session holds the open back until the same user is logged in again.
// Each request is answered through the reply callbacks once its outcome is known: kDone when the open has traded
// whole, kFailed with what was closed and opened and the reason of the order that failed. A stage that works for
// kWorkingNoticeMilliseconds is told once as kWorking; the outcome follows when it comes. UI thread only.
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
    // The BACKHAND_RSP_SAVE callbacks: where each request stands, and its outcome.
    void RegistReplyCallback(const relay::delegate& callback, bool remove = false);

    // Moves the requests under way on as far as their orders allow: the service's timer runs it while any is.
    void FollowRequests();

    // The clock the service times its notices by; null puts back the system's.
    using Clock = DWORD(WINAPI*)();
    void SetClock(Clock clock) { m_clock = clock != nullptr ? clock : GetTickCount; }

    static constexpr int kWorking = 0;
    static constexpr int kDone = 1;
    static constexpr int kFailed = -1;
    static constexpr UINT kCheckMilliseconds = 200;
    // How long the close, or the open, may work before the trader is told that the reverse is still under way.
    static constexpr DWORD kWorkingNoticeMilliseconds = 3000;

private:
    enum class Stage { Closing, OpenDue, Opening };
    struct PendingReverse {
        int requestId = 0;
        std::string user;
        std::string instrumentId;
        char reverse = 0;
        int priceKind = 0;
        int volume = 0;
        std::vector<int> closeRefs;
        Stage stage = Stage::Closing;
        int closed = 0;
        int openRef = 0;
        int opened = 0;
        DWORD stageSince = 0;
        bool workingTold = false;
    };
    struct Told {
        int result;
        CString message;
    };

    std::optional<Told> Advance(PendingReverse& pending);
    std::optional<Told> FollowClose(PendingReverse& pending);
    std::optional<Told> SendOpen(PendingReverse& pending);
    std::optional<Told> FollowOpen(PendingReverse& pending);
    std::optional<Told> StillWorking(PendingReverse& pending);
    void EnterStage(PendingReverse& pending, Stage stage);
    void Note(const PendingReverse& pending, const Told* told);
    void Reply(int requestId, int result, const CString& message);
    int FailAtOnce(BackHandRecord record, const wchar_t* message);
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
    Clock m_clock = GetTickCount;
};

} // namespace FUTURES
