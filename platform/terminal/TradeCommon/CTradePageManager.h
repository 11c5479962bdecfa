#pragma once

#include "ITradePageResponse.h"
#include "MarketCode.h"

#include <map>
#include <vector>

// The terminal's trade pages (page type 0: the firm-trading page) and the controls on them that keep a selection:
// when one control takes the selection the others drop theirs. UI thread only.
class CTradePageManager {
public:
    static CTradePageManager* GetInstance();

    void AddTradePageResponse(int pageType, ITradePageResponse* response);
    void RemoveTradePageResponse(int pageType, ITradePageResponse* response);
    // Every control of the page but the one taking the selection drops its selection.
    void CancelTradePageResponseStatus(int pageType, const ITradePageResponse* taking);

    // The contract the page shows (kind 2: chosen in its positions list).
    void SetSelectCode(int pageType, int kind, const MarketCode& code);
    // False when the page shows no chosen contract.
    bool GetSelectCode(int pageType, int& kind, MarketCode& code) const;

private:
    struct SelectedCode {
        int kind;
        MarketCode code;
    };

    std::map<int, std::vector<ITradePageResponse*>> m_responses;
    std::map<int, SelectedCode> m_selected;
};
