#include "CCtpTradeDataMgr.h"

#include "CMdHandler.h"
#include "TextHelpers.h"

#include <algorithm>

std::vector<std::string> MdCodeList;

namespace {

// The codes of the text in the order of their first occurrence, each once.
void FillCodeList(const std::string& codes) {
    MdCodeList.clear();
    for (const std::string& code : SplitString(codes, ";")) {
        if (std::find(MdCodeList.begin(), MdCodeList.end(), code) == MdCodeList.end()) {
            MdCodeList.push_back(code);
        }
    }
}

} // namespace

int CCtpTradeDataMgr::SubscribeCodes(const std::string& codes) {
    const std::lock_guard lock(m_lockSubscription);
    FillCodeList(codes);
    m_bMdCodesSubscribed = true;
    if (MdCodeList.empty()) {
        return 0;
    }
    // Without a session nothing went out: a failure, so that the caller asks again; the session's login will.
    return m_pMdHandler != nullptr ? m_pMdHandler->SubscribeAll() : kNoMarketDataSession;
}

int CCtpTradeDataMgr::UnsubscribeCodes(const std::string& codes) {
    const std::lock_guard lock(m_lockSubscription);
    if (m_pMdHandler == nullptr) {
        return 0;
    }
    if (!codes.empty()) {
        FillCodeList(codes);
    }
    m_bMdCodesSubscribed = false;
    return MdCodeList.empty() ? 0 : m_pMdHandler->UnsubscribeAll();
}

void CCtpTradeDataMgr::AddMdCode(const std::string& code) {
    const std::lock_guard lock(m_lockSubscription);
    MdCodeList.push_back(code);
}

int CCtpTradeDataMgr::SubscribeAgain(CMdHandler& handler) {
    const std::lock_guard lock(m_lockSubscription);
    return m_bMdCodesSubscribed && !MdCodeList.empty() ? handler.SubscribeAll() : 0;
}
