#pragma once

#include "CStringT.h"

struct CThostFtdcOrderField;

// Display texts and tests of the trade library for CTP codes, as the terminal shows them. An unknown code gives
// an empty text.
namespace FUTURES {

// Nonzero for a long position direction ('2').
int IsLong(char posiDirection);

// Direction: '0' "买入", '1' "卖出".
CString GetBuySellDirection(char direction);
// Offset flag: '0' "开仓", '1' "平仓", '2' "强平", '3' "平今", '4' "平昨", '5' "强减", '6' "本地强平".
CString GetCombOffsetName(char offsetFlag);
// Hedge flag: '1' "投机", '2' "套利", '3' "套保", '5' "做市商".
CString GetCombHedegName(char hedgeFlag);
// Contingent condition: '1' "立即", '2' "止损", '3' "止盈", '4' "预埋单", then the price comparisons such as
// '6' "最新价>=" that a notice follows with the trigger price.
CString GetContingentConditionByType(char condition);
// Order price type: '1' "市价", '2' "限价", '3' "最优价", '4' "最新价", '8' "卖一价", 'C' "买一价", 'G' "五档价",
// and the one- to three-tick variants of the last, ask and bid prices.
CString GetOrderPriceTypeName(char priceType);
// Position direction: '1' "净", '2' "多", '3' "空".
CString GetPosiDirectionType(char posiDirection);
// Order status: "全成", "部分成交", "未成交", "撤单", "废单", "未知", "未触发", "已触发".
CString GetOrderStatusName(char orderStatus, char submitStatus);
// Whether an order of that status name may still be cancelled: every name but "全成", "未知", "已触发", "撤单" and
// "废单", the rule by which the session counts an order as working.
bool IsOrderStatusCanCanceledByName(const CString& statusName);

// An order the broker or the exchange placed to close out the account: a force-close reason, or a force-close
// offset flag.
bool IsForceCloseOrder(const CThostFtdcOrderField& order);

// A price with decimals digits after the point ("%.*f"), as the order helpers send it.
CString GetPriceFormatStr(double price, int decimals);

// The terminal's trade directory: the program's directory, without a trailing backslash.
CString GetTradePath();

} // namespace FUTURES
