/*
 * Takes orders and cancels from sessions, trades them against the simulated quotes and reports
 * every step to the investor. Insert has Check fill a Plan, turns it into a stored order with
 * Accept and freezes what the order may need; Fill and Finish then release those amounts as the
 * volume trades or is cancelled. Volume left on an order that may wait rests in the order book,
 * where MatchResting tries it again. The frozen amounts, the count of working orders and the
 * resting entries describe the same orders, so a change to one has to keep the others in step.
 */
#include "MatchingEngine.h"

#include "Broker.h"
#include "CtpCodes.h"
#include "CtpErrors.h"
#include "GbkText.h"
#include "TradingCalendar.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace frontsim {

using ctp::wire::MessageKind;

namespace {

// The exchange's and CTP's status texts, in GBK.
const std::string& Gbk(const char* utf8) {
    // The cache is keyed by the address of the text, not its content, so callers must pass string
    // literals or other text that stays put and unchanged. The returned reference outlives the
    // lock because map nodes do not move and nothing is erased.
    static std::mutex lock;
    static std::map<const char*, std::string> texts;
    std::lock_guard guard(lock);
    auto found = texts.find(utf8);
    if (found == texts.end()) {
        found = texts.emplace(utf8, Utf8ToGbk(utf8)).first;
    }
    return found->second;
}

// Right-aligned in twelve places: 42 becomes ten blanks and "42". Cancel has to allow for these
// leading blanks.
std::string Padded(long long number) {
    char text[32];
    std::snprintf(text, sizeof text, "%12lld", number);
    return text;
}

// The user id may be left empty, which MaxOrderVolume relies on; broker and investor must match
// exactly.
bool SameSession(const SessionIdentity& session, const char* brokerId, const char* investorId, const char* userId) {
    const std::string_view user(userId);
    return std::string_view(brokerId) == session.brokerId && std::string_view(investorId) == session.investorId &&
           (user.empty() || user == session.userId);
}

// Eight zeros in front make the substr valid for short ids too: "1" gives "900000001", while
// "1234567890" keeps its last eight characters and gives "934567890".
std::string ClientId(const std::string& investorId) {
    const std::string digits = std::string(8, '0') + investorId;
    return "9" + digits.substr(digits.size() - 8);
}

} // namespace

// What Check learns about an order, for Accept and Insert to use. It is filled step by step, so it
// is complete only when Check returned kNone. The money fields are per lot, because fills release
// them lot by lot.
struct MatchingEngine::Plan {
    Account* account = nullptr;
    const Contract* contract = nullptr;
    InstrumentQuote* quote = nullptr;
    bool isBuy = true;
    bool isOpen = true;
    bool legIsLong = true;
    char hedgeFlag = '1';
    CloseBucket bucket = CloseBucket::Any;
    double price = 0;
    long long ticks = 0;
    bool immediate = false;
    bool allOrNothing = false;
    int volume = 0;
    double marginPerLot = 0;
    double cashPerLot = 0;
    double commissionPerLot = 0;
};

// Needs plan.contract and plan.quote set already: the volume range comes from the contract and a
// market order's price from the quote. It looks only at the request's own fields; money and
// positions are checked afterwards by Check.
int MatchingEngine::CheckFields(const CThostFtdcInputOrderField& in, Plan& plan) {
    const Contract& c = *plan.contract;
    plan.volume = in.VolumeTotalOriginal;
    const char offset = in.CombOffsetFlag[0];
    const char hedge = in.CombHedgeFlag[0];
    if (plan.volume < c.minLimitOrderVolume || plan.volume > c.maxLimitOrderVolume ||
        (in.Direction != THOST_FTDC_D_Buy && in.Direction != THOST_FTDC_D_Sell)) {
        return ctp_error::kBadField;
    }
    if (offset != THOST_FTDC_OF_Open && offset != THOST_FTDC_OF_Close && offset != THOST_FTDC_OF_CloseToday &&
        offset != THOST_FTDC_OF_CloseYesterday) {
        return ctp_error::kBadField;
    }
    if (hedge != THOST_FTDC_HF_Speculation && hedge != THOST_FTDC_HF_Arbitrage && hedge != THOST_FTDC_HF_Hedge) {
        return ctp_error::kBadField;
    }
    if (in.ContingentCondition != THOST_FTDC_CC_Immediately) {
        return ctp_error::kUnsupportedFunction;
    }
    plan.isBuy = in.Direction == THOST_FTDC_D_Buy;
    plan.isOpen = offset == THOST_FTDC_OF_Open;
    // The leg is the side of the holding that changes, not the side of the order: buying to open
    // and selling to close both touch the long leg, selling to open and buying to close the short
    // one.
    plan.legIsLong = plan.isOpen ? plan.isBuy : !plan.isBuy;
    plan.hedgeFlag = hedge;
    // Where today's holdings are kept apart, a plain close means yesterday's. Elsewhere the
    // close-today and close-yesterday flags make no difference. An opening order gets a bucket as
    // well, but nothing uses it.
    plan.bucket = !c.SplitsTodayPosition()             ? CloseBucket::Any
                  : offset == THOST_FTDC_OF_CloseToday ? CloseBucket::Today
                                                       : CloseBucket::Yesterday;
    if (in.OrderPriceType == THOST_FTDC_OPT_AnyPrice) {
        if (!c.TakesMarketOrders()) {
            return ctp_error::kBadField;
        }
        // A market order trades at any price within the limits and never rests.
        plan.price = plan.isBuy ? plan.quote->Upper() : plan.quote->Lower();
        plan.immediate = true;
    } else if (in.OrderPriceType == THOST_FTDC_OPT_LimitPrice) {
        // The finite test is needed beside the sign test, because a NaN compares false with
        // everything and would pass the latter.
        if (!std::isfinite(in.LimitPrice) || in.LimitPrice <= 0) {
            return ctp_error::kBadField;
        }
        plan.price = in.LimitPrice;
        if (in.TimeCondition == THOST_FTDC_TC_IOC) {
            plan.immediate = true;
        } else if (in.TimeCondition != THOST_FTDC_TC_GFD) {
            return ctp_error::kBadField;
        }
    } else {
        return ctp_error::kBadField;
    }
    if (in.VolumeCondition == THOST_FTDC_VC_CV) {
        plan.allOrNothing = true;
    } else if (in.VolumeCondition != THOST_FTDC_VC_AV && in.VolumeCondition != THOST_FTDC_VC_MV) {
        return ctp_error::kBadField;
    }
    // The conversion gives whole ticks even for a price off the grid, so plan.price is kept for
    // ExchangeRefusal to test.
    plan.ticks = QuoteGenerator::ToTicks(c, plan.price);
    return ctp_error::kNone;
}

