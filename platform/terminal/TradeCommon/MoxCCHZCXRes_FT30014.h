#pragma once

#include "CStringT.h"

// The aggregated position of the terminal's trade library: one record per instrument, broker, direction and hedge
// flag, built by the session from the CTP position records. A field named after a CTP position field holds that
// field, summed over the group or taken from its first record; texts are UTF-16.
namespace FUTURES {

struct MoxCCHZCXRes_FT30014 {
    CString InstrumentID;
    CString BrokerID;
    CString InvestorID;
    char PosiDirection = 0; // '2' long, '3' short
    char HedgeFlag = 0;
    char PositionDate = 0; // of the first record
    int YdPosition = 0;
    int Position = 0;
    int LongFrozen = 0;
    int ShortFrozen = 0;
    double LongFrozenAmount = 0.0;
    double ShortFrozenAmount = 0.0;
    int OpenVolume = 0;
    int CloseVolume = 0;
    double OpenAmount = 0.0;
    double CloseAmount = 0.0;
    double PositionCost = 0.0;
    double PreMargin = 0.0;
    double UseMargin = 0.0;
    double FrozenMargin = 0.0;
    double FrozenCash = 0.0;
    double FrozenCommission = 0.0;
    double CashIn = 0.0;
    double Commission = 0.0;
    double CloseProfit = 0.0;
    double PositionProfit = 0.0;
    double PreSettlementPrice = 0.0;
    double SettlementPrice = 0.0;
    CString TradingDay;
    int SettlementID = 0;
    double OpenCost = 0.0;
    double ExchangeMargin = 0.0;
    int CombPosition = 0;
    int CombLongFrozen = 0;
    int CombShortFrozen = 0;
    double CloseProfitByDate = 0.0;
    double CloseProfitByTrade = 0.0;
    int TodayPosition = 0;
    double MarginRateByMoney = 0.0;
    double MarginRateByVolume = 0.0;
    int StrikeFrozen = 0;
    double StrikeFrozenAmount = 0.0;
    int AbandonFrozen = 0;
    double PositionCostOffset = 0.0;
    double SettlementPrice2 = 0.0; // the settlement price once more, as the terminal's readers expect it here
    CString ExchangeID;
    double AvgOpenPrice = 0.0;
    double FloatProfitByOpenCost = 0.0;
    double FloatProfitByPositionCost = 0.0; // 0 for options
    double MarketValue = 0.0;
    int RowKey = 0; // 1000 + index of the group's first record in the position answer
    int LongTodayClosable = 0;
    int ShortTodayClosable = 0;
    int LongYdClosable = 0;
    int ShortYdClosable = 0;
    int LongYdFrozen = 0;
    int LongTodayFrozen = 0;
    int ShortYdFrozen = 0;
    int ShortTodayFrozen = 0;

    bool operator==(const MoxCCHZCXRes_FT30014&) const = default;
};

} // namespace FUTURES
