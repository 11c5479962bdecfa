/*
 * Turns the position records that CTP delivers one at a time into one row per instrument,
 * direction, broker and hedge flag, and keeps each row's profits and market value current.
 * StorePositions gathers the records, swaps in the finished batch and rebuilds m_vecPositionList
 * from it; RefreshPositionProfits later reworks the same rows in place at new prices. Both go
 * through PriceOf for prices and share the same profit formulas. The gathering buffer, the raw
 * batch and the rows are all guarded by m_lockPosition, which the list readers take as well.
 */
#include "CCtpTradeDataMgr.h"

#include "CodeConfigDataMgr.h"
#include "CtpFieldText.h"
#include "CtpPriceValue.h"
#include "FuturesText.h"
#include "NearZero.h"
#include "ProductClass.h"
#include "TextHelpers.h"
#include "TradeDataId.h"
#include "TradeFormat.h"

#include <cwchar>

namespace {

using FUTURES::MoxCCHZCXRes_FT30014;

// Removes floating-point residue, so a profit that cancels out reads as plain 0 and not as a tiny
// gain or loss.
double ZeroWhenNear(double value) {
    return IsNearZero(value) ? 0.0 : value;
}

// The text fields are GBK char arrays and become wide strings here. Closable volumes, average
// price, profits and the row key are not in the record; StorePositions fills them in afterwards.
MoxCCHZCXRes_FT30014 FromRecord(const CThostFtdcInvestorPositionField& r) {
    MoxCCHZCXRes_FT30014 p;
    p.InstrumentID = GbkToWide(FieldText(r.InstrumentID));
    p.BrokerID = GbkToWide(FieldText(r.BrokerID));
    p.InvestorID = GbkToWide(FieldText(r.InvestorID));
    p.PosiDirection = r.PosiDirection;
    p.HedgeFlag = r.HedgeFlag;
    p.PositionDate = r.PositionDate;
    p.YdPosition = r.YdPosition;
    p.Position = r.Position;
    p.LongFrozen = r.LongFrozen;
    p.ShortFrozen = r.ShortFrozen;
    p.LongFrozenAmount = r.LongFrozenAmount;
    p.ShortFrozenAmount = r.ShortFrozenAmount;
    p.OpenVolume = r.OpenVolume;
    p.CloseVolume = r.CloseVolume;
    p.OpenAmount = r.OpenAmount;
    p.CloseAmount = r.CloseAmount;
    p.PositionCost = r.PositionCost;
    p.PreMargin = r.PreMargin;
    p.UseMargin = r.UseMargin;
    p.FrozenMargin = r.FrozenMargin;
    p.FrozenCash = r.FrozenCash;
    p.FrozenCommission = r.FrozenCommission;
    p.CashIn = r.CashIn;
    p.Commission = r.Commission;
    p.CloseProfit = r.CloseProfit;
    p.PositionProfit = r.PositionProfit;
    p.PreSettlementPrice = r.PreSettlementPrice;
    p.SettlementPrice = r.SettlementPrice;
    p.TradingDay = GbkToWide(FieldText(r.TradingDay));
    p.SettlementID = r.SettlementID;
    p.OpenCost = r.OpenCost;
    p.ExchangeMargin = r.ExchangeMargin;
    p.CombPosition = r.CombPosition;
    p.CombLongFrozen = r.CombLongFrozen;
    p.CombShortFrozen = r.CombShortFrozen;
    p.CloseProfitByDate = r.CloseProfitByDate;
    p.CloseProfitByTrade = r.CloseProfitByTrade;
    p.TodayPosition = r.TodayPosition;
    p.MarginRateByMoney = r.MarginRateByMoney;
    p.MarginRateByVolume = r.MarginRateByVolume;
    p.StrikeFrozen = r.StrikeFrozen;
    p.StrikeFrozenAmount = r.StrikeFrozenAmount;
    p.AbandonFrozen = r.AbandonFrozen;
    p.PositionCostOffset = r.PositionCostOffset;
    p.ExchangeID = GbkToWide(FieldText(r.ExchangeID));
    return p;
}

// Frozen and closable volumes of one record, on its side; only SHFE and INE tell today's from yesterday's.
void SetClosable(MoxCCHZCXRes_FT30014& p) {
    const bool isLong = FUTURES::IsLong(p.PosiDirection) != 0;
    // A long position is closed by selling, so lots held by its pending close orders are in
    // ShortFrozen, and those of a short position in LongFrozen. Lots frozen for option exercise or
    // abandonment cannot be closed either. A long record of 10 lots with ShortFrozen 3 and nothing
    // else frozen gives frozen 3 and closable 7.
    const int frozen = p.AbandonFrozen + p.StrikeFrozen + (isLong ? p.ShortFrozen : p.LongFrozen);
    const int closable = p.Position - frozen;
    const bool separatesDays = p.ExchangeID == L"INE" || p.ExchangeID == L"SHFE";
    // On the other exchanges the volume goes into the today fields whatever PositionDate says.
    bool today = true;
    if (separatesDays) {
        if (p.PositionDate == '2') {
            today = false;
        } else if (p.PositionDate != '1') {
            // With neither '1' (today) nor '2' (yesterday) the volume belongs to no day, so no
            // frozen or closable field is written.
            return;
        }
    }
    if (isLong) {
        (today ? p.LongTodayFrozen : p.LongYdFrozen) = frozen;
        (today ? p.LongTodayClosable : p.LongYdClosable) = closable;
    } else {
        (today ? p.ShortTodayFrozen : p.ShortYdFrozen) = frozen;
        (today ? p.ShortTodayClosable : p.ShortYdClosable) = closable;
    }
}

// OpenCost / Position / multiplier; 0 when either divisor is not positive.
double AverageOpenPrice(const MoxCCHZCXRes_FT30014& p, int volumeMultiple) {
    if (p.Position <= 0 || volumeMultiple <= 0) {
        return 0.0;
    }
    // OpenCost is a double, so neither division truncates: 406000 for 10 lots at a multiplier of
    // 10 gives 4060.
    return p.OpenCost / p.Position / volumeMultiple;
}

// '2' is CTP's code for a long position. Value minus cost is multiplied by this sign, so a
// difference of 2000 counts as +2000 for a long and -2000 for a short.
double DirectionSign(const MoxCCHZCXRes_FT30014& p) {
    return p.PosiDirection == '2' ? 1.0 : -1.0;
}

} // namespace