// A leg that does not exist has nothing to close. The bucket only picks which error tells the
// client what ran short.
int MatchingEngine::CheckClosable(Account& account, const Plan& plan) {
    PositionLeg* leg = account.positions.Find(plan.contract->instrumentId, plan.legIsLong, plan.hedgeFlag);
    if ((leg ? leg->Closable(plan.bucket) : 0) >= plan.volume) {
        return ctp_error::kNone;
    }
    switch (plan.bucket) {
    case CloseBucket::Today:
        return ctp_error::kOverCloseToday;
    case CloseBucket::Yesterday:
        return ctp_error::kOverCloseYesterday;
    case CloseBucket::Any:
        break;
    }
    return ctp_error::kOverClosePosition;
}

// Runs the front's own checks and returns the first error. A failure here leaves no order behind,
// unlike a refusal by ExchangeRefusal, which comes after the order has been stored. The order of
// the steps matters: the account is needed for the settlement test, and the contract and quote for
// CheckFields.
int MatchingEngine::Check(const SessionIdentity& session, const CThostFtdcInputOrderField& in, Plan& plan) {
    if (!m_broker.StateKept()) {
        return ctp_error::kNotSynchronized;
    }
    if (!SameSession(session, in.BrokerID, in.InvestorID, in.UserID)) {
        return ctp_error::kInconsistentSession;
    }
    plan.account = m_broker.Accounts().Find(session.investorId);
    if (!plan.account) {
        return ctp_error::kInconsistentSession;
    }
    // Confirmation counts for one trading day, so it has to be given again when the day changes.
    if (plan.account->confirmedDay != m_broker.TradingDay()) {
        return ctp_error::kSettlementNotConfirmed;
    }
    // A reference needs to be unique only within its front and session, the same three values by
    // which Cancel can find the order.
    if (m_broker.Orders().FindByRef(session.frontId, session.sessionId, FieldText(in.OrderRef))) {
        return ctp_error::kDuplicateOrderRef;
    }
    plan.contract = m_broker.Contracts().Find(FieldText(in.InstrumentID));
    plan.quote = plan.contract ? m_broker.Quotes().Find(plan.contract->instrumentId) : nullptr;
    if (!plan.contract || !plan.quote) {
        return ctp_error::kInstrumentNotFound;
    }
    if (const int error = CheckFields(in, plan)) {
        return error;
    }
    if (!plan.isOpen) {
        if (const int error = CheckClosable(*plan.account, plan)) {
            return error;
        }
    }
    const Contract& c = *plan.contract;
    // Bought options pay the premium in cash and carry no margin, while sold options and futures
    // are held by margin alone. Everything is valued at the order's price, so a market buy has to
    // afford the upper limit.
    if (plan.isOpen) {
        plan.marginPerLot = m_broker.Margins().PerLot(c, plan.legIsLong, plan.price);
        plan.cashPerLot = c.IsOption() && plan.isBuy ? plan.price * c.volumeMultiple : 0;
        plan.commissionPerLot = c.Commission(true, false, plan.price, 1);
    } else {
        // Closing an order's lots needs only the commission; margin and cash stay at zero.
        plan.commissionPerLot = c.Commission(false, plan.bucket == CloseBucket::Today, plan.price, 1);
    }
    // With margin 3500, no cash, commission 5 and 2 lots, 7010 is needed. The small allowance lets
    // an order use up exactly the money available despite rounding in the sums.
    const double needed = (plan.marginPerLot + plan.cashPerLot + plan.commissionPerLot) * plan.volume;
    if (needed > plan.account->Figures(m_broker.Quotes(), m_broker.Margins()).available + 1e-6) {
        return ctp_error::kInsufficientMoney;
    }
    return ctp_error::kNone;
}

