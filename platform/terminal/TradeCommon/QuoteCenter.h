#pragma once

#include "MarketCode.h"
#include "MoxSelectParam.h"
#include "QuoteStockInfo.h"

// The trade library's quote centre: the latest quotes of the contracts, here those of the program's CTP session
// (FuturesInterface's session), and the contract the user last chose in a list. UI thread only.
class QuoteCenter {
public:
    static QuoteCenter* GetInstance();

    // The quote of a contract of the dictionary (market and code); false without a session or a quote.
    bool GetStock(const MarketCode& code, QuoteStockInfo& out) const;

    // A list row chose a contract; the terminal's quote pages follow it.
    void SetClickActionSelectedCode(const FUTURES::MoxSelectParam& selected) { m_selected = selected; }
    const FUTURES::MoxSelectParam& GetClickActionSelectedCode() const { return m_selected; }

private:
    FUTURES::MoxSelectParam m_selected;
};
