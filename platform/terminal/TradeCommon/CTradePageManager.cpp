#include "CTradePageManager.h"

#include <algorithm>

CTradePageManager* CTradePageManager::GetInstance() {
    static CTradePageManager instance;
    return &instance;
}

void CTradePageManager::AddTradePageResponse(int pageType, ITradePageResponse* response) {
    std::vector<ITradePageResponse*>& responses = m_responses[pageType];
    if (response != nullptr && std::find(responses.begin(), responses.end(), response) == responses.end()) {
        responses.push_back(response);
    }
}

void CTradePageManager::RemoveTradePageResponse(int pageType, ITradePageResponse* response) {
    const auto page = m_responses.find(pageType);
    if (page != m_responses.end()) {
        std::erase(page->second, response);
    }
}

void CTradePageManager::CancelTradePageResponseStatus(int pageType, const ITradePageResponse* taking) {
    const auto page = m_responses.find(pageType);
    if (page == m_responses.end()) {
        return;
    }
    // A copy: a control may leave the page while it drops its selection.
    const std::vector<ITradePageResponse*> responses = page->second;
    for (ITradePageResponse* response : responses) {
        if (response != taking) {
            response->ClearTradePageResponse();
        }
    }
}

void CTradePageManager::SetSelectCode(int pageType, int kind, const MarketCode& code) {
    m_selected[pageType] = {kind, code};
}

bool CTradePageManager::GetSelectCode(int pageType, int& kind, MarketCode& code) const {
    const auto found = m_selected.find(pageType);
    if (found == m_selected.end()) {
        return false;
    }
    kind = found->second.kind;
    code = found->second.code;
    return true;
}