// The checks answered in the exchange's name, or null when the price is fine. A price equal to
// either limit passes. The texts must stay literals, since Gbk remembers them by address.
const char* MatchingEngine::ExchangeRefusal(const Plan& plan) const {
    if (!QuoteGenerator::OnTickGrid(*plan.contract, plan.price)) {
        return "报单价格不是最小变动价位的整数倍";
    }
    if (plan.ticks > plan.quote->upperTicks) {
        return "价格超过涨停板";
    }
    if (plan.ticks < plan.quote->lowerTicks) {
        return "价格跌破跌停板";
    }
    return nullptr;
}

// Builds the order as submitted but not yet taken by the exchange: the status is unknown and
// OrderSysID stays empty until Insert assigns it. Storing the entry and freezing its amounts are
// left to Insert, though two counters already move on here.
OrderEntry MatchingEngine::Accept(const SessionIdentity& session, const CThostFtdcInputOrderField& in,
                                  const Plan& plan) {
    BrokerCounters& counters = m_broker.Counters();
    OrderEntry entry;
    entry.contract = plan.contract;
    entry.investorId = session.investorId;
    entry.isBuy = plan.isBuy;
    entry.isOpen = plan.isOpen;
    entry.legIsLong = plan.legIsLong;
    entry.hedgeFlag = plan.hedgeFlag;
    entry.bucket = plan.bucket;
    // For a market order this is the price limit in ticks, while record.LimitPrice below keeps
    // whatever the client sent. Matching goes by the ticks.
    entry.limitTicks = plan.ticks;
    entry.immediate = plan.immediate;
    // The amounts per lot are stored with the order so that later releases take back exactly what
    // was frozen, whatever the quotes have done since.
    entry.marginPerLot = plan.marginPerLot;
    entry.cashPerLot = plan.cashPerLot;
    entry.commissionPerLot = plan.commissionPerLot;
    CThostFtdcOrderField& r = entry.record;
    std::memcpy(r.BrokerID, in.BrokerID, sizeof r.BrokerID);
    std::memcpy(r.InvestorID, in.InvestorID, sizeof r.InvestorID);
    std::memcpy(r.OrderRef, in.OrderRef, sizeof r.OrderRef);
    CopyText(r.UserID, session.userId);
    r.OrderPriceType = in.OrderPriceType;
    r.Direction = in.Direction;
    std::memcpy(r.CombOffsetFlag, in.CombOffsetFlag, sizeof r.CombOffsetFlag);
    std::memcpy(r.CombHedgeFlag, in.CombHedgeFlag, sizeof r.CombHedgeFlag);
    r.LimitPrice = in.LimitPrice;
    r.VolumeTotalOriginal = in.VolumeTotalOriginal;
    r.TimeCondition = in.TimeCondition;
    std::memcpy(r.GTDDate, in.GTDDate, sizeof r.GTDDate);
    r.VolumeCondition = in.VolumeCondition;
    r.MinVolume = in.MinVolume;
    r.ContingentCondition = in.ContingentCondition;
    r.StopPrice = in.StopPrice;
    r.ForceCloseReason = in.ForceCloseReason;
    r.IsAutoSuspend = in.IsAutoSuspend;
    std::memcpy(r.BusinessUnit, in.BusinessUnit, sizeof r.BusinessUnit);
    r.RequestID = in.RequestID;
    CopyText(r.OrderLocalID, Padded(++counters.orderLocalId));
    CopyText(r.ExchangeID, plan.contract->exchangeId);
    CopyText(r.ParticipantID, session.brokerId);
    CopyText(r.ClientID, ClientId(session.investorId));
    CopyText(r.TraderID, session.brokerId + "t1");
    r.InstallID = 1;
    r.OrderSubmitStatus = THOST_FTDC_OSS_InsertSubmitted;
    CopyText(r.TradingDay, m_broker.TradingDay());
    r.SettlementID = 1;
    r.OrderSource = THOST_FTDC_OSRC_Participant;
    r.OrderStatus = THOST_FTDC_OST_Unknown;
    r.OrderType = THOST_FTDC_ORDT_Normal;
    r.VolumeTotal = in.VolumeTotalOriginal;
    CopyText(r.InsertDate, TradingCalendar::Today());
    CopyText(r.InsertTime, TradingCalendar::TimeOfDay());
    CopyText(r.UpdateTime, TradingCalendar::TimeOfDay());
    CopyText(r.ClearingPartID, session.brokerId);
    r.FrontID = session.frontId;
    r.SessionID = session.sessionId;
    CopyText(r.UserProductInfo, session.userProductInfo);
    CopyText(r.StatusMsg, Gbk("报单已提交"));
    r.UserForceClose = in.UserForceClose;
    r.BrokerOrderSeq = ++counters.brokerOrderSeq;
    r.IsSwapOrder = in.IsSwapOrder;
    std::memcpy(r.InvestUnitID, in.InvestUnitID, sizeof r.InvestUnitID);
    CopyText(r.AccountID, session.investorId);
    CopyText(r.CurrencyID, "CNY");
    std::memcpy(r.MacAddress, in.MacAddress, sizeof r.MacAddress);
    std::memcpy(r.InstrumentID, in.InstrumentID, sizeof r.InstrumentID);
    CopyText(r.ExchangeInstID, plan.contract->instrumentId);
    std::memcpy(r.IPAddress, in.IPAddress, sizeof r.IPAddress);
    return entry;
}

