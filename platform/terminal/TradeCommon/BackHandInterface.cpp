#include "BackHandInterface.h"

#include "FuturesContractItem.h"
#include "FuturesInterface.h"
#include "TerminalText.h"
#include "TradeDataId.h"

#include <cmath>
#include <string>

namespace FUTURES {

BackHandInterface* BackHandInterface::GetInstance() {
    static BackHandInterface instance;
    return &instance;
}

bool BackHandInterface::IsOpenBackHandPermissions(const CString& user) const {
    return !user.IsEmpty();
}

void BackHandInterface::RequestUserInfo(const char*) {}

int BackHandInterface::RequestBackHandSave(const BackHandSave& request) {
    const int requestId = ++m_nLastRequest;
    IFuturesSession* session = FuturesInterface::GetInstance()->GetSession();
    const int volume = request.nAvailable1 + request.nAvailable2;
    const std::string instrumentId(request.szInstrument, strnlen(request.szInstrument, sizeof request.szInstrument));
    const tagFuturesContractItem item = GetFuturesContractItem(instrumentId);
    // The record keeps the price as a float: 3456.2 comes back as 3456.19995, which the exchange refuses.
    const double price = RoundToTick(request.fPrice, item.dPriceTick);
    BackHandRecord record;
    record.requestId = requestId;
    record.user.assign(request.szUser, strnlen(request.szUser, sizeof request.szUser));
    record.instrumentId = instrumentId;
    record.reverse = request.nLong == 1 ? '3' : '2';
    record.volume = volume;
    m_records.push_back(record);
    if (session == nullptr) {
        Reply(requestId, kFailed, L"反手失败：交易连接不可用");
        return requestId;
    }
    if (volume <= 0) {
        Reply(requestId, kFailed, L"反手失败：没有可平的持仓");
        return requestId;
    }
    if (!std::isfinite(price) || price <= 0.0) {
        Reply(requestId, kFailed, L"反手失败：委托价格无效");
        return requestId;
    }
    PendingReverse pending;
    pending.requestId = requestId;
    pending.instrumentId = instrumentId;
    pending.reverse = request.nLong == 1 ? '3' : '2';
    pending.price = price;
    pending.volume = volume;
    pending.closeRefs = session->ClosePosition(instrumentId, request.nLong == 1 ? '2' : '3', price, volume);
    if (BackHandRecord* record = FindRecord(requestId)) {
        record->closeRefs = pending.closeRefs;
    }
    pending.sentAt = GetTickCount();
    if (pending.closeRefs.empty()) {
        Reply(requestId, kFailed, L"反手失败：平仓委托未能发出，未开新仓");
        return requestId;
    }
    m_pending.push_back(std::move(pending));
    StartTimer();
    return requestId;
}

void BackHandInterface::CheckPendingCloses() {
    // Settling replies to the windows, which may send another request: work on a copy.
    std::vector<PendingReverse> pending;
    pending.swap(m_pending);
    for (const PendingReverse& reverse : pending) {
        if (!Settle(reverse)) {
            m_pending.push_back(reverse);
        }
    }
    // A reply's message box ticks this timer in its own loop, and that tick found nothing to wait for and stopped
    // it: the closes still waited for need it again.
    if (m_pending.empty()) {
        StopTimer();
    } else {
        StartTimer();
    }
}

bool BackHandInterface::Settle(const PendingReverse& pending) {
    IFuturesSession* session = FuturesInterface::GetInstance()->GetSession();
    const bool silent = GetTickCount() - pending.sentAt > kNoReturnMilliseconds;
    int closed = 0;
    std::string reason;
    for (const int ref : pending.closeRefs) {
        SessionOrderState state;
        const bool known = session != nullptr && session->GetOrderState(ref, pending.instrumentId, state);
        if (known && !state.finished) {
            return false;
        }
        if (!known && !silent) {
            return false;
        }
        closed += known ? state.traded : 0;
        if (known && state.traded == 0 && reason.empty()) {
            reason = state.statusMsg;
        }
    }
    if (closed > 0 && session != nullptr) {
        session->OpenPosition(pending.instrumentId, pending.reverse, pending.price, closed);
        if (BackHandRecord* record = FindRecord(pending.requestId)) {
            record->opened = closed;
        }
    }
    if (closed == pending.volume) {
        Reply(pending.requestId, kDone, CString());
        return true;
    }
    CString message;
    if (closed == 0) {
        message = L"反手失败：平仓委托未成交，未开新仓";
    } else {
        message.Format(L"反手未全部完成：平仓成交%d手（共%d手），反向开仓%d手", closed, pending.volume, closed);
    }
    if (!reason.empty()) {
        message += (L"。原因:" + TerminalText::GbkToWide(reason)).c_str();
    } else if (silent && closed == 0) {
        message += L"。原因:平仓委托未被接受";
    }
    Reply(pending.requestId, kFailed, message);
    return true;
}

void BackHandInterface::StartTimer() {
    if (m_timer == 0) {
        m_timer = SetTimer(nullptr, 0, kCheckMilliseconds,
                           [](HWND, UINT, UINT_PTR, DWORD) { GetInstance()->CheckPendingCloses(); });
    }
}

void BackHandInterface::StopTimer() {
    if (m_timer != 0) {
        KillTimer(nullptr, m_timer);
        m_timer = 0;
    }
}

int BackHandInterface::RequestBackHandSelect(const std::string& user, int first, int count) {
    const int queryId = ++m_nLastSelect;
    m_selected.clear();
    int skipped = 0;
    for (auto it = m_records.rbegin(); it != m_records.rend() && static_cast<int>(m_selected.size()) < count; ++it) {
        if (it->user == user && skipped++ >= first) {
            m_selected.push_back(*it);
        }
    }
    RspInfo reply;
    reply.nDataId = BACKHAND_RSP_SELECT;
    reply.nResult = 1;
    reply.nRequestId = queryId;
    reply.nValue1 = static_cast<int>(m_selected.size());
    m_selectReplies.Invoke(reply);
    return queryId;
}

void BackHandInterface::RegistDataReceiveCallback(int dataId, const relay::delegate& callback, bool remove) {
    relay::delegate* callbacks = dataId == BACKHAND_RSP_SELECT ? &m_selectReplies
                                 : dataId == BACKHAND_RSP_SAVE ? &m_replies
                                                               : nullptr;
    if (callbacks == nullptr) {
        return;
    }
    if (remove) {
        callbacks->Remove(callback);
    } else {
        callbacks->Add(callback);
    }
}

void BackHandInterface::RegistReplyCallback(const relay::delegate& callback, bool remove) {
    RegistDataReceiveCallback(BACKHAND_RSP_SAVE, callback, remove);
}

BackHandRecord* BackHandInterface::FindRecord(int requestId) {
    for (BackHandRecord& record : m_records) {
        if (record.requestId == requestId) {
            return &record;
        }
    }
    return nullptr;
}

void BackHandInterface::Reply(int requestId, int result, const CString& message) {
    if (BackHandRecord* record = FindRecord(requestId)) {
        record->result = result;
    }
    RspInfo reply;
    reply.nDataId = BACKHAND_RSP_SAVE;
    reply.nResult = result;
    reply.nRequestId = requestId;
    reply.strMessage = message;
    m_replies.Invoke(reply);
}

} // namespace FUTURES
