/*
 * Checks the requests the trading manager sends for opening, closing and cancelling orders and for
 * the maximum volume query. RecordingTrader catches each request below the manager, and the tests
 * read the records back and compare their fields, often byte for byte. What a close or a
 * cancellation does depends on state stored beforehand, so Positions and Orders first feed in
 * completed query answers. Opening needs no such state. Request records and trace text are checked
 * together where the sender adds its own line.
 */
#include "ErrorRecord.h"
#include "PositionRecord.h"
#include "TraceCapture.h"
#include "CtpLoginIdentity.h"
#include "TradingTesting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::IsEmpty;

CThostFtdcInvestorPositionField TodayPosition(const char* instrument, const char* exchange, char direction,
                                              int position, int frozen) {
    // What closing orders hold back is frozen on the other side.
    const bool isLong = direction == THOST_FTDC_PD_Long;
    // A long position of 2 with 2 frozen becomes Frozen(0, 2), a short one Frozen(2, 0). The costs
    // merely scale with the volume.
    return PositionRecord()
        .Instrument(instrument, exchange)
        .Side(direction)
        .Volume(position)
        .Frozen(isLong ? 0 : frozen, isLong ? frozen : 0)
        .Costs(1000.0 * position, 1000.0 * position);
}

class OrdersTest : public TraceCapture {
protected:
    void SetUp() override {
        TraceCapture::SetUp();
        // One instrument for each of SHFE, INE and DCE, because the exchange decides how a close
        // is split. zz9999 is not listed and serves as the unknown instrument.
        LoadDictionary(m_manager, {MakeStock(113, 7, "rb2705", L"螺纹2705"), MakeStock(142, 1, "sc2705", L"原油2705"),
                                   MakeStock(114, 1, "m2705", L"豆粕2705")});
    }

    // Plays back a complete position query: only the last record carries the last flag, which ends
    // the answer. An empty list is sent as a null record with that flag, so the query still
    // completes.
    void Positions(const std::vector<CThostFtdcInvestorPositionField>& records) {
        for (size_t i = 0; i < records.size(); ++i) {
            m_manager.StorePositions(&records[i], i + 1 == records.size());
        }
        if (records.empty()) {
            m_manager.StorePositions(nullptr, true);
        }
    }

    // The current order list as a completed order query leaves it.
    void Orders(const std::vector<CThostFtdcOrderField>& records) {
        for (const CThostFtdcOrderField& record : records) {
            m_manager.StoreOrders(&record, false);
        }
        // The end is marked by a separate null record, so an empty list takes the same path as a
        // filled one.
        m_manager.StoreOrders(nullptr, true);
    }

    // The overload without arguments reads instead of storing: it returns the inserted orders in
    // sending order, which lets tests compare first and second legs by index.
    std::vector<CThostFtdcInputOrderField> Orders() const {
        std::vector<CThostFtdcInputOrderField> orders;
        for (const RecordingTraderApi::Call& call : m_trader.Calls("ReqOrderInsert")) {
            orders.push_back(m_trader.library.RecordOf<CThostFtdcInputOrderField>(call));
        }
        return orders;
    }

    // Declared first so that the identity is in force before the manager and the trader are built,
    // and is withdrawn after both are gone. m_trader takes m_manager by reference and must follow
    // it.
    ScopedIdentity m_identity{"9999", "000001", "000001"};
    TradingProbe m_manager;
    RecordingTrader m_trader{m_manager};
};