// Adds the order's amounts for volume lots with sign 1 and takes them back with -1, on the account
// and on the leg alike. At 3500 margin per lot, 3 lots freeze 10500; a fill of 1 releases 3500 and
// cancelling the other 2 releases 7000, so each lot must be released exactly once.
void MatchingEngine::Freeze(OrderEntry& order, int volume, int sign) {
    Account* account = m_broker.Accounts().Find(order.investorId);
    const double lots = static_cast<double>(sign) * volume;
    account->Freeze(order.marginPerLot * lots, order.cashPerLot * lots, order.commissionPerLot * lots);
    LegFrozen& f = account->positions.Leg(*order.contract, order.legIsLong, order.hedgeFlag).Frozen();
    if (order.isOpen) {
        const InstrumentQuote* quote = m_broker.Quotes().Find(order.contract->instrumentId);
        f.openVolume += sign * volume;
        // Valued at the limit, not at a trade price, so that the release matches the freeze.
        f.openAmount += quote->Price(order.limitTicks) * order.contract->volumeMultiple * lots;
        f.margin += order.marginPerLot * lots;
        f.cash += order.cashPerLot * lots;
    } else {
        // A reference to the counter of the order's bucket, so that the line below changes the leg
        // itself. Close orders hold lots here instead of margin or cash.
        int& closing = order.bucket == CloseBucket::Today       ? f.closeToday
                       : order.bucket == CloseBucket::Yesterday ? f.closeYesterday
                                                                : f.closeAny;
        closing += sign * volume;
    }
    f.commission += order.commissionPerLot * lots;
    // The lot counts are whole numbers and reach zero exactly, but sums of doubles may not. Once
    // no lot is frozen, the leftovers of rounding are wiped.
    if (f.openVolume == 0 && f.closeToday == 0 && f.closeYesterday == 0 && f.closeAny == 0) {
        f = {};
    }
}

// Sends the record as it stands, so callers set all the fields the client should see first. The
// sequence number rises with each notice of the order.
void MatchingEngine::Notify(std::size_t index, Replies& out) {
    OrderEntry& order = m_broker.Orders().At(index);
    m_broker.MarkOrderChanged(index);
    ++order.record.NotifySequence;
    CopyText(order.record.UpdateTime, TradingCalendar::TimeOfDay());
    out.Private(order.investorId, MessageKind::TdOnRtnOrder, &order.record);
}

// Ends a working order with volume left, for a cancel as well as for a refusal. Must be called
// once per order: it releases the untraded volume and lowers the working count.
void MatchingEngine::Finish(std::size_t index, char status, char submitStatus, const std::string& statusMsg,
                            Replies& out) {
    OrderBook& orders = m_broker.Orders();
    OrderEntry& order = orders.At(index);
    Freeze(order, order.record.VolumeTotal, -1);
    // Insert also comes here with orders that were never put to rest, so Unrest has to accept
    // those.
    orders.Unrest(index);
    orders.CountWorking(order.investorId, -1);
    // Tested after the count went down. With no working order left nothing can be frozen, so the
    // account's sums are cleared of any rounding remainder.
    if (orders.WorkingCount(order.investorId) == 0) {
        m_broker.Accounts().Find(order.investorId)->ClearFrozen();
    }
    CThostFtdcOrderField& r = order.record;
    r.OrderStatus = status;
    r.OrderSubmitStatus = submitStatus;
    CopyText(r.StatusMsg, statusMsg);
    // A refused order never stood at the exchange, so it gets no cancel time.
    if (submitStatus != THOST_FTDC_OSS_InsertRejected) {
        CopyText(r.CancelTime, TradingCalendar::TimeOfDay());
    }
    Notify(index, out);
}

