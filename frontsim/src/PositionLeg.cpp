#include "PositionLeg.h"

#include "CtpCodes.h"
#include "GbkText.h"
#include "InstrumentQuote.h"
#include "MarginCalculator.h"

#include <algorithm>

namespace frontsim {

int PositionLeg::Sum(const std::deque<PositionLot>& lots) {
    int volume = 0;
    for (const PositionLot& lot : lots) {
        volume += lot.volume;
    }
    return volume;
}

int PositionLeg::Closable(CloseBucket bucket) const {
    switch (bucket) {
    case CloseBucket::Yesterday:
        return YesterdayVolume() - m_frozen.closeYesterday;
    case CloseBucket::Today:
        return TodayVolume() - m_frozen.closeToday;
    case CloseBucket::Any:
        break;
    }
    return Volume() - m_frozen.closeYesterday - m_frozen.closeToday - m_frozen.closeAny;
}

bool PositionLeg::IsIdle() const {
    const auto quiet = [](const PositionActivity& a) { return a.openVolume == 0 && a.closeVolume == 0; };
    return Volume() == 0 && m_yesterdayStart == 0 && quiet(m_todayActivity) && quiet(m_yesterdayActivity) &&
           m_frozen.openVolume == 0;
}

void PositionLeg::Open(int volume, double price) {
    const Contract& c = *m_contract;
    m_today.push_back({volume, price});
    PositionActivity& a = m_todayActivity;
    a.openVolume += volume;
    a.openAmount += price * c.volumeMultiple * volume;
    a.commission += c.Commission(true, false, price, volume);
    if (c.IsOption()) {
        a.cashIn -= Sign() * price * c.volumeMultiple * volume;
    }
}

int PositionLeg::TakeLots(bool today, int volume, double price, double preSettlement) {
    const Contract& c = *m_contract;
    std::deque<PositionLot>& lots = today ? m_today : m_yesterday;
    PositionActivity& a = today ? m_todayActivity : m_yesterdayActivity;
    int taken = 0;
    while (taken < volume && !lots.empty()) {
        PositionLot& lot = lots.front();
        const int part = std::min(volume - taken, lot.volume);
        const double units = static_cast<double>(part) * c.volumeMultiple;
        if (c.IsOption()) {
            a.cashIn += Sign() * price * units;
        } else {
            const double basis = today ? lot.openPrice : preSettlement;
            a.closeProfitByDate += Sign() * (price - basis) * units;
            a.closeProfitByTrade += Sign() * (price - lot.openPrice) * units;
        }
        a.closeVolume += part;
        a.closeAmount += price * units;
        a.commission += c.Commission(false, today, price, part);
        taken += part;
        lot.volume -= part;
        if (lot.volume == 0) {
            lots.pop_front();
        }
    }
    return taken;
}

void PositionLeg::Close(CloseBucket bucket, int volume, double price, double preSettlement) {
    if (bucket == CloseBucket::Today) {
        TakeLots(true, volume, price, preSettlement);
        return;
    }
    const int fromYesterday = TakeLots(false, volume, price, preSettlement);
    if (bucket == CloseBucket::Any) {
        TakeLots(true, volume - fromYesterday, price, preSettlement);
    }
}

double PositionLeg::LotsMargin(bool today, const MarginCalculator& margins, double preSettlement) const {
    double margin = 0;
    for (const PositionLot& lot : Lots(today)) {
        margin += margins.PerLot(*m_contract, m_isLong, today ? lot.openPrice : preSettlement) * lot.volume;
    }
    return margin;
}

double PositionLeg::LotsProfit(bool today, double lastPrice, double preSettlement) const {
    if (m_contract->IsOption()) {
        return 0;
    }
    double profit = 0;
    for (const PositionLot& lot : Lots(today)) {
        const double basis = today ? lot.openPrice : preSettlement;
        profit += Sign() * (lastPrice - basis) * lot.volume * m_contract->volumeMultiple;
    }
    return profit;
}

double PositionLeg::LotsCost(bool today, double basis) const {
    double cost = 0;
    for (const PositionLot& lot : Lots(today)) {
        cost += (basis > 0 ? basis : lot.openPrice) * lot.volume * m_contract->volumeMultiple;
    }
    return cost;
}

double PositionLeg::Margin(const MarginCalculator& margins, double preSettlement) const {
    return LotsMargin(false, margins, preSettlement) + LotsMargin(true, margins, preSettlement);
}

double PositionLeg::PositionProfit(double lastPrice, double preSettlement) const {
    return LotsProfit(false, lastPrice, preSettlement) + LotsProfit(true, lastPrice, preSettlement);
}

CThostFtdcInvestorPositionField PositionLeg::Record(bool withYesterday, bool withToday, char positionDate,
                                                    const MarginCalculator& margins,
                                                    const InstrumentQuote& quote) const {
    const Contract& c = *m_contract;
    const double preSettlement = quote.preSettlement;
    CThostFtdcInvestorPositionField r = {};
    r.PosiDirection = m_isLong ? THOST_FTDC_PD_Long : THOST_FTDC_PD_Short;
    r.HedgeFlag = m_hedgeFlag;
    r.PositionDate = positionDate;
    r.YdPosition = withYesterday ? m_yesterdayStart : 0;
    r.TodayPosition = withToday ? TodayVolume() : 0;
    r.Position = (withYesterday ? YesterdayVolume() : 0) + r.TodayPosition;
    // On a long holding the sell orders that close it freeze ShortFrozen, its own open orders LongFrozen; the other
    // way round on a short holding.
    const int closeFrozen = (withYesterday ? m_frozen.closeYesterday + m_frozen.closeAny : 0) +
                            (withToday ? m_frozen.closeToday + (withYesterday ? 0 : m_frozen.closeAny) : 0);
    const int openFrozen = withToday ? m_frozen.openVolume : 0;
    const double openFrozenAmount = withToday ? m_frozen.openAmount : 0;
    r.LongFrozen = m_isLong ? openFrozen : closeFrozen;
    r.ShortFrozen = m_isLong ? closeFrozen : openFrozen;
    r.LongFrozenAmount = m_isLong ? openFrozenAmount : 0;
    r.ShortFrozenAmount = m_isLong ? 0 : openFrozenAmount;
    for (const PositionActivity* a :
         {withYesterday ? &m_yesterdayActivity : nullptr, withToday ? &m_todayActivity : nullptr}) {
        if (!a) {
            continue;
        }
        r.OpenVolume += a->openVolume;
        r.CloseVolume += a->closeVolume;
        r.OpenAmount += a->openAmount;
        r.CloseAmount += a->closeAmount;
        r.Commission += a->commission;
        r.CloseProfit += a->closeProfitByDate;
        r.CloseProfitByDate += a->closeProfitByDate;
        r.CloseProfitByTrade += a->closeProfitByTrade;
        r.CashIn += a->cashIn;
    }
    r.PositionCost = (withYesterday ? LotsCost(false, preSettlement) : 0) + (withToday ? LotsCost(true, 0) : 0);
    r.OpenCost = (withYesterday ? LotsCost(false, 0) : 0) + (withToday ? LotsCost(true, 0) : 0);
    r.PreMargin = withYesterday ? margins.PerLot(c, m_isLong, preSettlement) * m_yesterdayStart : 0;
    r.UseMargin = (withYesterday ? LotsMargin(false, margins, preSettlement) : 0) +
                  (withToday ? LotsMargin(true, margins, preSettlement) : 0);
    r.ExchangeMargin = r.UseMargin;
    if (withToday) {
        r.FrozenMargin = m_frozen.margin;
        r.FrozenCash = m_frozen.cash;
        r.FrozenCommission = m_frozen.commission;
    }
    r.PositionProfit = (withYesterday ? LotsProfit(false, quote.Last(), preSettlement) : 0) +
                       (withToday ? LotsProfit(true, quote.Last(), preSettlement) : 0);
    r.PreSettlementPrice = preSettlement;
    r.SettlementPrice = quote.Last();
    r.SettlementID = 1;
    r.MarginRateByMoney = c.IsOption() && m_isLong ? 0 : m_isLong ? c.longMarginRatio : c.shortMarginRatio;
    CopyText(r.ExchangeID, c.exchangeId);
    CopyText(r.InstrumentID, c.instrumentId);
    return r;
}

std::vector<CThostFtdcInvestorPositionField> PositionLeg::ToRecords(const MarginCalculator& margins,
                                                                    const InstrumentQuote& quote) const {
    std::vector<CThostFtdcInvestorPositionField> records;
    const auto quiet = [](const PositionActivity& a) { return a.openVolume == 0 && a.closeVolume == 0; };
    if (!m_contract->SplitsTodayPosition()) {
        if (!IsIdle()) {
            records.push_back(Record(true, true, THOST_FTDC_PSD_Today, margins, quote));
        }
        return records;
    }
    if (m_yesterdayStart > 0 || !quiet(m_yesterdayActivity)) {
        records.push_back(Record(true, false, THOST_FTDC_PSD_History, margins, quote));
    }
    if (TodayVolume() > 0 || !quiet(m_todayActivity) || m_frozen.openVolume > 0) {
        records.push_back(Record(false, true, THOST_FTDC_PSD_Today, margins, quote));
    }
    return records;
}

void PositionLeg::StartDay() {
    for (const PositionLot& lot : m_today) {
        m_yesterday.push_back(lot);
    }
    m_today.clear();
    m_yesterdayStart = YesterdayVolume();
    m_yesterdayActivity = {};
    m_todayActivity = {};
    m_frozen = {};
}

} // namespace frontsim
