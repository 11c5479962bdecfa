/*
 * Works out the margin of one lot and the trade cost figures of an option. Both go through the
 * same fixed and minimum margin formulas, so a quoted option margin and a charged one agree for
 * the same underlying price.
 */
#include "MarginCalculator.h"

#include "GbkText.h"
#include "QuoteGenerator.h"

#include <algorithm>

namespace frontsim {

// Without a quote for the underlying the strike stands in, which makes the option count as exactly
// at the money.
double MarginCalculator::UnderlyingPrice(const Contract& option) const {
    const InstrumentQuote* underlying = m_quotes.Find(option.underlying);
    return underlying ? underlying->preSettlement : option.strike;
}

double MarginCalculator::OptionMiniMargin(const Contract& option, double underlyingPrice) const {
    return 0.5 * underlyingPrice * option.volumeMultiple * option.shortMarginRatio;
}

// For optionType 1, strike 4000, underlying 3800, multiple 10 and ratio 0.1, the futures margin is
// 3800. Half of the 200 out of the money takes off 1000, leaving 2800, which is above the minimum
// of 1900.
double MarginCalculator::OptionFixedMargin(const Contract& option, double underlyingPrice) const {
    const double futuresMargin = underlyingPrice * option.volumeMultiple * option.shortMarginRatio;
    const double outOfMoney = option.optionType == 1 ? std::max(option.strike - underlyingPrice, 0.0)
                                                     : std::max(underlyingPrice - option.strike, 0.0);
    return std::max(futuresMargin - 0.5 * outOfMoney * option.volumeMultiple,
                    OptionMiniMargin(option, underlyingPrice));
}

double MarginCalculator::PerLot(const Contract& contract, bool isLong, double price) const {
    if (!contract.IsOption()) {
        return price * contract.volumeMultiple * (isLong ? contract.longMarginRatio : contract.shortMarginRatio);
    }
    if (isLong) {
        return 0;
    }
    return price * contract.volumeMultiple + OptionFixedMargin(contract, UnderlyingPrice(contract));
}

CThostFtdcOptionInstrTradeCostField MarginCalculator::OptionTradeCost(const Contract& option, double inputPrice,
                                                                      double underlyingPrice) const {
    // Zero or a negative price means that the caller gave none.
    const double underlying = underlyingPrice > 0 ? underlyingPrice : UnderlyingPrice(option);
    CThostFtdcOptionInstrTradeCostField cost = {};
    cost.HedgeFlag = '1';
    cost.FixedMargin = OptionFixedMargin(option, underlying);
    cost.MiniMargin = OptionMiniMargin(option, underlying);
    cost.Royalty = inputPrice * option.volumeMultiple;
    cost.ExchFixedMargin = cost.FixedMargin;
    cost.ExchMiniMargin = cost.MiniMargin;
    CopyText(cost.ExchangeID, option.exchangeId);
    CopyText(cost.InstrumentID, option.instrumentId);
    return cost;
}

} // namespace frontsim