// Books one trade of a working order: the freeze is released, the leg takes the lots at the traded
// price, and the order and trade records go out. The caller must not pass more than the order's
// remaining volume. aggressive tells whether the order crossed the book on arrival or was resting.
void MatchingEngine::Fill(std::size_t index, long long ticks, int volume, bool aggressive, Replies& out) {
    OrderBook& orders = m_broker.Orders();
    OrderEntry& order = orders.At(index);
    Account* account = m_broker.Accounts().Find(order.investorId);
    InstrumentQuote* quote = m_broker.Quotes().Find(order.contract->instrumentId);
    const double price = quote->Price(ticks);
    // Released at the order's own amounts per lot before the leg is charged with the real trade,
    // so the lots are not counted twice.
    Freeze(order, volume, -1);
    PositionLeg& leg = account->positions.Leg(*order.contract, order.legIsLong, order.hedgeFlag);
    // The leg keeps running totals, so this trade's own costs are the difference: a commission
    // total going from 12 to 17 means 5 for this trade.
    const TradeCosts before{leg.Commission(), leg.CloseProfit(), leg.CashIn()};
    if (order.isOpen) {
        leg.Open(volume, price);
    } else {
        leg.Close(order.bucket, volume, price, quote->preSettlement);
    }
    QuoteGenerator::RecordTrade(*quote, ticks, volume);

    CThostFtdcOrderField& r = order.record;
    // An order for 5 lots that trades 2 shows 2 traded and 3 left. Finish later releases what
    // VolumeTotal says, so it must drop along with the freeze above.
    r.VolumeTraded += volume;
    r.VolumeTotal -= volume;
    if (order.contract->exchangeId == "CZCE") {
        r.ZCETotalTradedVolume = r.VolumeTraded;
    }
    const bool done = r.VolumeTotal == 0;
    r.OrderStatus = done ? THOST_FTDC_OST_AllTraded : THOST_FTDC_OST_PartTradedQueueing;
    CopyText(r.StatusMsg, Gbk(done ? "全部成交" : "部分成交"));
    // The same clean-up as in Finish, but without a release, since the traded lots were already
    // released above.
    if (done) {
        orders.Unrest(index);
        orders.CountWorking(order.investorId, -1);
        if (orders.WorkingCount(order.investorId) == 0) {
            account->ClearFrozen();
        }
    }
    // The order notice goes out before the trade notice, so the client sees the new volumes first.
    Notify(index, out);

    BrokerCounters& counters = m_broker.Counters();
    CThostFtdcTradeField t = {};
    std::memcpy(t.BrokerID, r.BrokerID, sizeof t.BrokerID);
    std::memcpy(t.InvestorID, r.InvestorID, sizeof t.InvestorID);
    std::memcpy(t.OrderRef, r.OrderRef, sizeof t.OrderRef);
    std::memcpy(t.UserID, r.UserID, sizeof t.UserID);
    std::memcpy(t.ExchangeID, r.ExchangeID, sizeof t.ExchangeID);
    CopyText(t.TradeID, Padded(++counters.tradeId));
    t.Direction = r.Direction;
    std::memcpy(t.OrderSysID, r.OrderSysID, sizeof t.OrderSysID);
    std::memcpy(t.ParticipantID, r.ParticipantID, sizeof t.ParticipantID);
    std::memcpy(t.ClientID, r.ClientID, sizeof t.ClientID);
    t.TradingRole = THOST_FTDC_ER_Broker;
    t.OffsetFlag = r.CombOffsetFlag[0];
    t.HedgeFlag = r.CombHedgeFlag[0];
    t.Price = price;
    t.Volume = volume;
    CopyText(t.TradeDate, TradingCalendar::Today());
    CopyText(t.TradeTime, TradingCalendar::TimeOfDay());
    t.TradeType = THOST_FTDC_TRDT_Common;
    // The price is the resting side's: the book's for an order that crossed it, the order's own once it rested.
    t.PriceSource = aggressive == order.isBuy ? THOST_FTDC_PSRC_Sell : THOST_FTDC_PSRC_Buy;
    std::memcpy(t.TraderID, r.TraderID, sizeof t.TraderID);
    std::memcpy(t.OrderLocalID, r.OrderLocalID, sizeof t.OrderLocalID);
    std::memcpy(t.ClearingPartID, r.ClearingPartID, sizeof t.ClearingPartID);
    std::memcpy(t.BusinessUnit, r.BusinessUnit, sizeof t.BusinessUnit);
    t.SequenceNo = ++counters.sequenceNo;
    std::memcpy(t.TradingDay, r.TradingDay, sizeof t.TradingDay);
    t.SettlementID = 1;
    t.BrokerOrderSeq = r.BrokerOrderSeq;
    t.TradeSource = THOST_FTDC_TSRC_NORMAL;
    std::memcpy(t.InvestUnitID, r.InvestUnitID, sizeof t.InvestUnitID);
    std::memcpy(t.InstrumentID, r.InstrumentID, sizeof t.InstrumentID);
    std::memcpy(t.ExchangeInstID, r.ExchangeInstID, sizeof t.ExchangeInstID);
    out.Private(order.investorId, MessageKind::TdOnRtnTrade, &t);
    // Trades and costs are appended together, so the two lists stay in step; adding to one alone
    // would pair later trades with the wrong costs.
    m_broker.Trades().push_back(t);
    m_broker.TradeCostList().push_back(
        {leg.Commission() - before.commission, leg.CloseProfit() - before.closeProfit, leg.CashIn() - before.cashIn});
    m_broker.MarkDirty(order.investorId);
}

