#pragma once

#include "MarketCode.h"

// The terminal's quote-request state: the navigation it saves and the contract the quote pages open with. This
// terminal has no quote pages of its own, so it keeps what it was told. UI thread only.
class QuoteReqInfo {
public:
    static QuoteReqInfo* GetInstance() {
        static QuoteReqInfo instance;
        return &instance;
    }

    void SaveOwnNaviAndUpdateCfg(int navigation) { m_nNavigation = navigation; }
    void SetLastSelectedMarketCode(const MarketCode& code) { m_last = code; }
    void SetOwnSelectedMarketCode(const MarketCode& code) { m_own = code; }
    int GetNavigation() const { return m_nNavigation; }
    const MarketCode& GetLastSelectedMarketCode() const { return m_last; }
    const MarketCode& GetOwnSelectedMarketCode() const { return m_own; }

private:
    int m_nNavigation = 0;
    MarketCode m_last;
    MarketCode m_own;
};
