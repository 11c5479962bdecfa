#pragma once

#include "MarketCode.h"

#include <vector>

// The terminal's own-choice lists: the recently viewed contracts and the temporary list a quote page walks
// through. UI thread only.
class OwnChoiceInterface {
public:
    static OwnChoiceInterface* GetInstance() {
        static OwnChoiceInterface instance;
        return &instance;
    }

    void AddRecentlyView(const MarketCode& code) { m_recent.push_back(code); }
    void SaveTempCodelist(std::vector<MarketCode> codes) { m_temp = std::move(codes); }
    const std::vector<MarketCode>& GetRecentlyViewed() const { return m_recent; }
    const std::vector<MarketCode>& GetTempCodelist() const { return m_temp; }

private:
    std::vector<MarketCode> m_recent;
    std::vector<MarketCode> m_temp;
};