// Counts the volume at the limit or better without taking it. For a buy at 105 with asks of 2 at
// 103, 4 at 105 and 9 at 106, the answer is 6.
int MatchingEngine::AvailableInBook(const InstrumentQuote& quote, bool buy, long long limitTicks) const {
    int volume = 0;
    for (const BookLevel& level : buy ? quote.asks : quote.bids) {
        if (level.volume > 0 && (buy ? level.ticks <= limitTicks : level.ticks >= limitTicks)) {
            volume += level.volume;
        }
    }
    return volume;
}

// Brings one order from request to its first resting place or end. A failed Check gets both a
// direct answer and a private error notice; after that the client hears of the order only through
// order and trade notices.
void MatchingEngine::Insert(const SessionIdentity& session, const CThostFtdcInputOrderField& input, int requestId,
                            Replies& out) {
    Plan plan;
    if (const int error = Check(session, input, plan)) {
        const CThostFtdcRspInfoField info = CtpErrors::RspInfo(error);
        out.Answer(MessageKind::TdOnRspOrderInsert, &input, requestId, true, &info);
        out.Private(session.investorId, MessageKind::TdOnErrRtnOrderInsert, &input, &info);
        return;
    }
    OrderBook& orders = m_broker.Orders();
    const std::size_t index = orders.Add(Accept(session, input, plan));
    OrderEntry& order = orders.At(index);
    // Frozen and counted before the exchange's checks, because Finish undoes both when the order
    // is refused.
    Freeze(order, plan.volume, 1);
    orders.CountWorking(order.investorId, 1);
    Notify(index, out);
    const char* refusal = ExchangeRefusal(plan);
    // Asked only when the price checks raised no refusal of their own.
    if (refusal == nullptr && m_broker.TakeOrderRejection()) {
        refusal = "交易所拒绝报单";
    }
    if (refusal != nullptr) {
        Finish(index, THOST_FTDC_OST_Canceled, THOST_FTDC_OSS_InsertRejected,
               Gbk("已撤单报单被拒绝") + plan.contract->exchangeId + ":" + Gbk(refusal), out);
        return;
    }
    BrokerCounters& counters = m_broker.Counters();
    CThostFtdcOrderField& r = order.record;
    const long long sysId = ++counters.orderSysId;
    // CZCE ids are the trading day followed by the number in eight digits, so 42 ends in
    // "00000042"; the others use the blank-padded form.
    if (plan.contract->exchangeId == "CZCE") {
        char text[32];
        std::snprintf(text, sizeof text, "%s%08lld", m_broker.TradingDay().c_str(), sysId);
        CopyText(r.OrderSysID, text);
    } else {
        CopyText(r.OrderSysID, Padded(sysId));
    }
    // Has to follow the writing of OrderSysID, which is the key that a cancel looks up.
    orders.IndexSysId(index);
    r.SequenceNo = ++counters.sequenceNo;
    r.OrderStatus = THOST_FTDC_OST_NoTradeQueueing;
    r.OrderSubmitStatus = THOST_FTDC_OSS_Accepted;
    CopyText(r.StatusMsg, Gbk("未成交"));
    Notify(index, out);
    // Decided before anything is taken, since a fill already reported cannot be taken back. The
    // order then ends without a single trade.
    if (plan.allOrNothing && AvailableInBook(*plan.quote, plan.isBuy, plan.ticks) < plan.volume) {
        Finish(index, THOST_FTDC_OST_Canceled, THOST_FTDC_OSS_Accepted, Gbk("已撤单"), out);
        return;
    }
    // Each fill trades at its own book level, which can be better than the order's limit.
    for (const BookFill& fill : m_broker.Quotes().Take(*plan.quote, plan.isBuy, plan.ticks, plan.volume)) {
        Fill(index, fill.ticks, fill.volume, true, out);
    }
    // A fully traded order was already closed by its last Fill, so only a remainder needs a
    // decision: it is cancelled for an immediate order and rests for the others.
    if (orders.At(index).record.VolumeTotal > 0) {
        if (plan.immediate) {
            Finish(index, THOST_FTDC_OST_Canceled, THOST_FTDC_OSS_Accepted, Gbk("已撤单"), out);
        } else {
            orders.Rest(index);
        }
    }
}

