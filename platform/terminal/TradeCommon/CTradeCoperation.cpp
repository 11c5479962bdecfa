#include "CTradeCoperation.h"

#include "TradeCom.h"
#include "TradeDataId.h"
#include "TradeNoticePopup.h"

namespace {

bool g_initDllNeeded = true;

} // namespace

CTradeCoperation* CTradeCoperation::GetInstance() {
    static CTradeCoperation instance;
    return &instance;
}

void CTradeCoperation::SetInitDLLNeeded(bool needed) {
    g_initDllNeeded = needed;
}
bool CTradeCoperation::IsInitDLLNeeded() {
    return g_initDllNeeded;
}

void CTradeCoperation::RegistDataReceiveCallback(int dataId, const relay::delegate& callback, bool remove) {
    if (remove) {
        const auto it = m_callbacks.find(dataId);
        if (it != m_callbacks.end()) {
            it->second.Remove(callback);
        }
        return;
    }
    m_callbacks[dataId].Add(callback);
}

void CTradeCoperation::Dispatch(const RspInfo& info) {
    // The entry is never erased, so the list outlives the call even when callbacks change it.
    const auto it = m_callbacks.find(info.nDataId);
    if (it != m_callbacks.end()) {
        it->second.Invoke(info);
    }
}

int CTradeCoperation::PushMsgCTP(const tagTradeMsgInfo* notice) {
    if (notice == nullptr || notice->TradeMsgKind < 3 || notice->TradeMsgKind > 11) {
        return 0;
    }
    m_notices.push_back(*notice);
    if (m_notices.size() > kMaxNotices) {
        m_notices.pop_front();
    }
    if (TradeNoticePopup::MustShow(*notice)) {
        TradeNoticePopup::GetInstance()->Show(*notice);
    }
    RspInfo info;
    info.nDataId = notice->TradeMsgKind == 11 ? FT_PUSH_TRADE : FT_PUSH_ORDER;
    info.strText = notice->MsgTitle.c_str();
    info.strMessage = notice->MsgContent.c_str();
    Dispatch(info);
    return 1;
}

std::vector<tagTradeMsgInfo> CTradeCoperation::GetRecentMsgs() const {
    return {m_notices.begin(), m_notices.end()};
}

bool CTradeCoperation::IsMainContract(const MarketCode& code) const {
    return TradeCom::IsCodeMainContract(code);
}

bool CTradeCoperation::IsSubMainContract(const MarketCode& code) const {
    return TradeCom::IsCodeSubMainContract(code);
}