TEST_F(OrdersTest, OpenOrderCarriesEveryField) {
    m_manager.BuyOpen("rb2705", 3500.0, 2);
    m_manager.SellOpen("m2705", 2800.5, 1);
    const std::vector<RecordingTraderApi::Call> calls = m_trader.Calls("ReqOrderInsert");
    ASSERT_EQ(calls.size(), 2u);
    const std::vector<CThostFtdcInputOrderField> orders = Orders();

    // Starts zeroed because the comparison below covers every byte, including unused fields,
    // padding and the space behind each text. A field newly set by the sender therefore fails the
    // test until it is added here.
    CThostFtdcInputOrderField expected = {};
    SetFieldText(expected.BrokerID, "9999");
    SetFieldText(expected.InvestorID, "000001");
    SetFieldText(expected.InstrumentID, "rb2705");
    SetFieldText(expected.UserID, "000001");
    // The running reference has no fixed value, so it is taken from the sent order. The check
    // further down covers how it advances.
    SetFieldText(expected.OrderRef, orders[0].OrderRef);
    expected.OrderPriceType = '2';
    expected.Direction = '0';
    expected.CombOffsetFlag[0] = '0';
    expected.CombHedgeFlag[0] = '1';
    expected.LimitPrice = 3500.0;
    expected.VolumeTotalOriginal = 2;
    expected.TimeCondition = '3';
    expected.VolumeCondition = '1';
    expected.MinVolume = 1;
    expected.ContingentCondition = '1';
    expected.ForceCloseReason = '0';
    expected.RequestID = 1234;
    // The instrument's own exchange, whatever order came back last.
    SetFieldText(expected.ExchangeID, "SHFE");
    EXPECT_EQ(std::memcmp(&orders[0], &expected, sizeof expected), 0);
    EXPECT_EQ(calls[0].requestId, 1);

    EXPECT_EQ(orders[1].Direction, '1');
    EXPECT_EQ(orders[1].CombOffsetFlag[0], '0');
    EXPECT_EQ(FieldText(orders[1].ExchangeID), "DCE");
    // References count up by one per order. They are what distinguishes the two, since both
    // requests go out with request number 1.
    EXPECT_EQ(std::stoi(orders[1].OrderRef), std::stoi(orders[0].OrderRef) + 1);
    EXPECT_EQ(calls[1].requestId, 1);
}

// Opening does not depend on the dictionary: the order is sent with an empty exchange. Closing an
// unknown instrument sends nothing, as tested further down.
TEST_F(OrdersTest, OpenOrderOfAnUnknownInstrumentStillGoesOut) {
    m_manager.BuyOpen("zz9999", 1.0, 1);
    const std::vector<CThostFtdcInputOrderField> orders = Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(FieldText(orders[0].InstrumentID), "zz9999");
    EXPECT_EQ(FieldText(orders[0].ExchangeID), "");
}

struct Leg {
    int volume;
    char offset;
    // Needed to compare the expected and the sent legs as whole vectors.
    bool operator==(const Leg&) const = default;
};

// GoogleTest finds this through the namespace of Leg and prints a failed comparison as
// volume/offset, such as 3/3, instead of raw bytes.
void PrintTo(const Leg& leg, std::ostream* os) {
    *os << leg.volume << "/" << leg.offset;
}

struct CloseCase {
    const char* name;
    const char* instrument;
    const char* exchange;
    char side;
    int position;
    int frozen;
    int volume;
    // Expected orders in sending order; the leg for today's position comes before the one for
    // yesterday's.
    std::vector<Leg> legs;
};

class CloseSplitTest : public OrdersTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseSplitTest, Legs) {
    const CloseCase& c = GetParam();
    Positions({TodayPosition(c.instrument, c.exchange, c.side, c.position, c.frozen)});
    if (c.side == THOST_FTDC_PD_Long) {
        m_manager.CloseLong(c.instrument, 3600.0, c.volume);
    } else {
        m_manager.CloseShort(c.instrument, 3600.0, c.volume);
    }
    std::vector<Leg> legs;
    const std::vector<CThostFtdcInputOrderField> orders = Orders();
    for (const CThostFtdcInputOrderField& order : orders) {
        legs.push_back({order.VolumeTotalOriginal, order.CombOffsetFlag[0]});
        // A close trades against the position: a long one is sold ('1'), a short one bought back
        // ('0').
        EXPECT_EQ(order.Direction, c.side == THOST_FTDC_PD_Long ? '1' : '0');
        EXPECT_EQ(order.LimitPrice, 3600.0);
        EXPECT_EQ(FieldText(order.ExchangeID), c.exchange);
    }
    EXPECT_EQ(legs, c.legs);
    // Each leg is an order of its own and needs its own reference; the second follows the first
    // directly.
    if (orders.size() == 2) {
        EXPECT_EQ(std::stoi(orders[1].OrderRef), std::stoi(orders[0].OrderRef) + 1);
    }
}