// Finds the order by exchange id or by reference and cancels what is left of it. Lots already
// traded stay traded.
void MatchingEngine::Cancel(const SessionIdentity& session, const CThostFtdcInputOrderActionField& action,
                            int requestId, Replies& out) {
    OrderBook& orders = m_broker.Orders();
    std::optional<std::size_t> index;
    // Answers the request and sends the investor an error notice. index is captured by reference,
    // so refusals made after the lookup can add the ids of the order found, while earlier ones
    // leave them empty.
    const auto refuse = [&](int error) {
        const CThostFtdcRspInfoField info = CtpErrors::RspInfo(error);
        out.Answer(MessageKind::TdOnRspOrderAction, &action, requestId, true, &info);
        CThostFtdcOrderActionField a = {};
        std::memcpy(a.BrokerID, action.BrokerID, sizeof a.BrokerID);
        std::memcpy(a.InvestorID, action.InvestorID, sizeof a.InvestorID);
        a.OrderActionRef = action.OrderActionRef;
        std::memcpy(a.OrderRef, action.OrderRef, sizeof a.OrderRef);
        a.RequestID = action.RequestID;
        a.FrontID = action.FrontID;
        a.SessionID = action.SessionID;
        std::memcpy(a.ExchangeID, action.ExchangeID, sizeof a.ExchangeID);
        std::memcpy(a.OrderSysID, action.OrderSysID, sizeof a.OrderSysID);
        a.ActionFlag = action.ActionFlag;
        a.LimitPrice = action.LimitPrice;
        a.VolumeChange = action.VolumeChange;
        CopyText(a.ActionDate, TradingCalendar::Today());
        CopyText(a.ActionTime, TradingCalendar::TimeOfDay());
        if (index) {
            const CThostFtdcOrderField& r = orders.At(*index).record;
            std::memcpy(a.TraderID, r.TraderID, sizeof a.TraderID);
            a.InstallID = r.InstallID;
            std::memcpy(a.OrderLocalID, r.OrderLocalID, sizeof a.OrderLocalID);
            std::memcpy(a.ParticipantID, r.ParticipantID, sizeof a.ParticipantID);
            std::memcpy(a.ClientID, r.ClientID, sizeof a.ClientID);
        }
        a.OrderActionStatus = THOST_FTDC_OAS_Rejected;
        std::memcpy(a.UserID, action.UserID, sizeof a.UserID);
        std::memcpy(a.StatusMsg, info.ErrorMsg, sizeof a.StatusMsg);
        std::memcpy(a.InvestUnitID, action.InvestUnitID, sizeof a.InvestUnitID);
        std::memcpy(a.MacAddress, action.MacAddress, sizeof a.MacAddress);
        std::memcpy(a.InstrumentID, action.InstrumentID, sizeof a.InstrumentID);
        std::memcpy(a.IPAddress, action.IPAddress, sizeof a.IPAddress);
        out.Private(session.investorId, MessageKind::TdOnErrRtnOrderAction, &a, &info);
    };
    if (!m_broker.StateKept()) {
        refuse(ctp_error::kNotSynchronized);
        return;
    }
    if (!SameSession(session, action.BrokerID, action.InvestorID, action.UserID)) {
        refuse(ctp_error::kInconsistentSession);
        return;
    }
    if (action.ActionFlag != THOST_FTDC_AF_Delete) {
        refuse(ctp_error::kUnsupportedFunction);
        return;
    }
    std::string_view sysId = FieldText(action.OrderSysID);
    // Ids may be padded with blanks on the left, so a field of blanks alone counts as no id. Only
    // this test uses the shortened text; the lookup gets the field as sent.
    while (!sysId.empty() && sysId.front() == ' ') {
        sysId.remove_prefix(1);
    }
    if (!sysId.empty()) {
        index = orders.FindBySysId(FieldText(action.ExchangeID), FieldText(action.OrderSysID));
    } else {
        // A front or session id of 0 stands for the caller's own, each by itself: session 7 on
        // front 1 that sends 0 and 0 looks under 1 and 7.
        index =
            orders.FindByRef(action.FrontID != 0 ? action.FrontID : session.frontId,
                             action.SessionID != 0 ? action.SessionID : session.sessionId, FieldText(action.OrderRef));
    }
    // Another investor's order is answered as not found. Clearing index also keeps that order's
    // ids out of the refusal.
    if (index && orders.At(*index).investorId != session.investorId) {
        index.reset();
    }
    if (!index) {
        refuse(ctp_error::kOrderNotFound);
        return;
    }
    OrderEntry& order = orders.At(*index);
    // Must come before Finish, which would otherwise release the freeze of an ended order a second
    // time.
    if (!order.IsWorking()) {
        refuse(ctp_error::kUnsuitableOrderStatus);
        return;
    }
    // The client gets two notices: this one with the cancel submitted and the order status
    // unchanged, then the one from Finish with the order cancelled.
    order.record.OrderSubmitStatus = THOST_FTDC_OSS_CancelSubmitted;
    CopyText(order.record.ActiveUserID, session.userId);
    Notify(*index, out);
    Finish(*index, THOST_FTDC_OST_Canceled, THOST_FTDC_OSS_CancelSubmitted, Gbk("已撤单"), out);
}

