#pragma once

#include "Contract.h"
#include "CtpRecords.h"

#include <deque>
#include <vector>

namespace frontsim {

class MarginCalculator;
struct InstrumentQuote;

// Which held volume a close order takes: SHFE and INE close today's and yesterday's positions with their own flags;
// elsewhere a close takes yesterday's volume first, then today's.
enum class CloseBucket { Yesterday, Today, Any };

struct PositionLot {
    int volume = 0;
    double openPrice = 0;
};

// The day's flows of one position record.
struct PositionActivity {
    int openVolume = 0;
    int closeVolume = 0;
    double openAmount = 0;
    double closeAmount = 0;
    double commission = 0;
    double closeProfitByDate = 0;
    double closeProfitByTrade = 0;
    double cashIn = 0;
};

// What working orders hold of a leg.
struct LegFrozen {
    int openVolume = 0; // working open orders
    double openAmount = 0;
    double margin = 0;
    double cash = 0;
    double commission = 0;
    int closeYesterday = 0; // working close orders, by the bucket they take from
    int closeToday = 0;
    int closeAny = 0;
};

// One investor's holding of one instrument in one direction and hedge flag: the lots opened before today (kept at
// their open price, valued at the pre-settlement price) and today's lots, oldest first.
class PositionLeg {
public:
    PositionLeg(const Contract& contract, bool isLong, char hedgeFlag)
        : m_contract(&contract), m_isLong(isLong), m_hedgeFlag(hedgeFlag) {}

    const Contract& GetContract() const { return *m_contract; }
    bool IsLong() const { return m_isLong; }
    char HedgeFlag() const { return m_hedgeFlag; }

    int YesterdayVolume() const { return Sum(m_yesterday); }
    int TodayVolume() const { return Sum(m_today); }
    int Volume() const { return YesterdayVolume() + TodayVolume(); }
    // Volume a new close order may still take from the bucket.
    int Closable(CloseBucket bucket) const;
    bool IsIdle() const;

    void Open(int volume, double price);
    // Takes volume at price from the bucket; SHFE and INE never pass Any.
    void Close(CloseBucket bucket, int volume, double price, double preSettlement);

    // Margin held: yesterday's lots at the pre-settlement price, today's at their open price.
    double Margin(const MarginCalculator& margins, double preSettlement) const;
    // Profit of the open volume against the pre-settlement price (yesterday's lots) and the open price (today's);
    // 0 for options, whose premium goes through the cash flows instead.
    double PositionProfit(double lastPrice, double preSettlement) const;
    double Commission() const { return m_yesterdayActivity.commission + m_todayActivity.commission; }
    double CloseProfit() const { return m_yesterdayActivity.closeProfitByDate + m_todayActivity.closeProfitByDate; }
    double CashIn() const { return m_yesterdayActivity.cashIn + m_todayActivity.cashIn; }

    // The records a front answers a position query with: one for SHFE and INE yesterday's and today's volume each,
    // one for the whole holding elsewhere; a record whose volume and flows are all zero is left out.
    std::vector<CThostFtdcInvestorPositionField> ToRecords(const MarginCalculator& margins,
                                                           const InstrumentQuote& quote) const;

    // The start of a new trading day: today's lots join yesterday's, the day's flows start from zero.
    void StartDay();

    PositionActivity& Activity(bool today) { return today ? m_todayActivity : m_yesterdayActivity; }
    const PositionActivity& Activity(bool today) const { return today ? m_todayActivity : m_yesterdayActivity; }
    LegFrozen& Frozen() { return m_frozen; }
    const LegFrozen& Frozen() const { return m_frozen; }
    std::deque<PositionLot>& Lots(bool today) { return today ? m_today : m_yesterday; }
    const std::deque<PositionLot>& Lots(bool today) const { return today ? m_today : m_yesterday; }
    int YesterdayStart() const { return m_yesterdayStart; }
    void SetYesterdayStart(int volume) { m_yesterdayStart = volume; }

private:
    static int Sum(const std::deque<PositionLot>& lots);
    double Sign() const { return m_isLong ? 1.0 : -1.0; }
    // Closes up to volume of the oldest lots of one bucket; answers the volume it took.
    int TakeLots(bool today, int volume, double price, double preSettlement);
    double LotsMargin(bool today, const MarginCalculator& margins, double preSettlement) const;
    double LotsProfit(bool today, double lastPrice, double preSettlement) const;
    double LotsCost(bool today, double basis) const;
    CThostFtdcInvestorPositionField Record(bool withYesterday, bool withToday, char positionDate,
                                           const MarginCalculator& margins, const InstrumentQuote& quote) const;

    const Contract* m_contract;
    bool m_isLong;
    char m_hedgeFlag;
    std::deque<PositionLot> m_yesterday;
    std::deque<PositionLot> m_today;
    int m_yesterdayStart = 0;
    PositionActivity m_yesterdayActivity;
    PositionActivity m_todayActivity;
    LegFrozen m_frozen;
};

} // namespace frontsim
