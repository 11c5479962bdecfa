#pragma once

#include "Contract.h"
#include "CtpRecords.h"

namespace frontsim {

class QuoteGenerator;

// The margins the front charges. Futures: price × multiple × the exchange's ratio of the side. Short options: the
// premium plus the larger of the underlying's margin less half the amount out of the money and half the
// underlying's margin, the underlying valued at its pre-settlement price. Long options: none (the buyer pays the
// premium).
class MarginCalculator {
public:
    explicit MarginCalculator(const QuoteGenerator& quotes) : m_quotes(quotes) {}

    // Margin of one lot of a holding on the side isLong at price (the premium for options).
    double PerLot(const Contract& contract, bool isLong, double price) const;
    double UnderlyingPrice(const Contract& option) const;

    // The option's figures of ReqQryOptionInstrTradeCost; underlyingPrice 0 takes the underlying's pre-settlement.
    CThostFtdcOptionInstrTradeCostField OptionTradeCost(const Contract& option, double inputPrice,
                                                        double underlyingPrice) const;

private:
    double OptionFixedMargin(const Contract& option, double underlyingPrice) const;
    double OptionMiniMargin(const Contract& option, double underlyingPrice) const;

    const QuoteGenerator& m_quotes;
};

} // namespace frontsim
