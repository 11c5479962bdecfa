/*
 * Carries the futures service's calls to the trade-data manager and the manager's answers back. A
 * query is only put in the manager's queue, and its result comes later through OnAnswer, which
 * passes it on to the service unchanged. Quotes and order states are instead copied out at once
 * from what the manager holds, with false when it has nothing that matches. The order of set-up
 * and tear-down matters: callbacks are in place before the service learns of the link, and the
 * service lets go of it before they are removed.
 */
#include "CFuturesSessionLink.h"

#include "CCtpTradeDataMgr.h"
#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"
#include "CtpPriceValue.h"

#include "FuturesInterface.h"
#include "TradeDataId.h"

namespace {

// The constructor and the destructor both walk this list, so an id added here is registered and
// removed alike.
constexpr int kAnswerIds[] = {FT_RSP_QUERY_ORDERS, FT_RSP_QUERY_TRADES, FT_RSP_QUERY_FUNDS, FT_RSP_QUERY_POSITIONS,
                              FT_RSP_QUERY_MARGIN_RATE};

// CTP fills a price it does not have with the largest double. A price that IsValidPrice refuses
// becomes 0.0, so readers of the quote must take 0.0 as possibly meaning no price.
double PriceOrZero(double price) {
    return IsValidPrice(price) ? price : 0.0;
}

// Nothing more of an order in such a state will trade: all traded, cancelled or refused, or out of the queue.
bool IsFinishedStatus(char status) {
    // Finished does not mean filled: an order for 5 cancelled after 2 has traded is finished too.
    // A status not listed here, such as one still queueing, counts as unfinished.
    return status == THOST_FTDC_OST_AllTraded || status == THOST_FTDC_OST_Canceled ||
           status == THOST_FTDC_OST_PartTradedNotQueueing || status == THOST_FTDC_OST_NoTradeNotQueueing;
}

} // namespace

CFuturesSessionLink::CFuturesSessionLink(CCtpTradeDataMgr& manager) : m_manager(manager) {
    // Done before SetSession, so a query the service makes through the link already has a receiver
    // for its answer.
    for (int id : kAnswerIds) {
        m_manager.RegisterCallback(id, relay::delegate(this, &CFuturesSessionLink::OnAnswer, false));
    }
    FUTURES::FuturesInterface::GetInstance()->SetSession(this);
}

CFuturesSessionLink::~CFuturesSessionLink() {
    FUTURES::FuturesInterface* service = FUTURES::FuturesInterface::GetInstance();
    // Another link may have taken the place since; its registration must survive the end of this
    // one.
    if (service->GetSession() == this) {
        service->SetSession(nullptr);
    }
    // The delegates hold this object's address, so they have to be gone before it is.
    for (int id : kAnswerIds) {
        m_manager.UnregisterCallback(id, relay::delegate(this, &CFuturesSessionLink::OnAnswer, false));
    }
}

void CFuturesSessionLink::OnAnswer(const RspInfo& answer) {
    FUTURES::FuturesInterface::GetInstance()->OnSessionAnswer(answer);
}

void CFuturesSessionLink::QueryOrders() {
    m_manager.EnqueueQuery(CTP_QUERY_ORDER, "");
}

void CFuturesSessionLink::QueryTrades() {
    m_manager.EnqueueQuery(CTP_QUERY_TRADE, "");
}

void CFuturesSessionLink::QueryTradingAccount() {
    m_manager.EnqueueQuery(CTP_QUERY_TRADING_ACCOUNT, "");
}

void CFuturesSessionLink::QueryPositions() {
    m_manager.EnqueueQuery(CTP_QUERY_POSITION, "");
}

void CFuturesSessionLink::QueryMarginRate(const std::string& instrumentId) {
    m_manager.EnqueueQuery(CTP_QUERY_MARGIN_RATE, instrumentId);
}

bool CFuturesSessionLink::GetMarginRatio(const std::string& instrumentId, double& ratio) {
    // The code is first mapped by GetCtpCode, and the ratio is that of the long side only.
    return m_manager.GetLongMarginRatio(m_manager.GetCtpCode(instrumentId), ratio);
}

std::vector<FUTURES::MoxCCHZCXRes_FT30014> CFuturesSessionLink::GetPositions() {
    std::vector<FUTURES::MoxCCHZCXRes_FT30014> positions;
    return m_manager.GetPositionList(positions);
}

