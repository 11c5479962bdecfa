#pragma once

#include "CStringT.h"
#include "CtpRecords.h"

#include <string>

// Order kinds of the order senders: 0 buy to open, 1 sell to open, 2 sell to close, 3 buy to close.

// "排队价", "对手价", "市价", "最新价": the price words of an order, in the order of the price-type combo.
inline constexpr int kOrderPriceWordCount = 4;
extern const wchar_t* const kOrderPriceWords[kOrderPriceWordCount];

bool IsOrderPriceWord(const CString& text);
bool IsBuyingKind(int kind);
// The price of the quote that the word means for the kind: the own side for "排队价", the other side for "对手价",
// the limit for "市价", the last price for "最新价". False for a text that is no price word; a kind outside 0 to 3
// gives 0 for the first three words.
bool PriceOfWord(const CThostFtdcDepthMarketDataField& quote, const CString& word, int kind, double& price);
// "买入开仓", "卖出开仓", "卖出平仓", "买入平仓".
const wchar_t* OrderOperationText(int kind);
// A limit order of the kind through the trade-data manager; kinds 2 and 3 close the long or the short side.
void SendOrderOfKind(int kind, const std::string& code, double price, int volume);
