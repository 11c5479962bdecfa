#pragma once

#include "CtpRecords.h"

#include <string>

namespace frontsim {

// One tradeable instrument of the contract table, with the figures of its product.
struct Contract {
    std::string exchangeId;
    std::string productId;
    std::string instrumentId; // the CTP code
    std::string name;         // GBK, at most 20 bytes
    std::string productName;  // GBK
    int productClass = 1;     // 1 futures, 2 options
    double priceTick = 1;
    int decimals = 0;
    int volumeMultiple = 1;
    double longMarginRatio = 0;
    double shortMarginRatio = 0;
    double limitRatio = 0;
    double openCommission = 0;
    double closeCommission = 0;
    double closeTodayCommission = 0;
    bool commissionByVolume = true;
    // The lots one limit order may carry, as the exchange sets them for the product.
    int maxLimitOrderVolume = 1;
    int minLimitOrderVolume = 1;
    std::string underlying; // options only
    int optionType = 0;     // 1 call, 2 put
    double strike = 0;
    double preSettlement = 0;
    double preClose = 0;
    double preOpenInterest = 0;
    std::string openDate;
    std::string expireDate;

    bool IsOption() const { return productClass == 2; }
    // SHFE and INE keep today's and yesterday's positions apart and close them with their own offset flags.
    bool SplitsTodayPosition() const { return exchangeId == "SHFE" || exchangeId == "INE"; }
    // Market orders are not taken on SHFE and INE.
    bool TakesMarketOrders() const { return !SplitsTodayPosition(); }

    // Commission of volume lots at price; closeToday selects the close-today rate.
    double Commission(bool isOpen, bool closeToday, double price, int volume) const;

    CThostFtdcInstrumentField ToInstrument() const;
};

} // namespace frontsim