int CFuturesSessionLink::GetServerIndex() {
    return m_manager.GetServerIndex();
}

bool CFuturesSessionLink::GetQuote(const std::string& code, QuoteStockInfo& out) {
    const std::string instrumentId = m_manager.GetCtpCode(code);
    CThostFtdcDepthMarketDataField quote = {};
    if (!m_manager.GetDepthMarketData(instrumentId, quote)) {
        return false;
    }
    // Reached only once a quote is found, so on false the caller's object keeps its old contents.
    // The reset clears what an earlier quote left in fields not set below.
    out = QuoteStockInfo();
    out.name = m_manager.GetInstrumentName(instrumentId);
    out.decimals = m_manager.GetPriceDecimals(instrumentId);
    out.lastPrice = PriceOrZero(quote.LastPrice);
    out.preSettlementPrice = PriceOrZero(quote.PreSettlementPrice);
    out.preClosePrice = PriceOrZero(quote.PreClosePrice);
    out.openPrice = PriceOrZero(quote.OpenPrice);
    out.bidPrice1 = PriceOrZero(quote.BidPrice1);
    out.askPrice1 = PriceOrZero(quote.AskPrice1);
    out.bidVolume1 = quote.BidVolume1;
    out.askVolume1 = quote.AskVolume1;
    out.upperLimitPrice = PriceOrZero(quote.UpperLimitPrice);
    out.lowerLimitPrice = PriceOrZero(quote.LowerLimitPrice);
    out.volume = quote.Volume;
    out.openInterest = quote.OpenInterest;
    return true;
}

bool CFuturesSessionLink::IsReady() {
    return m_manager.IsSessionReady();
}

std::string CFuturesSessionLink::GetUserId() {
    return FieldText(CtpLoginIdentity::Get().UserID);
}

std::vector<int> CFuturesSessionLink::ClosePosition(const std::string& instrumentId, char posiDirection, double price,
                                                    int volume) {
    // Any direction other than THOST_FTDC_PD_Long closes a short position, so the caller must have
    // settled the direction beforehand.
    return posiDirection == THOST_FTDC_PD_Long ? m_manager.CloseLong(instrumentId, price, volume)
                                               : m_manager.CloseShort(instrumentId, price, volume);
}

bool CFuturesSessionLink::GetOrderState(int orderRef, const std::string& instrumentId,
                                        FUTURES::SessionOrderState& out) {
    // CTP keeps the reference as text, so the number 12 is looked for as "12".
    const std::string ref = std::to_string(orderRef);
    const RunOrders& own = m_manager.OwnOrders();
    {
        const auto orders = m_manager.AllOrders();
        // The newest return of the reference, the day's orders the session learnt of last coming last: OrderRefs are
        // unique within the run, and the sessions the run logged in on keep an earlier run's order of the same number
        // apart.
        for (std::size_t slot = orders->SlotCount(); slot-- > 0;) {
            // With 3 slots the loop visits 2, 1 and 0; with none it is not entered, as the
            // unsigned counter is tested before it is lowered.
            const CThostFtdcOrderField& order = orders->AtSlot(slot);
            if (FieldText(order.OrderRef) == ref && FieldText(order.InstrumentID) == instrumentId &&
                own.IsOwnSession(order.FrontID, order.SessionID)) {
                out.finished = IsFinishedStatus(order.OrderStatus);
                out.volume = order.VolumeTotalOriginal;
                out.traded = order.VolumeTraded;
                out.statusMsg = FieldText(order.StatusMsg);
                return true;
            }
        }
    }
    // Reached only when no order return matched, so a return takes precedence over a refusal with
    // the same reference. The orders handle has ended with its block by now and is not held during
    // this search.
    RunOrders::Refusal refusal;
    if (!own.FindRefusal(ref, instrumentId, refusal)) {
        return false;
    }
    // A refusal has no order record to copy from, so the state is made up here: a refused order
    // for 3 gives finished, volume 3, traded 0.
    out.finished = true;
    out.volume = refusal.volume;
    out.traded = 0;
    out.statusMsg = refusal.reason;
    return true;
}

int CFuturesSessionLink::OpenPosition(const std::string& instrumentId, char posiDirection, double price, int volume) {
    return posiDirection == THOST_FTDC_PD_Long ? m_manager.BuyOpen(instrumentId, price, volume)
                                               : m_manager.SellOpen(instrumentId, price, volume);
}
