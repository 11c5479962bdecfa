#pragma once

#include "MarketCode.h"
#include "MoxCCHZCXRes_FT30014.h"
#include "QuoteStockInfo.h"

#include "CStringT.h"

#include <string>

// A contract as the trade library's order helpers take it, from the terminal's contract table.
struct tagFuturesContractItem {
    CString strCode;  // the dictionary code; the asked code when the table does not hold it
    CString strCode2; // the CTP code; empty when the table does not hold the contract
    CString strName;
    int nDecimals = 2;
    int nVolumeMultiple = 1;
    double dPriceTick = 1.0;
    MarketCode marketCode; // market 0 and an empty code when the table does not hold it
    bool bOption = false;
};

namespace FUTURES {

// The contract of a CTP code (GBK or UTF-16).
tagFuturesContractItem GetFuturesContractItem(const std::string& instrumentId);
tagFuturesContractItem GetFuturesContractItem(const CString& instrumentId);
// The market and dictionary code of a CTP code; an empty code when the table does not hold it.
MarketCode GetMarketCodeFromInstrumentID(const std::string& instrumentId);
MarketCode GetMarketCodeFromInstrumentID(const CString& instrumentId);

// The closable volumes of today and of earlier days of the futures service's position (instrument, direction,
// hedge flag); both 0 without one.
void GetAvaiableNumber(const CString& instrumentId, char posiDirection, char hedgeFlag, int& today, int& earlier);
// The position held from earlier days.
int GetYestodayNumber(const MoxCCHZCXRes_FT30014& position);

// The over-price ticks of a contract with the sign of start (1 buying, -1 selling): the terminal adds one tick.
int GetCjMinUnit(const tagFuturesContractItem& item, int start);
// The price of an order in direction ('2' buying into a long position, '3' selling into a short one) by the
// reverse price kind: 0 counterparty, 1 queue, 2 limit, 3 counterparty and the over-price ticks, 4 last. 0 when
// the quote has no such price.
double GetReverseOrderPrice(const QuoteStockInfo& quote, char direction, int priceKind);
// Whether the contract has traded today: the quote has a last price.
bool IsCodeDeal(const QuoteStockInfo& quote);
// The price on the contract's tick grid nearest to price.
double RoundToTick(double price, double tick);

} // namespace FUTURES

// Whether a code (CTP or dictionary code, GBK or UTF-16) is an option contract of the contract table.
bool IsOption(const std::string& code);
bool IsOption(const CString& code);
