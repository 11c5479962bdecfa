/*
 * Checks that a CFuturesSessionLink built over a session manager makes the process-wide
 * FuturesInterface answer from that manager. Requests made through the service become entries of
 * the manager's query queue, and answers stored in the manager reach the callbacks registered with
 * CTradeCoperation once DispatchCallbacks runs. Quotes, margin rates and positions take the other
 * way: they are stored in the manager and read back through QuoteCenter or the service. Since
 * these are singletons shared by the whole process, a link and a receiver must take themselves out
 * again when they are destroyed.
 */
#include "CFuturesSessionLink.h"
#include "MarginRateRecord.h"
#include "PositionRecord.h"
#include "QuoteRecord.h"
#include "SessionTesting.h"

#include "CTradeCoperation.h"
#include "FuturesInterface.h"
#include "QuoteCenter.h"
#include "TradeDataId.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

using FUTURES::FuturesInterface;

// Listens to one data id for as long as it lives. The registered delegate holds a pointer to this
// object, so the destructor has to take it out of the registry again.
class Receiver {
public:
    explicit Receiver(int dataId) : m_dataId(dataId) {
        CTradeCoperation::GetInstance()->RegistDataReceiveCallback(m_dataId, Delegate());
    }
    ~Receiver() { CTradeCoperation::GetInstance()->RegistDataReceiveCallback(m_dataId, Delegate(), true); }
    void OnData(const RspInfo& info) { requests.push_back(info.nRequestId); }

    // Request numbers of the answers heard, in order of arrival; 0 is the number of an answer that
    // nobody in the library asked for.
    std::vector<int> requests;

private:
    relay::delegate Delegate() { return relay::delegate(this, &Receiver::OnData, false); }
    int m_dataId;
};

class FuturesSessionLinkTest : public ::testing::Test {
protected:
    // Declared before the link, which is built over it, so the manager is there first and goes
    // last.
    ManagerProbe m_manager;
    CFuturesSessionLink m_link{m_manager};
};

TEST_F(FuturesSessionLinkTest, TheTradeLibrarysQueriesAreQueuedAndTheirAnswersReachItsCallbacks) {
    Receiver orders(FT_RSP_QUERY_ORDERS);
    Receiver positions(FT_RSP_QUERY_POSITIONS);
    Receiver funds(FT_RSP_QUERY_FUNDS);
    FuturesInterface* service = FuturesInterface::GetInstance();
    const int ordersRequest = service->Request_FT30001(1);
    const int positionsRequest = service->Request_FT30014(1, nullptr);
    service->Request_FT30009(nullptr);
    EXPECT_EQ(m_manager.States(CTP_QUERY_ORDER), std::vector<int>{CTP_QUERY_STATE_WAITING});
    EXPECT_EQ(m_manager.States(CTP_QUERY_POSITION), std::vector<int>{CTP_QUERY_STATE_WAITING});
    EXPECT_EQ(m_manager.States(CTP_QUERY_TRADING_ACCOUNT), std::vector<int>{CTP_QUERY_STATE_WAITING});

    const CThostFtdcOrderField order = {};
    m_manager.StoreOrders(&order, false);
    m_manager.DispatchCallbacks();
    EXPECT_TRUE(orders.requests.empty()) << "the answer is complete only with its last part";
    // A null record with the last flag closes an answer. For the orders it completes the one begun
    // above, for the positions it is a whole answer without records.
    m_manager.StoreOrders(nullptr, true);
    m_manager.StorePositions(nullptr, true);
    m_manager.DispatchCallbacks();
    EXPECT_EQ(orders.requests, std::vector<int>{ordersRequest});
    EXPECT_EQ(positions.requests, std::vector<int>{positionsRequest});
    EXPECT_TRUE(funds.requests.empty());

    // The session's own queries, asked by nobody in the library, still tell its callbacks.
    m_manager.StoreTradingAccount(nullptr);
    m_manager.StoreOrders(nullptr, true);
    m_manager.DispatchCallbacks();
    EXPECT_EQ(funds.requests.size(), 1u);
    EXPECT_EQ(orders.requests, (std::vector<int>{ordersRequest, 0}));
}

TEST_F(FuturesSessionLinkTest, QuotesMarginRatesAndPositionsAreTheSessions) {
    LoadDictionary(m_manager, {MakeStock(113, 1, "cu2702", L"沪铜2702")});
    const CThostFtdcDepthMarketDataField stored =
        QuoteRecord("cu2702", 86010).Bid(86000, 0).Ask(DBL_MAX, 0).Limits(92000, 0);
    m_manager.StoreDepthMarketData(&stored);
    QuoteStockInfo quote;
    ASSERT_TRUE(QuoteCenter::GetInstance()->GetStock(MarketCode(113, "cu2702"), quote));
    EXPECT_DOUBLE_EQ(quote.lastPrice, 86010);
    EXPECT_DOUBLE_EQ(quote.bidPrice1, 86000);
    EXPECT_DOUBLE_EQ(quote.askPrice1, 0.0) << "no price is 0 in the quote centre";
    EXPECT_DOUBLE_EQ(quote.upperLimitPrice, 92000);
    EXPECT_EQ(quote.name, L"沪铜2702");

    const CThostFtdcInstrumentMarginRateField rate = MarginRateRecord("cu2702").ByMoney(0.11, 0);
    m_manager.StoreMarginRate("cu2702", &rate);
    double ratio = 0.0;
    EXPECT_TRUE(FuturesInterface::GetInstance()->FindMarginRatio("cu2702", ratio));
    EXPECT_DOUBLE_EQ(ratio, 0.11);

    // No instrument is set here, so the cu2702 expected below is the builder's default.
    const CThostFtdcInvestorPositionField position = PositionRecord().Volume(2).Costs(860000, 860000);
    m_manager.StorePositions(&position, true);
    const std::vector<FUTURES::MoxCCHZCXRes_FT30014> positions = FuturesInterface::GetInstance()->GetPositionList();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].InstrumentID, L"cu2702");
}

TEST(FuturesSessionLinkLifetimeTest, TheServiceForgetsALinkThatIsGone) {
    ManagerProbe manager;
    {
        CFuturesSessionLink link(manager);
        EXPECT_EQ(FuturesInterface::GetInstance()->GetSession(), &link);
    }
    EXPECT_EQ(FuturesInterface::GetInstance()->GetSession(), nullptr);
    // Without a session the request is not queued anywhere and its number is 0.
    EXPECT_EQ(FuturesInterface::GetInstance()->Request_FT30001(1), 0);
}

} // namespace
