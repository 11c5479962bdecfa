#include "BackHandInterface.h"

#include "FuturesContractItem.h"
#include "FuturesInterface.h"
#include "QuoteCenter.h"
#include "TerminalText.h"
#include "TradeDataId.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace FUTURES {

namespace {

IFuturesSession* Session() {
    return FuturesInterface::GetInstance()->GetSession();
}

bool IsOrderPrice(double price) {
    return std::isfinite(price) && price > 0.0;
}

// The reason of the order that failed, as the message's last part.
CString Because(const std::string& statusMsg) {
    return statusMsg.empty() ? CString() : CString((L"。原因:" + TerminalText::GbkToWide(statusMsg)).c_str());
}

CString Text(const wchar_t* format, int a, int b = 0, int c = 0) {
    CString text;
    text.Format(format, a, b, c);
    return text;
}

// The price of the open as the request's kind gives it from the quote of this moment; 0 without one.
double OpenPriceNow(const std::string& instrumentId, char reverse, int priceKind) {
    QuoteStockInfo quote;
    if (!QuoteCenter::GetInstance()->GetStock(GetMarketCodeFromInstrumentID(instrumentId), quote)) {
        return 0.0;
    }
    const double price = GetReverseOrderPrice(quote, reverse, priceKind);
    return IsOrderPrice(price) ? RoundToTick(price, GetFuturesContractItem(instrumentId).dPriceTick) : 0.0;
}

} // namespace

BackHandInterface* BackHandInterface::GetInstance() {
    static BackHandInterface instance;
    return &instance;
}

bool BackHandInterface::IsOpenBackHandPermissions(const CString& user) const {
    return !user.IsEmpty();
}

void BackHandInterface::RequestUserInfo(const char*) {}

int BackHandInterface::RequestBackHandSave(const BackHandSave& request) {
    PendingReverse pending;
    pending.requestId = ++m_nLastRequest;
    pending.user.assign(request.szUser, strnlen(request.szUser, sizeof request.szUser));
    pending.instrumentId.assign(request.szInstrument, strnlen(request.szInstrument, sizeof request.szInstrument));
    pending.reverse = request.nLong == 1 ? '3' : '2';
    pending.priceKind = request.nPriceKind;
    pending.volume = request.nAvailable1 + request.nAvailable2;
    BackHandRecord record;
    record.requestId = pending.requestId;
    record.user = pending.user;
    record.instrumentId = pending.instrumentId;
    record.reverse = pending.reverse;
    record.volume = pending.volume;
    // The record keeps the price as a float: 3456.2 comes back as 3456.19995, which the exchange refuses.
    const double price = RoundToTick(request.fPrice, GetFuturesContractItem(pending.instrumentId).dPriceTick);
    IFuturesSession* session = Session();
    if (session == nullptr) {
        return FailAtOnce(record, L"反手失败：交易连接不可用");
    }
    if (pending.volume <= 0) {
        return FailAtOnce(record, L"反手失败：没有可平的持仓");
    }
    if (!IsOrderPrice(price)) {
        return FailAtOnce(record, L"反手失败：委托价格无效");
    }
    pending.closeRefs =
        session->ClosePosition(pending.instrumentId, request.nLong == 1 ? '2' : '3', price, pending.volume);
    record.closeRefs = pending.closeRefs;
    if (pending.closeRefs.empty()) {
        return FailAtOnce(record, L"反手失败：平仓委托未能发出，未开新仓");
    }
    m_records.push_back(record);
    EnterStage(pending, Stage::Closing);
    m_pending.push_back(std::move(pending));
    StartTimer();
    return record.requestId;
}

int BackHandInterface::FailAtOnce(BackHandRecord record, const wchar_t* message) {
    record.result = kFailed;
    record.message = message;
    m_records.push_back(record);
    Reply(record.requestId, kFailed, message);
    return record.requestId;
}

void BackHandInterface::FollowRequests() {
    std::vector<int> ids;
    for (const PendingReverse& pending : m_pending) {
        ids.push_back(pending.requestId);
    }
    for (const int id : ids) {
        auto it = std::find_if(m_pending.begin(), m_pending.end(),
                               [id](const PendingReverse& pending) { return pending.requestId == id; });
        // A reply's message box runs a message loop in which this timer ticks again: that look may have settled it.
        if (it == m_pending.end()) {
            continue;
        }
        const std::optional<Told> told = Advance(*it);
        Note(*it, told ? &*told : nullptr);
        if (told && told->result != kWorking) {
            m_pending.erase(it);
        }
        // Told last: what the trader's answer starts must find the request as it now stands.
        if (told) {
            Reply(id, told->result, told->message);
        }
    }
    if (m_pending.empty()) {
        StopTimer();
    } else {
        StartTimer();
    }
}

std::optional<BackHandInterface::Told> BackHandInterface::Advance(PendingReverse& pending) {
    IFuturesSession* session = Session();
    // Another account's session can neither follow nor continue this account's orders.
    if (session != nullptr && session->IsReady() && session->GetUserId() != pending.user) {
        return Told{kFailed, pending.stage == Stage::Opening
                                 ? L"反手中止：交易账号已变更，反向开仓委托的结果请在原账号查看"
                                 : L"反手中止：交易账号已变更，未开新仓"};
    }
    switch (pending.stage) {
    case Stage::Closing:
        return FollowClose(pending);
    case Stage::OpenDue:
        return SendOpen(pending);
    case Stage::Opening:
        return FollowOpen(pending);
    }
    return std::nullopt;
}