// A contract that is not found gets 1, which makes the average open price the cost per lot; 0
// would make AverageOpenPrice return 0.
int CCtpTradeDataMgr::VolumeMultipleOf(const std::string& instrumentId) const {
    const tagTradeStockName* record = FindContract(instrumentId);
    return record != nullptr ? CodeConfigDataMgr::GetInstance()->GetVolumeMultiple(record->wMarket, record->nSubMarket)
                             : 1;
}

// Called once per record, with bIsLast set on the closing call. Until then only the gathering
// buffer changes, so readers keep the previous complete list while an answer is still coming in. A
// closing call with a null record and nothing gathered empties the list.
void CCtpTradeDataMgr::StorePositions(const CThostFtdcInvestorPositionField* pPosition, bool bIsLast) {
    const std::lock_guard lock(m_lockPosition);
    if (pPosition != nullptr) {
        m_vecPositionsGather.push_back(*pPosition);
    }
    if (!bIsLast) {
        return;
    }
    m_vecPositions.swap(m_vecPositionsGather);
    // The swap has put the old batch into the gathering buffer; left there, it would become part
    // of the next answer.
    m_vecPositionsGather.clear();
    // Takes m_lockQueryQueue inside m_lockPosition. Code holding the queue lock must therefore not
    // go on to take m_lockPosition, or two threads could block each other.
    MarkQueryDone(CTP_QUERY_POSITION);
    m_vecPositionList.clear();
    for (size_t i = 0; i < m_vecPositions.size(); ++i) {
        const CThostFtdcInvestorPositionField& record = m_vecPositions[i];
        const int multiple = VolumeMultipleOf(FieldText(record.InstrumentID));
        MoxCCHZCXRes_FT30014 position = FromRecord(record);
        // A record without volume makes no row. One with volume is dropped only if both costs are
        // near zero; a single real cost keeps it.
        if (position.Position == 0 || (IsNearZero(position.OpenCost) && IsNearZero(position.PositionCost))) {
            continue;
        }
        // Must run on the single record, before any merge, because PositionDate chooses the fields
        // and a merged row keeps only the first record's date. An SHFE long with 3 lots from today
        // and 5 from yesterday, none frozen, ends as one row with Position 8, LongTodayClosable 3
        // and LongYdClosable 5.
        SetClosable(position);
        position.AvgOpenPrice = AverageOpenPrice(position, multiple);
        position.SettlementPrice2 = position.SettlementPrice;
        bool merged = false;
        for (MoxCCHZCXRes_FT30014& known : m_vecPositionList) {
            // A row that matches here can still be refused by MergePositionRecord for its broker
            // or hedge flag; the search then moves on to the later rows.
            if (known.InstrumentID == position.InstrumentID && known.PosiDirection == position.PosiDirection &&
                MergePositionRecord(known, position, multiple)) {
                // The merge changed volume and costs, so the values worked out for the row before
                // it no longer hold.
                RefreshPositionValues(known);
                merged = true;
                break;
            }
        }
        if (!merged) {
            RefreshPositionValues(position);
            // The key is the index of the group's first kept record in the raw batch, so keys are
            // unique within a list but can have gaps: if record 0 is skipped and record 1 is kept,
            // the first row gets 1001.
            position.RowKey = 1000 + static_cast<int>(i);
            m_vecPositionList.push_back(std::move(position));
        }
    }
    // An empty answer sets this too: it says that the list was built, not that it has rows.
    m_bPositionsBuilt = true;
    PushRspInfo(FT_RSP_QUERY_POSITIONS, 0, "");
}

