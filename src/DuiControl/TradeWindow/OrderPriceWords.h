#pragma once

#include "OrderKind.h"

#include "CStringT.h"
#include "CtpRecords.h"

// "排队价", "对手价", "市价", "最新价": the price words of an order, in the order of the price-type combo.
inline constexpr int kOrderPriceWordCount = 4;
extern const wchar_t* const kOrderPriceWords[kOrderPriceWordCount];

bool IsOrderPriceWord(const CString& text);
// The price of the quote that the word means for the kind: the own side for "排队价", the other side for "对手价",
// the limit for "市价", the last price for "最新价". False for a text that is no price word.
bool PriceOfWord(const CThostFtdcDepthMarketDataField& quote, const CString& word, OrderKind kind, double& price);