std::optional<BackHandInterface::Told> BackHandInterface::FollowClose(PendingReverse& pending) {
    IFuturesSession* session = Session();
    int closed = 0;
    std::string reason;
    for (const int ref : pending.closeRefs) {
        SessionOrderState state;
        if (session == nullptr || !session->GetOrderState(ref, pending.instrumentId, state) || !state.finished) {
            return StillWorking(pending);
        }
        closed += state.traded;
        if (state.traded < state.volume && reason.empty()) {
            reason = state.statusMsg;
        }
    }
    pending.closed = closed;
    if (closed < pending.volume) {
        const CString outcome = closed == 0
                                    ? CString(L"反手失败：平仓委托未成交，未开新仓")
                                    : Text(L"反手未完成：平仓成交%d手（共%d手），未开新仓", closed, pending.volume);
        return Told{kFailed, outcome + Because(reason)};
    }
    EnterStage(pending, Stage::OpenDue);
    return SendOpen(pending);
}

std::optional<BackHandInterface::Told> BackHandInterface::SendOpen(PendingReverse& pending) {
    IFuturesSession* session = Session();
    if (session == nullptr || !session->IsReady()) {
        return StillWorking(pending);
    }
    const double price = OpenPriceNow(pending.instrumentId, pending.reverse, pending.priceKind);
    if (price <= 0.0) {
        return Told{kFailed, Text(L"反手失败：平仓已成交%d手，没有有效的行情价格，未开新仓", pending.closed)};
    }
    pending.openRef = session->OpenPosition(pending.instrumentId, pending.reverse, price, pending.volume);
    // Not sent (the connection went, or the library's request limits): the next look tries again at its price.
    if (pending.openRef == 0) {
        return StillWorking(pending);
    }
    EnterStage(pending, Stage::Opening);
    return std::nullopt;
}

std::optional<BackHandInterface::Told> BackHandInterface::FollowOpen(PendingReverse& pending) {
    IFuturesSession* session = Session();
    SessionOrderState state;
    if (session == nullptr || !session->GetOrderState(pending.openRef, pending.instrumentId, state)) {
        return StillWorking(pending);
    }
    pending.opened = state.traded;
    if (!state.finished) {
        return StillWorking(pending);
    }
    if (state.traded >= pending.volume) {
        // Silent when nothing was said before: the fills are told by the trade notices.
        return Told{kDone, pending.workingTold
                               ? Text(L"反手完成：平仓%d手，反向开仓%d手已成交", pending.closed, state.traded)
                               : CString()};
    }
    const CString outcome = state.traded == 0 ? Text(L"反手失败：平仓已成交%d手，反向开仓委托未成交", pending.closed)
                                              : Text(L"反手未完成：平仓已成交%d手，反向开仓成交%d手（共%d手）",
                                                     pending.closed, state.traded, pending.volume);
    return Told{kFailed, outcome + Because(state.statusMsg)};
}

std::optional<BackHandInterface::Told> BackHandInterface::StillWorking(PendingReverse& pending) {
    if (pending.workingTold || m_clock() - pending.stageSince < kWorkingNoticeMilliseconds) {
        return std::nullopt;
    }
    pending.workingTold = true;
    switch (pending.stage) {
    case Stage::Closing:
        return Told{kWorking, Text(L"反手进行中：平仓委托尚未全部成交，全部平仓后将反向开仓%d手", pending.volume)};
    case Stage::OpenDue:
        return Told{kWorking, Text(L"反手进行中：平仓已成交%d手，交易连接恢复后将反向开仓", pending.closed)};
    case Stage::Opening:
        return Told{kWorking,
                    Text(L"反手进行中：平仓已成交%d手，反向开仓%d手的委托尚未成交", pending.closed, pending.volume)};
    }
    return std::nullopt;
}

void BackHandInterface::EnterStage(PendingReverse& pending, Stage stage) {
    pending.stage = stage;
    pending.stageSince = m_clock();
}

void BackHandInterface::Note(const PendingReverse& pending, const Told* told) {
    BackHandRecord* record = FindRecord(pending.requestId);
    if (record == nullptr) {
        return;
    }
    record->closed = pending.closed;
    record->openRef = pending.openRef;
    record->opened = pending.opened;
    if (told != nullptr) {
        record->result = told->result;
        record->message = told->message;
    }
}

void BackHandInterface::StartTimer() {
    if (m_timer == 0) {
        m_timer = SetTimer(nullptr, 0, kCheckMilliseconds,
                           [](HWND, UINT, UINT_PTR, DWORD) { GetInstance()->FollowRequests(); });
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
    RspInfo reply;
    reply.nDataId = BACKHAND_RSP_SAVE;
    reply.nResult = result;
    reply.nRequestId = requestId;
    reply.strMessage = message;
    m_replies.Invoke(reply);
}

} // namespace FUTURES