// Adds source to target if both belong to the same group; otherwise returns false with target
// untouched. Volumes, amounts and margins are summed, while prices, margin rates, dates, exchange
// and row key stay those of target. Both records must have been through SetClosable, since the
// per-day volumes are added and not derived again. Profits and market value are out of date until
// RefreshPositionValues runs.
bool CCtpTradeDataMgr::MergePositionRecord(MoxCCHZCXRes_FT30014& target, const MoxCCHZCXRes_FT30014& source,
                                           int volumeMultiple) {
    if (target.InstrumentID != source.InstrumentID || target.PosiDirection != source.PosiDirection ||
        target.BrokerID != source.BrokerID || target.HedgeFlag != source.HedgeFlag) {
        return false;
    }
    target.YdPosition += source.YdPosition;
    target.Position += source.Position;
    target.LongFrozen += source.LongFrozen;
    target.ShortFrozen += source.ShortFrozen;
    target.LongFrozenAmount += source.LongFrozenAmount;
    target.ShortFrozenAmount += source.ShortFrozenAmount;
    target.OpenVolume += source.OpenVolume;
    target.CloseVolume += source.CloseVolume;
    target.OpenAmount += source.OpenAmount;
    target.CloseAmount += source.CloseAmount;
    target.PositionCost += source.PositionCost;
    target.PreMargin += source.PreMargin;
    target.UseMargin += source.UseMargin;
    target.FrozenMargin += source.FrozenMargin;
    target.FrozenCash += source.FrozenCash;
    target.FrozenCommission += source.FrozenCommission;
    target.CashIn += source.CashIn;
    target.Commission += source.Commission;
    target.CloseProfit += source.CloseProfit;
    target.PositionProfit += source.PositionProfit;
    // Summing the cost makes the new average volume-weighted: 2 lots for 80000 and 3 lots for
    // 123000 at a multiplier of 10 give 203000 / 5 / 10 = 4060.
    target.OpenCost += source.OpenCost;
    target.ExchangeMargin += source.ExchangeMargin;
    target.CombPosition += source.CombPosition;
    target.CombLongFrozen += source.CombLongFrozen;
    target.CombShortFrozen += source.CombShortFrozen;
    target.CloseProfitByDate += source.CloseProfitByDate;
    target.CloseProfitByTrade += source.CloseProfitByTrade;
    target.TodayPosition += source.TodayPosition;
    target.StrikeFrozen += source.StrikeFrozen;
    target.StrikeFrozenAmount += source.StrikeFrozenAmount;
    target.AbandonFrozen += source.AbandonFrozen;
    target.PositionCostOffset += source.PositionCostOffset;
    target.LongTodayClosable += source.LongTodayClosable;
    target.ShortTodayClosable += source.ShortTodayClosable;
    target.LongYdClosable += source.LongYdClosable;
    target.ShortYdClosable += source.ShortYdClosable;
    target.LongYdFrozen += source.LongYdFrozen;
    target.LongTodayFrozen += source.LongTodayFrozen;
    target.ShortYdFrozen += source.ShortYdFrozen;
    target.ShortTodayFrozen += source.ShortTodayFrozen;
    // A multiplier that is not positive gives 0, as it does for the first record of a group.
    target.AvgOpenPrice = AverageOpenPrice(target, volumeMultiple);
    return true;
}

