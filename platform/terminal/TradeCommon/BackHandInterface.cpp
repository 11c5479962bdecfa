#include "BackHandInterface.h"

#include "FuturesContractItem.h"
#include "FuturesInterface.h"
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
    if (session == nullptr) {
        Reply(requestId, L"反手失败：交易连接不可用");
    } else if (volume <= 0) {
        Reply(requestId, L"反手失败：没有可平的持仓");
    } else if (!std::isfinite(price) || price <= 0.0) {
        Reply(requestId, L"反手失败：委托价格无效");
    } else {
        const char held = request.nLong == 1 ? '2' : '3';
        const char reverse = request.nLong == 1 ? '3' : '2';
        session->ClosePosition(instrumentId, held, price, volume);
        session->OpenPosition(instrumentId, reverse, price, volume);
    }
    return requestId;
}

void BackHandInterface::RegistReplyCallback(const relay::delegate& callback, bool remove) {
    if (remove) {
        m_replies.Remove(callback);
    } else {
        m_replies.Add(callback);
    }
}

void BackHandInterface::Reply(int requestId, const wchar_t* message) {
    RspInfo reply;
    reply.nDataId = BACKHAND_RSP_SAVE;
    reply.nResult = 0;
    reply.nRequestId = requestId;
    reply.strMessage = message;
    m_replies.Invoke(reply);
}

} // namespace FUTURES
