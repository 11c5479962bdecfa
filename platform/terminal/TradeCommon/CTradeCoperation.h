#pragma once

#include "MarketCode.h"
#include "relay.h"
#include "tagTradeMsgInfo.h"

#include <deque>
#include <map>
#include <vector>

// The trade library's core: data callbacks by data id, and the order and trade notices of the CTP session. Used
// on the UI thread only: callbacks run on the thread that delivers the data, which is the UI thread.
class CTradeCoperation {
public:
    static CTradeCoperation* GetInstance();

    // Whether the library should load the terminal's own trade DLLs; the CTP client turns it off, having its own.
    static void SetInitDLLNeeded(bool needed);
    static bool IsInitDLLNeeded();

    // Registers a copy of the callbacks for the data id (remove false), or removes the first registered callback
    // equal to one of them (remove true). Registering the same callback twice makes it run twice.
    void RegistDataReceiveCallback(int dataId, const relay::delegate& callback, bool remove = false);

    // Hands an RspInfo to the callbacks of its data id, oldest registration first. A callback may register or
    // remove callbacks, itself included; one removed before its turn does not run.
    void Dispatch(const RspInfo& info);

    // Takes a copy of a notice of the CTP session (kinds 3 .. 10 orders, 11 trades), keeps the latest
    // kMaxNotices, and tells the callbacks of FT_PUSH_ORDER (order notices) or FT_PUSH_TRADE (trade notices): the
    // RspInfo carries the notice's title as its text and its detail line as its message. A refused order or cancel
    // ("委托失败", "撤单失败") is shown to the trader in the notice popup. Nonzero when the notice was taken; a null
    // notice or an unknown kind is refused.
    int PushMsgCTP(const tagTradeMsgInfo* notice);
    // The kept notices, oldest first.
    std::vector<tagTradeMsgInfo> GetRecentMsgs() const;

    // Main-contract marks of the dictionary.
    bool IsMainContract(const MarketCode& code) const;
    bool IsSubMainContract(const MarketCode& code) const;

    static constexpr size_t kMaxNotices = 200;

private:
    std::map<int, relay::delegate> m_callbacks;
    std::deque<tagTradeMsgInfo> m_notices;
};