// On SHFE and INE, today's free volume is the position minus what is frozen. Up to that amount
// goes out with offset '3', the rest with '4': 3 held and 5 asked give 3 and 2. A leg of zero is
// not sent. With 1 held and 3 frozen the difference is -2 and counts as nothing, so all 4 go out
// with '4' rather than 6. On DCE the 5 stay one order with offset '1'.
INSTANTIATE_TEST_SUITE_P(
    Splits, CloseSplitTest,
    ::testing::Values(CloseCase{"ShfeMoreThanToday", "rb2705", "SHFE", '2', 3, 0, 5, {{3, '3'}, {2, '4'}}},
                      CloseCase{"IneWithinToday", "sc2705", "INE", '2', 3, 0, 2, {{2, '3'}}},
                      CloseCase{"ShfeExactlyToday", "rb2705", "SHFE", '3', 4, 0, 4, {{4, '3'}}},
                      CloseCase{"ShfeNothingToday", "rb2705", "SHFE", '2', 2, 2, 3, {{3, '4'}}},
                      // More frozen than held: the close must not grow beyond what was asked.
                      CloseCase{"ShfeNegativeToday", "rb2705", "SHFE", '2', 1, 3, 4, {{4, '4'}}},
                      CloseCase{"ShfeShortSplit", "rb2705", "SHFE", '3', 1, 0, 3, {{1, '3'}, {2, '4'}}},
                      CloseCase{"OtherExchange", "m2705", "DCE", '2', 3, 0, 5, {{5, '1'}}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(OrdersTest, CloseOfAnUnknownInstrumentSendsNothing) {
    Positions({});
    m_manager.CloseLong("zz9999", 1.0, 1);
    m_manager.CloseShort("zz9999", 1.0, 1);
    EXPECT_THAT(Orders(), IsEmpty());
}

// With no stored position today's free volume is 0, so the full 2 go out as a single '4' order
// instead of being held back.
TEST_F(OrdersTest, CloseWithoutPositionsOnShfeClosesYesterday) {
    Positions({});
    m_manager.CloseShort("rb2705", 3500.0, 2);
    const std::vector<CThostFtdcInputOrderField> orders = Orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].VolumeTotalOriginal, 2);
    EXPECT_EQ(orders[0].CombOffsetFlag[0], '4');
}

TEST_F(OrdersTest, CancelNamesTheOrderByItsOwnIdentity) {
    CThostFtdcOrderField order = MakeOrder("17", THOST_FTDC_OST_NoTradeQueueing, THOST_FTDC_OSS_Accepted);
    // Front and session are set to values of their own, so the check shows that they come from the
    // order being cancelled.
    order.FrontID = 3;
    order.SessionID = 12345;
    m_manager.CancelOrderRecord(order);
    const std::vector<RecordingTraderApi::Call> calls = m_trader.Calls("ReqOrderAction");
    ASSERT_EQ(calls.size(), 1u);
    const auto action = m_trader.library.RecordOf<CThostFtdcInputOrderActionField>(calls[0]);

    CThostFtdcInputOrderActionField expected = {};
    SetFieldText(expected.BrokerID, "9999");
    SetFieldText(expected.InvestorID, "000001");
    expected.OrderActionRef = 1;
    SetFieldText(expected.OrderRef, "17");
    expected.FrontID = 3;
    expected.SessionID = 12345;
    SetFieldText(expected.ExchangeID, "SHFE");
    // The order number keeps its leading blanks in the request, unlike in the notices, where they
    // are cut off.
    SetFieldText(expected.OrderSysID, "      123456");
    expected.ActionFlag = '0';
    SetFieldText(expected.UserID, "000001");
    SetFieldText(expected.InstrumentID, "rb2705");
    EXPECT_EQ(std::memcmp(&action, &expected, sizeof expected), 0);
    // The traced interface writes the record; the sender's own line follows it.
    EXPECT_TRUE(Written().ends_with("</ReqOrderAction>\r\n" + Gbk(L"报单操作请求......发送成功\r\n")));

    // The same order is cancelled again with the interface refusing, and the sender's line then
    // carries the returned -2.
    m_trader.library.result = -2;
    m_manager.CancelOrderRecord(order);
    EXPECT_TRUE(Written().ends_with(Gbk(L"报单操作请求......发送失败，序号=[-2]\r\n")));
}

// The order status decides: '1', '3', '4' and 'b' are still cancellable, while '0', '5', 'a' and
// 'c' are not. Submit status '3' appears on both sides, so it settles nothing alone. No orders are
// stored here, so the record passed in is all there is to judge by.
TEST_F(OrdersTest, CancelOfARecordOnlyWhileItWorks) {
    const struct {
        char status;
        char submit;
        bool sent;
    } cases[] = {{'0', '3', false}, {'5', '3', false}, {'5', '4', false}, {'a', '0', false}, {'c', '3', false},
                 {'1', '3', true},  {'3', '3', true},  {'4', '0', true},  {'b', '0', true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "status " << c.status << " submit " << c.submit);
        // The recorder collects across the loop, so it is emptied to count this case alone.
        m_trader.library.calls.clear();
        m_manager.CancelOrderRecord(MakeOrder("5", c.status, c.submit));
        EXPECT_EQ(m_trader.Calls("ReqOrderAction").size(), c.sent ? 1u : 0u) << c.status << c.submit;
    }
}

// The copy passed in may be out of date. If the stored orders hold the same order, matched by
// session as well as reference, that record decides; a match found traded stops the cancellation.
// Without a match the copy decides.
TEST_F(OrdersTest, CancelOfARecordFollowsTheDaysRecordOfTheSameOrder) {
    const CThostFtdcOrderField copy = MakeOrder("1", '3', '3');
    CThostFtdcOrderField otherSession = copy;
    otherSession.SessionID = 99;
    CThostFtdcOrderField traded = copy;
    traded.OrderStatus = '0';
    const struct {
        const char* name;
        std::vector<CThostFtdcOrderField> today;
        bool sent;
    } cases[] = {
        {"still working", {copy}, true},
        {"traded meanwhile", {traded}, false},
        {"only another session's order of that reference", {otherSession}, true},
        {"another session's order traded", {otherSession, traded}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_trader.library.calls.clear();
        for (size_t i = 0; i < c.today.size(); ++i) {
            // The last flag completes the query, and the new answer replaces the former one. The
            // third case relies on this: the traded record of the second must be gone for its
            // cancellation to be sent.
            m_manager.StoreOrders(&c.today[i], i + 1 == c.today.size());
        }
        m_manager.CancelOrderRecord(copy);
        EXPECT_EQ(m_trader.Calls("ReqOrderAction").size(), c.sent ? 1u : 0u) << c.name;
    }
}

// The index says where to look and the confirmed order says what must be found there. In the
// second case index 0 holds order 2 after the list has moved, so nothing is sent instead of
// cancelling the wrong order. Indexes outside the list, here -1 and 1 for a single entry, are
// ignored.
TEST_F(OrdersTest, CancelByIndexOnlyForTheConfirmedWorkingOrder) {
    const CThostFtdcOrderField first = MakeOrder("1", '3', '3');
    const CThostFtdcOrderField second = MakeOrder("2", '3', '3');
    CThostFtdcOrderField otherSession = first;
    otherSession.SessionID = 99;
    // Same identity as the confirmed order but fully traded, so the current status in the list
    // overrules the working one in the confirmed copy.
    CThostFtdcOrderField filled = first;
    filled.OrderStatus = '0';
    const struct {
        const char* name;
        std::vector<CThostFtdcOrderField> list;
        int index;
        CThostFtdcOrderField confirmed;
        bool sent;
    } cases[] = {
        {"same order", {first, second}, 0, first, true},
        {"list moved on", {second, first}, 0, first, false},
        {"another session's order", {otherSession}, 0, first, false},
        {"filled meanwhile", {filled}, 0, first, false},
        {"negative index", {first}, -1, first, false},
        {"past the end", {first}, 1, first, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_trader.library.calls.clear();
        Orders(c.list);
        m_manager.CancelOrderByIndex(c.index, c.confirmed);
        EXPECT_EQ(m_trader.Calls("ReqOrderAction").size(), c.sent ? 1u : 0u) << c.name;
    }
}

TEST_F(OrdersTest, MaximumVolumeQueryAndAnswers) {
    const int requestId = g_nRequestID;
    m_manager.QueryMaxOrderVolume("rb2705");
    const std::vector<RecordingTraderApi::Call> calls = m_trader.Calls("ReqQryMaxOrderVolume");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].requestId, requestId);
    // The query uses the global counter and advances it by one, where order insertions pass a
    // fixed request number.
    EXPECT_EQ(g_nRequestID, requestId + 1);
    const auto request = m_trader.library.RecordOf<CThostFtdcQryMaxOrderVolumeField>(calls[0]);
    CThostFtdcQryMaxOrderVolumeField expected = {};
    SetFieldText(expected.BrokerID, "9999");
    SetFieldText(expected.InvestorID, "000001");
    SetFieldText(expected.InstrumentID, "rb2705");
    expected.Direction = '0';
    expected.OffsetFlag = '0';
    expected.HedgeFlag = '1';
    expected.MaxVolume = 1;
    EXPECT_EQ(std::memcmp(&request, &expected, sizeof expected), 0);
    EXPECT_TRUE(Written().ends_with("</ReqQryMaxOrderVolume>\r\n" + Gbk(L"查询最大报单数量请求......发送成功\r\n")));

    EXPECT_EQ(m_manager.GetMaxOrderVolume("rb2705"), 0);
    m_manager.StoreMaxOrderVolume("rb2705", 30);
    // The latest answer replaces the earlier one even when it is smaller, so 25 is kept and not
    // the greater 30.
    m_manager.StoreMaxOrderVolume("rb2705", 25);
    EXPECT_EQ(m_manager.GetMaxOrderVolume("rb2705"), 25);
    // An answer with an error is not stored: the 25 survives the refused 0, and m2705, never
    // answered, reads as 0 just like an instrument not yet asked for.
    CThostFtdcRspInfoField refused = ErrorRecord(31, "");
    m_manager.StoreMaxOrderVolume("rb2705", 0, &refused);
    m_manager.StoreMaxOrderVolume("m2705", 0, &refused);
    EXPECT_EQ(m_manager.GetMaxOrderVolume("rb2705"), 25);
    EXPECT_EQ(m_manager.GetMaxOrderVolume("m2705"), 0);
}

TEST_F(OrdersTest, WithoutTraderNothingGoesOut) {
    m_manager.AttachTradeHandler(nullptr);
    // Position and order list are filled so that closing and cancelling by index have something to
    // act on; the missing handler alone must stop them.
    Positions({TodayPosition("rb2705", "SHFE", '2', 3, 0)});
    m_manager.BuyOpen("rb2705", 1.0, 1);
    m_manager.SellOpen("rb2705", 1.0, 1);
    m_manager.CloseLong("rb2705", 1.0, 1);
    m_manager.CloseShort("rb2705", 1.0, 1);
    m_manager.CancelOrderRecord(MakeOrder("1", '3', '3'));
    Orders({MakeOrder("1", '3', '3')});
    m_manager.CancelOrderByIndex(0, MakeOrder("1", '3', '3'));
    m_manager.QueryMaxOrderVolume("rb2705");
    EXPECT_THAT(m_trader.library.calls, IsEmpty());
    // Not even a failure line is written, unlike when the interface itself refuses a request.
    EXPECT_EQ(Written(), "");
}

} // namespace
