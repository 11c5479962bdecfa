#include "PositionBook.h"

#include "MarginCalculator.h"
#include "QuoteGenerator.h"

namespace frontsim {

PositionLeg& PositionBook::Leg(const Contract& contract, bool isLong, char hedgeFlag) {
    const Key key = MakeKey(contract.instrumentId, isLong, hedgeFlag);
    auto found = m_legs.find(key);
    if (found == m_legs.end()) {
        found = m_legs.emplace(key, PositionLeg(contract, isLong, hedgeFlag)).first;
    }
    return found->second;
}

PositionLeg* PositionBook::Find(const std::string& instrumentId, bool isLong, char hedgeFlag) {
    const auto found = m_legs.find(MakeKey(instrumentId, isLong, hedgeFlag));
    return found == m_legs.end() ? nullptr : &found->second;
}

const PositionLeg* PositionBook::Find(const std::string& instrumentId, bool isLong, char hedgeFlag) const {
    const auto found = m_legs.find(MakeKey(instrumentId, isLong, hedgeFlag));
    return found == m_legs.end() ? nullptr : &found->second;
}

double PositionBook::Margin(const MarginCalculator& margins, const QuoteGenerator& quotes) const {
    double margin = 0;
    for (const auto& [key, leg] : m_legs) {
        if (const InstrumentQuote* quote = quotes.Find(leg.GetContract().instrumentId)) {
            margin += leg.Margin(margins, quote->preSettlement);
        }
    }
    return margin;
}

double PositionBook::PositionProfit(const QuoteGenerator& quotes) const {
    double profit = 0;
    for (const auto& [key, leg] : m_legs) {
        if (const InstrumentQuote* quote = quotes.Find(leg.GetContract().instrumentId)) {
            profit += leg.PositionProfit(quote->Last(), quote->preSettlement);
        }
    }
    return profit;
}

double PositionBook::Commission() const {
    double total = 0;
    for (const auto& [key, leg] : m_legs) {
        total += leg.Commission();
    }
    return total;
}

double PositionBook::CloseProfit() const {
    double total = 0;
    for (const auto& [key, leg] : m_legs) {
        total += leg.CloseProfit();
    }
    return total;
}

double PositionBook::CashIn() const {
    double total = 0;
    for (const auto& [key, leg] : m_legs) {
        total += leg.CashIn();
    }
    return total;
}

void PositionBook::StartDay() {
    for (auto it = m_legs.begin(); it != m_legs.end();) {
        it->second.StartDay();
        it = it->second.Volume() == 0 ? m_legs.erase(it) : std::next(it);
    }
}

} // namespace frontsim
