/*
 * Looks up the waiting entry for an order return or a refused cancel, takes it off the list, and
 * passes it to Release only for a cancelled order with lots left. Every other ending is just
 * logged. Release sends the stored request, or reports that the old order is gone and no new one
 * went out.
 */
#include "HangOrderFollowUp.h"

#include "AfxGlobals.h"
#include "CTradeLog.h"
#include "CWnd.h"
#include "CtpFieldText.h"
#include "FuturesInterface.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeModule.h"

#include <algorithm>

namespace {

constexpr char kCancelled = '5';
constexpr char kAllTraded = '0';

HWND MainWindow() {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

} // namespace

void HangOrderFollowUp::Add(const Entry& entry) {
    m_entries.push_back(entry);
}

// Session and front are stored as text but compared as numbers, while OrderRef must match exactly.
// All three are needed, as an OrderRef alone can recur in another session.
std::vector<HangOrderFollowUp::Entry>::iterator HangOrderFollowUp::Find(int frontId, int sessionId,
                                                                        const CString& orderRef) {
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return entry.OrderRef == orderRef && _wtoi(entry.SessionID) == sessionId && _wtoi(entry.FrontID) == frontId;
    });
}

void HangOrderFollowUp::OnOrderReturn(const CThostFtdcOrderField& order) {
    const auto found = Find(order.FrontID, order.SessionID, GbkToWide(FieldText(order.OrderRef)));
    if (found == m_entries.end()) {
        return;
    }
    if (order.OrderStatus == kAllTraded) {
        // Traded before the cancel reached it: the new order would come on top of the filled one.
        m_entries.erase(found);
        CTradeLog::TradeLog(L"[Hang Order]:撤单未成功，委托未发出");
        return;
    }
    if (order.OrderStatus != kCancelled) {
        return;
    }
    // The copy must be made before erase, which invalidates found. Erasing before Release means
    // that a repeated return for this order no longer finds the entry and cannot send it twice.
    const Entry entry = *found;
    m_entries.erase(found);
    if (order.VolumeTotal <= 0) {
        CTradeLog::TradeLog(L"[Hang Order]:撤单未成功，委托未发出");
        return;
    }
    Release(entry, order);
}

void HangOrderFollowUp::OnCancelFailed(int frontId, int sessionId, const CString& orderRef) {
    const auto found = Find(frontId, sessionId, orderRef);
    if (found != m_entries.end()) {
        m_entries.erase(found);
        CTradeLog::TradeLog(L"[Hang Order]:撤单未成功，委托未发出");
    }
}

void HangOrderFollowUp::Release(const Entry& entry, const CThostFtdcOrderField& order) {
    if (TradeModule::User(nullptr) != nullptr) {
        CTradeLog::TradeLog(L"[Hang Order]:下单委托发出");
        // Works on a copy because the entry is const. Offset flag and lots follow the returned
        // order: 5 lots asked with 3 left sends 3, while 2 asked with 3 left sends 2.
        FUTURES::MoxWtxdReq_FT20001 request = entry.request;
        request.CombOffsetFlag = GbkToWide(FieldText(order.CombOffsetFlag));
        // Lots that traded before the cancel took effect are not ordered again.
        request.VolumeTotalOriginal = std::min(request.VolumeTotalOriginal, order.VolumeTotal);
        FUTURES::FuturesInterface::GetInstance()->Request_FT20001(1, request);
        return;
    }
    // Without a user the request cannot go out although the old order is already cancelled, so
    // both known kinds log it and tell the user.
    if (entry.kind == kPriceChase) {
        CTradeLog::TradeLog(L"[Hang Order]:对价跟进失败：撤单成功，委托未发出");
        PromptBox(MainWindow(), L"撤单成功，委托未发出");
    } else if (entry.kind == kPriceChange) {
        CTradeLog::TradeLog(L"[Hang Order]:改价失败：撤单成功，委托未发出");
        PromptBox(MainWindow(), L"改价失败：撤单成功，委托未发出");
    }
}