// Returns false, with price left as passed in, if the instrument is unknown. A missing quote is no
// failure here, as the formulas check lastPrice themselves. StorePositions and
// RefreshPositionProfits arrive with m_lockPosition held, so these lookups must not wait for a
// thread that is waiting for that lock.
bool CCtpTradeDataMgr::PriceOf(const MoxCCHZCXRes_FT30014& position, PositionPrice& price) const {
    const std::string code = WideToGbk(position.InstrumentID.GetString());
    CThostFtdcInstrumentField instrument = {};
    if (!GetInstrument(code, instrument)) {
        return false;
    }
    price.option = IsOptionProductClass(instrument.ProductClass);
    price.volumeMultiple = instrument.VolumeMultiple;
    price.decimals = GetPriceDecimals(FieldText(instrument.InstrumentID));
    price.lastPrice = GetLastPrice(code);
    return true;
}

void CCtpTradeDataMgr::RefreshPositionValues(MoxCCHZCXRes_FT30014& position) const {
    PositionPrice price;
    RefreshPositionValues(position, price);
}

// Changes the row in place without locking, so a row of m_vecPositionList may be passed only with
// m_lockPosition held. The prices used go back to the caller through price.
bool CCtpTradeDataMgr::RefreshPositionValues(MoxCCHZCXRes_FT30014& position, PositionPrice& price) const {
    if (!PriceOf(position, price)) {
        // Zeroed so that figures from an earlier price do not linger in a row that can no longer
        // be valued.
        position.FloatProfitByOpenCost = 0.0;
        position.FloatProfitByPositionCost = 0.0;
        position.MarketValue = 0.0;
        return false;
    }
    position.FloatProfitByOpenCost = FloatProfitByOpenCost(position, price);
    position.FloatProfitByPositionCost = FloatProfitByPositionCost(position, price);
    position.MarketValue = MarketValue(position, price);
    return true;
}

// Until a price arrives (no quote yet, or one without a last price) a position's floating profit is the front's own
// PositionProfit, reckoned against the position cost; against the open cost it is moved by what the two costs differ.
double CCtpTradeDataMgr::FloatProfitByOpenCost(const MoxCCHZCXRes_FT30014& position, const PositionPrice& price) {
    const double sign = DirectionSign(position);
    if (!IsValidPrice(price.lastPrice)) {
        // PositionProfit is measured from the net position cost, so the gap between the two costs
        // shifts it to the open cost. With net cost 41000, open cost 40000 and PositionProfit 500,
        // a long shows 500 + 1000 = 1500 and a short 500 - 1000 = -500.
        const double costs = position.PositionCost - position.PositionCostOffset - position.OpenCost;
        return ZeroWhenNear(position.PositionProfit + costs * sign);
    }
    // Two lots at 4100 with a multiplier of 10 are worth 82000; against an open cost of 80000 that
    // is 2000 for a long and -2000 for a short.
    const double value = position.Position * price.lastPrice * price.volumeMultiple - position.OpenCost;
    return ZeroWhenNear(value * sign);
}

double CCtpTradeDataMgr::FloatProfitByPositionCost(const MoxCCHZCXRes_FT30014& position, const PositionPrice& price) {
    // Tested before the price, so an option gets 0 here even when the front reports a
    // PositionProfit; its floating profit is the one against the open cost.
    if (price.option) {
        return 0.0;
    }
    if (!IsValidPrice(price.lastPrice)) {
        return ZeroWhenNear(position.PositionProfit);
    }
    const double value = position.Position * price.lastPrice * price.volumeMultiple -
                         (position.PositionCost - position.PositionCostOffset);
    return ZeroWhenNear(value * DirectionSign(position));
}

// Carries no direction sign, unlike the profits: a short of 2 lots has the same market value as a
// long of 2.
double CCtpTradeDataMgr::MarketValue(const MoxCCHZCXRes_FT30014& position, const PositionPrice& price) {
    if (!IsValidPrice(price.lastPrice)) {
        return 0.0;
    }
    // The price as the instrument's decimals show it.
    CString text;
    TradeFormatValue(price.lastPrice, text, 1, price.decimals);
    // Reads the formatted text back, so the value agrees with the price as displayed. The profits
    // use the raw lastPrice and can differ from it in the last decimals.
    return position.Position * std::wcstod(text.GetString(), nullptr) * price.volumeMultiple;
}

