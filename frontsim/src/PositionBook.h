#pragma once

#include "PositionLeg.h"

#include <map>
#include <string>
#include <tuple>

namespace frontsim {

class MarginCalculator;
class QuoteGenerator;

// The holdings of one investor, one leg per instrument, direction and hedge flag; long before short.
class PositionBook {
public:
    using Key = std::tuple<std::string, int, char>; // instrument, 0 long / 1 short, hedge flag

    static Key MakeKey(const std::string& instrumentId, bool isLong, char hedgeFlag) {
        return {instrumentId, isLong ? 0 : 1, hedgeFlag};
    }

    // Made on first use.
    PositionLeg& Leg(const Contract& contract, bool isLong, char hedgeFlag);
    PositionLeg* Find(const std::string& instrumentId, bool isLong, char hedgeFlag);
    const PositionLeg* Find(const std::string& instrumentId, bool isLong, char hedgeFlag) const;

    std::map<Key, PositionLeg>& Legs() { return m_legs; }
    const std::map<Key, PositionLeg>& Legs() const { return m_legs; }

    double Margin(const MarginCalculator& margins, const QuoteGenerator& quotes) const;
    double PositionProfit(const QuoteGenerator& quotes) const;
    double Commission() const;
    double CloseProfit() const;
    double CashIn() const;

    // Today's lots become yesterday's and the day's flows start again; legs left with nothing are dropped.
    void StartDay();

private:
    std::map<Key, PositionLeg> m_legs;
};

} // namespace frontsim