// Fills the resting orders of one side of an instrument, taking whichever the side sorts first,
// until one cannot be filled completely. Those behind it then wait as well, so none is served
// ahead of it.
void MatchingEngine::MatchSide(const std::string& instrumentId, bool buys, Replies& out) {
    OrderBook& orders = m_broker.Orders();
    InstrumentQuote* quote = m_broker.Quotes().Find(instrumentId);
    while (quote) {
        // Looked up again in every round, because Fill takes a completed order out of the resting
        // orders and an iterator or reference kept from before might no longer hold.
        const auto resting = orders.RestingOrders().find(instrumentId);
        if (resting == orders.RestingOrders().end()) {
            return;
        }
        const auto& side = buys ? resting->second.buys : resting->second.sells;
        if (side.empty()) {
            return;
        }
        const std::size_t index = side.begin()->second;
        OrderEntry& order = orders.At(index);
        const std::vector<BookFill> fills =
            m_broker.Quotes().Take(*quote, order.isBuy, order.limitTicks, order.record.VolumeTotal);
        for (const BookFill& fill : fills) {
            // A resting order trades at its own limit: a buy resting at 105 that meets an ask of
            // 103 pays 105. Only the volume of the fill is used.
            Fill(index, order.limitTicks, fill.volume, false, out);
        }
        // Without this stop an order that found too little volume would be picked again and again.
        if (fills.empty() || order.record.VolumeTotal > 0) {
            return;
        }
    }
}

void MatchingEngine::MatchResting(Replies& out) {
    // A fill the front could not keep is not made: the orders wait in the book until it can again.
    if (!m_broker.StateKept()) {
        return;
    }
    // The names are copied first, since filling orders changes the container that this loop walks
    // through.
    std::vector<std::string> instruments;
    for (const auto& [instrumentId, resting] : m_broker.Orders().RestingOrders()) {
        instruments.push_back(instrumentId);
    }
    for (const std::string& instrumentId : instruments) {
        MatchSide(instrumentId, true, out);
        MatchSide(instrumentId, false, out);
    }
}

// Rebuilds the freezes, working counts and resting entries from the stored orders. It adds to what
// is there, so it must run once, on accounts with nothing frozen yet; a second run would count
// every order twice.
void MatchingEngine::Reinstate() {
    OrderBook& orders = m_broker.Orders();
    for (std::size_t index = 0; index < orders.All().size(); ++index) {
        OrderEntry& order = orders.At(index);
        if (order.IsWorking()) {
            // Only the open remainder is frozen again: an order for 5 lots with 2 traded freezes
            // 3.
            Freeze(order, order.record.VolumeTotal, 1);
            orders.CountWorking(order.investorId, 1);
            orders.Rest(index);
        }
    }
}

// Writes the answer into the query itself, where it stays 0 when an error is returned.
int MatchingEngine::MaxOrderVolume(const SessionIdentity& session, CThostFtdcQryMaxOrderVolumeField& query) {
    query.MaxVolume = 0;
    if (!SameSession(session, query.BrokerID, query.InvestorID, "")) {
        return ctp_error::kInconsistentSession;
    }
    Account* account = m_broker.Accounts().Find(session.investorId);
    const Contract* contract = m_broker.Contracts().Find(FieldText(query.InstrumentID));
    const InstrumentQuote* quote = contract ? m_broker.Quotes().Find(contract->instrumentId) : nullptr;
    if (!account || !quote) {
        return ctp_error::kInstrumentNotFound;
    }
    // A direction other than sell counts as buy, and a missing hedge flag as speculation.
    const bool isBuy = query.Direction != THOST_FTDC_D_Sell;
    const char hedge = query.HedgeFlag ? query.HedgeFlag : THOST_FTDC_HF_Speculation;
    if (query.OffsetFlag == THOST_FTDC_OF_Open) {
        // Uses the same cost per lot as Check but at the last price, so an order at a dearer limit
        // may afford fewer lots than reported here.
        const double price = quote->Last();
        const double perLot = m_broker.Margins().PerLot(*contract, isBuy, price) +
                              (contract->IsOption() && isBuy ? price * contract->volumeMultiple : 0) +
                              contract->Commission(true, false, price, 1);
        const double available = account->Figures(m_broker.Quotes(), m_broker.Margins()).available;
        // The small addition keeps a quotient such as 2.9999999999 from losing a lot, and negative
        // funds give 0. When a lot costs nothing, money sets no bound and the contract's largest
        // order is reported.
        query.MaxVolume = perLot > 0 ? static_cast<int>(std::max(0.0, std::floor(available / perLot + 1e-9)))
                                     : contract->maxLimitOrderVolume;
        return ctp_error::kNone;
    }
    const CloseBucket bucket = !contract->SplitsTodayPosition()               ? CloseBucket::Any
                               : query.OffsetFlag == THOST_FTDC_OF_CloseToday ? CloseBucket::Today
                                                                              : CloseBucket::Yesterday;
    // Closing works on the opposite side, so a sell looks at the long leg and a buy at the short
    // one.
    PositionLeg* leg = account->positions.Find(contract->instrumentId, !isBuy, hedge);
    query.MaxVolume = leg ? std::max(0, leg->Closable(bucket)) : 0;
    return ctp_error::kNone;
}

} // namespace frontsim