// Values a row the caller holds, such as a copy from GetPositionList, at the current price without
// storing the result. An unknown instrument gives 0, which looks the same as a true zero.
double CCtpTradeDataMgr::CalcFloatProfitByOpenCost(const MoxCCHZCXRes_FT30014& position) const {
    PositionPrice price;
    return PriceOf(position, price) ? FloatProfitByOpenCost(position, price) : 0.0;
}

double CCtpTradeDataMgr::CalcFloatProfitByPositionCost(const MoxCCHZCXRes_FT30014& position) const {
    PositionPrice price;
    return PriceOf(position, price) ? FloatProfitByPositionCost(position, price) : 0.0;
}

double CCtpTradeDataMgr::CalcMarketValue(const MoxCCHZCXRes_FT30014& position) const {
    PositionPrice price;
    return PriceOf(position, price) ? MarketValue(position, price) : 0.0;
}

// Copies the rows, so the caller can work on them without the lock; their profits stay as they
// were at the time of the copy.
std::vector<MoxCCHZCXRes_FT30014>& CCtpTradeDataMgr::GetPositionList(std::vector<MoxCCHZCXRes_FT30014>& out) const {
    const std::lock_guard lock(m_lockPosition);
    out = m_vecPositionList;
    return out;
}

// These are the raw records of the last complete answer, with the zero positions and separate day
// records that the row list drops or merges.
CLockedRef<const std::vector<CThostFtdcInvestorPositionField>> CCtpTradeDataMgr::GetInvestorPositions() {
    return {m_lockPosition, m_vecPositions};
}

// Both volumes are 0 when no row matches. For exchanges other than SHFE and INE the whole closable
// volume comes back in today, because SetClosable puts it there.
int CCtpTradeDataMgr::GetClosableVolume(int& today, int& yesterday, const CString& instrumentId, char posiDirection,
                                        char hedgeFlag) const {
    today = 0;
    yesterday = 0;
    const std::lock_guard lock(m_lockPosition);
    for (const MoxCCHZCXRes_FT30014& p : m_vecPositionList) {
        if (p.InstrumentID == instrumentId && p.PosiDirection == posiDirection && p.HedgeFlag == hedgeFlag) {
            const bool isLong = FUTURES::IsLong(posiDirection) != 0;
            today = isLong ? p.LongTodayClosable : p.ShortTodayClosable;
            yesterday = isLong ? p.LongYdClosable : p.ShortYdClosable;
            break;
        }
    }
    return today + yesterday;
}

int CCtpTradeDataMgr::GetClosableVolume(int& today, int& yesterday, const CString& instrumentId) const {
    const std::lock_guard lock(m_lockPosition);
    for (const MoxCCHZCXRes_FT30014& p : m_vecPositionList) {
        if (p.InstrumentID == instrumentId) {
            // No direction was asked for, so the first row found for the instrument decides which
            // side's volumes are returned.
            const bool isLong = FUTURES::IsLong(p.PosiDirection) != 0;
            today = isLong ? p.LongTodayClosable : p.ShortTodayClosable;
            yesterday = isLong ? p.LongYdClosable : p.ShortYdClosable;
            break;
        }
    }
    return today + yesterday;
}

// Adds up lots across brokers and hedge flags. The result is true even when nothing is held, so
// only the totals tell whether there is a position.
bool CCtpTradeDataMgr::GetLongShortPosition(const CString& code, int& longTotal, int& shortTotal) const {
    longTotal = 0;
    shortTotal = 0;
    const CString ctpCode = GetCtpCode(code);
    const std::lock_guard lock(m_lockPosition);
    for (const MoxCCHZCXRes_FT30014& p : m_vecPositionList) {
        CThostFtdcInstrumentField instrument = {};
        // The lookup serves purely as an existence test: rows whose instrument is unknown are not
        // counted.
        if (p.InstrumentID != ctpCode || !GetInstrument(WideToGbk(p.InstrumentID.GetString()), instrument)) {
            continue;
        }
        if (p.PosiDirection == '2') {
            longTotal += p.Position;
        } else if (p.PosiDirection == '3') {
            shortTotal += p.Position;
        }
    }
    return true;
}

// Only price-dependent values change here; volumes and costs stay as StorePositions built them
// until the next complete answer.
void CCtpTradeDataMgr::RefreshPositionProfits() {
    const std::lock_guard lock(m_lockPosition);
    for (MoxCCHZCXRes_FT30014& position : m_vecPositionList) {
        RefreshPositionValues(position);
    }
}
