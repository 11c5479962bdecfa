/*
 * Feeds the manager query answers and order returns record by record and checks what its stores
 * hand back. An answer arrives through Store calls, the last of which carries true; for orders and
 * trades only that call publishes the gathered records and raises the version. Published orders
 * are then seen in three ways: the answer as it came, today's rows, which returns and sorts
 * change, and the orders still working, which returns change and sorts don't. The helpers turn
 * records into short strings, so that one comparison covers identity, status and sequence.
 */
#include "AccountRecord.h"
#include "TradeRecord.h"
#include "CtpPriceValue.h"
#include "InvestorRecord.h"
#include "MarginRateRecord.h"
#include "OptionCostRecord.h"
#include "OrderRecord.h"
#include "QuoteRecord.h"
#include "SessionTesting.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <numeric>
#include <random>

namespace {

// Orders the exchange tells apart by trader and local ID, all under one session's key.
OrderRecord MakeOrder(const char* traderId, const char* localId, char direction, char status = '3') {
    return OrderRecord().ExchangeKey(traderId, localId).Side(direction, '0').Status(status, '3');
}

CThostFtdcTradeField MakeTrade(const char* tradeId) {
    return TradeRecord().Id(tradeId);
}

// Joins local ID, direction and order status: local ID 1, direction '0' and status '3' give "103".
// Takes any range of orders, so the manager's lists and a plain vector are compared in the same
// form.
template <class Orders> std::vector<std::string> LocalIds(const Orders& orders) {
    std::vector<std::string> ids;
    for (const CThostFtdcOrderField& order : orders) {
        ids.push_back(FieldText(order.OrderLocalID) + order.Direction + order.OrderStatus);
    }
    return ids;
}

struct StatusCase {
    char orderStatus;
    char submitStatus;
    bool working;
};

class WorkingStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(WorkingStatusTest, FollowsTheStatusText) {
    // The failure text prints the codes as numbers, since a '\0' would not be readable as a
    // character; '3' shows as 51.
    const StatusCase& c = GetParam();
    EXPECT_EQ(CCtpTradeDataMgr::IsWorkingStatus(c.orderStatus, c.submitStatus), c.working)
        << static_cast<int>(c.orderStatus) << " " << static_cast<int>(c.submitStatus);
}

// Filled '0', cancelled '5', unknown 'a' and touched 'c' are not working, whatever submit status
// is paired with them here. A zero order status depends on the submit status: not working with
// '\0', working with '0'. Codes outside the known set, '9' and 'x', count as working.
INSTANTIATE_TEST_SUITE_P(Statuses, WorkingStatusTest,
                         ::testing::Values(StatusCase{'0', '3', false}, StatusCase{'1', '3', true},
                                           StatusCase{'2', '0', true}, StatusCase{'3', '3', true},
                                           StatusCase{'4', '1', true}, StatusCase{'5', '4', false},
                                           StatusCase{'5', '3', false}, StatusCase{'5', '\0', false},
                                           StatusCase{'a', '0', false}, StatusCase{'b', '4', true},
                                           StatusCase{'b', '\0', true}, StatusCase{'c', '0', false},
                                           StatusCase{'\0', '\0', false}, StatusCase{'\0', '0', true},
                                           StatusCase{'9', '0', true}, StatusCase{'x', '4', true}));

class StoresTest : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so the lists start empty and both versions
    // start at 0.
    ManagerProbe m_manager;
};

TEST_F(StoresTest, AnOrderAnswerBecomesCurrentOnItsLastCall) {
    // Storing works without a queued query, as other tests here do; this entry is queued so that
    // its state can be watched going from waiting to done.
    m_manager.EnqueueQuery(CTP_QUERY_ORDER, "");
    const CThostFtdcOrderField first = MakeOrder("T1", "1", '0');
    const CThostFtdcOrderField second = MakeOrder("T1", "2", '1');
    m_manager.StoreOrders(&first, false);
    // A call with neither a record nor the last flag adds nothing and publishes nothing.
    m_manager.StoreOrders(nullptr, false);
    EXPECT_TRUE(m_manager.GetOrderList()->empty());
    EXPECT_EQ(m_manager.GetOrdersVersion(), 0);
    EXPECT_EQ(m_manager.States(CTP_QUERY_ORDER), std::vector<int>{CTP_QUERY_STATE_WAITING});

    m_manager.StoreOrders(&second, true);
    EXPECT_EQ(LocalIds(*m_manager.GetOrderList()), (std::vector<std::string>{"103", "213"}));
    EXPECT_EQ(LocalIds(*m_manager.AllOrders()), (std::vector<std::string>{"103", "213"}));
    EXPECT_EQ(m_manager.GetOrdersVersion(), 1);
    EXPECT_EQ(m_manager.States(CTP_QUERY_ORDER), std::vector<int>{CTP_QUERY_STATE_DONE});

    // The next answer starts from an empty gathering list, not from the previous answer.
    m_manager.StoreOrders(&first, true);
    EXPECT_EQ(LocalIds(*m_manager.GetOrderList()), std::vector<std::string>{"103"});
}

TEST_F(StoresTest, AnOrderAnswerWithoutRecordsEmptiesBothLists) {
    const CThostFtdcOrderField order = MakeOrder("T1", "1", '0');
    m_manager.StoreOrders(&order, true);
    m_manager.StoreOrders(nullptr, true);
    EXPECT_TRUE(m_manager.GetOrderList()->empty());
    EXPECT_TRUE(m_manager.AllOrders()->empty());
    // An empty answer is a completed answer as well, so the version counts both.
    EXPECT_EQ(m_manager.GetOrdersVersion(), 2);
}

// The direction takes part in telling orders apart: local ID 1 with direction '1' becomes a row of
// its own beside local ID 1 with direction '0'. The first return turns "103" into "105" in place,
// the second appends "113", the third appends "203" and the fourth turns that into "200". The
// version goes from 1 after the answer to 5 after the four returns.
TEST_F(StoresTest, OrderReturnsKeepOneEntryPerOrder) {
    const CThostFtdcOrderField known = MakeOrder("T1", "1", '0');
    m_manager.StoreOrders(&known, true);
    EXPECT_TRUE(m_manager.UpdateOrderFromReturn(MakeOrder("T1", "1", '0', '5')));
    EXPECT_TRUE(m_manager.UpdateOrderFromReturn(MakeOrder("T1", "1", '1', '3')));
    EXPECT_TRUE(m_manager.UpdateOrderFromReturn(MakeOrder("T1", "2", '0', '3')));
    EXPECT_TRUE(m_manager.UpdateOrderFromReturn(MakeOrder("T1", "2", '0', '0')));
    EXPECT_EQ(LocalIds(*m_manager.AllOrders()), (std::vector<std::string>{"105", "113", "200"}));
    // Returns change today's orders only; the current list stays the answer of the query.
    EXPECT_EQ(LocalIds(*m_manager.GetOrderList()), std::vector<std::string>{"103"});
    EXPECT_EQ(m_manager.GetOrdersVersion(), 5);
}

// The day's orders as the front answered the query, then changed as the case says, then three returns: a fill, a
// cancel and an order the list does not hold yet. Each return must land on its own record wherever it now stands.
TEST_F(StoresTest, OrderReturnsFindTheirRecordAfterTheListIsSortedOrAnsweredAgain) {
    using Change = std::function<void(ManagerProbe&)>;
    // Makes a step that stores a whole answer. The inner lambda keeps its own copy of the orders,
    // because it runs after the argument is gone. The last flag goes with the last record, so an
    // empty vector would make no call and publish nothing.
    const auto answer = [](std::vector<CThostFtdcOrderField> orders) {
        return [orders](ManagerProbe& manager) {
            for (std::size_t i = 0; i < orders.size(); ++i) {
                manager.StoreOrders(&orders[i], i + 1 == orders.size());
            }
        };
    };
    struct Case {
        const char* name;
        Change change;
        std::vector<std::string> orders;
    };
    const Case cases[] = {
        {"as answered", [](ManagerProbe&) {}, {"100", "203", "315", "403"}},
        {"sorted in reverse",
         [](ManagerProbe& manager) {
             ASSERT_TRUE(manager.ArrangeTodayOrders()->SetRows(nullptr, {2, 1, 0}));
         },
         {"315", "203", "100", "403"}},
        {"answered again, fewer and in another order",
         answer({MakeOrder("T1", "3", '1'), MakeOrder("T1", "1", '0')}),
         {"315", "100", "403"}},
        {"answered again with one order twice",
         answer({MakeOrder("T1", "1", '0', '1'), MakeOrder("T1", "1", '0')}),
         {"100", "103", "315", "403"}},
        // The return takes the first of the two as the list stands now, not as it was answered.
        {"answered again with one order twice, then sorted in reverse",
         [answer](ManagerProbe& manager) {
             // The answer reads 101, 203, 104, and the sort turns it into 104, 203, 101. The
             // return for local ID 1 then hits the former third record, giving 100, 203, 101.
             answer({MakeOrder("T1", "1", '0', '1'), MakeOrder("T1", "2", '0'), MakeOrder("T1", "1", '0', '4')})(
                 manager);
             ASSERT_TRUE(manager.ArrangeTodayOrders()->SetRows(nullptr, {2, 1, 0}));
         },
         {"100", "203", "101", "315", "403"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerProbe manager;
        // Starts from 103, 203, 313 in each case, on a manager of its own, so no case sees the
        // rows of another.
        answer({MakeOrder("T1", "1", '0'), MakeOrder("T1", "2", '0'), MakeOrder("T1", "3", '1')})(manager);
        c.change(manager);
        // In the untouched case these turn 103 into 100 and 313 into 315 and append 403. Where the
        // second answer no longer holds local ID 3, its return is appended as well, before 403.
        manager.UpdateOrderFromReturn(MakeOrder("T1", "1", '0', '0'));
        manager.UpdateOrderFromReturn(MakeOrder("T1", "3", '1', '5'));
        manager.UpdateOrderFromReturn(MakeOrder("T1", "4", '0'));
        EXPECT_EQ(LocalIds(*manager.AllOrders()), c.orders);
    }
}

// Carries both keys: trader and local ID, by which today's rows are found, and front, session and
// OrderRef, by which the working orders are found. Orders meant to be distinct need to differ in
// both, or a return would replace the wrong row in one of the lists.
OrderRecord SessionOrder(int frontId, int sessionId, const char* orderRef, char status, const char* localId = "") {
    return MakeOrder("T1", localId, '0', status).Key(frontId, sessionId, orderRef);
}

// Front 1, session 10, OrderRef "1" and status '3' give "1/10/13": the last character is the
// status, not part of the reference.
template <class Orders> std::vector<std::string> Keys(const Orders& orders) {
    std::vector<std::string> keys;
    for (const CThostFtdcOrderField& order : orders) {
        keys.push_back(std::to_string(order.FrontID) + "/" + std::to_string(order.SessionID) + "/" +
                       FieldText(order.OrderRef) + order.OrderStatus);
    }
    return keys;
}

TEST_F(StoresTest, TheWorkingOrdersAreTheQueriedOrdersStillWorking) {
    const CThostFtdcOrderField orders[] = {SessionOrder(1, 10, "1", '3', "1"), SessionOrder(1, 10, "2", '0', "2"),
                                           SessionOrder(2, 20, "1", '1', "3"), SessionOrder(2, 20, "2", '5', "4")};
    for (size_t i = 0; i < std::size(orders); ++i) {
        m_manager.StoreOrders(&orders[i], i + 1 == std::size(orders));
    }
    // Statuses '3' and '1' stay, the filled '0' and the cancelled '5' are left out, and the
    // answer's sequence is kept.
    EXPECT_EQ(Keys(*m_manager.WorkingOrders()), (std::vector<std::string>{"1/10/13", "2/20/11"}));
}

TEST_F(StoresTest, OrderReturnsKeepTheWorkingOrdersInStepByFrontSessionAndReference) {
    const CThostFtdcOrderField queried = SessionOrder(1, 10, "1", '3', "1");
    m_manager.StoreOrders(&queried, true);
    // The same OrderRef in another session is another order.
    m_manager.UpdateOrderFromReturn(SessionOrder(2, 20, "1", 'a', "2"));
    EXPECT_EQ(Keys(*m_manager.WorkingOrders()), std::vector<std::string>{"1/10/13"}) << "not working before accepted";
    // Now accepted, the order joins at the end. The partial fill that follows changes the first
    // entry where it stands, so 1/10/1 remains ahead of 2/20/1.
    m_manager.UpdateOrderFromReturn(SessionOrder(2, 20, "1", '3', "2"));
    m_manager.UpdateOrderFromReturn(SessionOrder(1, 10, "1", '1', "1"));
    EXPECT_EQ(Keys(*m_manager.WorkingOrders()), (std::vector<std::string>{"1/10/11", "2/20/13"}));
    m_manager.UpdateOrderFromReturn(SessionOrder(1, 10, "1", '0', "1"));
    EXPECT_EQ(Keys(*m_manager.WorkingOrders()), std::vector<std::string>{"2/20/13"}) << "a filled order leaves";
    m_manager.UpdateOrderFromReturn(SessionOrder(2, 20, "1", '5', "2"));
    EXPECT_TRUE(m_manager.WorkingOrders()->empty());
    // Finished orders leave the working list only; today's rows still hold both.
    EXPECT_EQ(m_manager.AllOrders()->size(), 2u);
}

TEST_F(StoresTest, TradeAnswerIsGatheredAndCopiedToTodaysTrades) {
    m_manager.EnqueueQuery(CTP_QUERY_TRADE, "");
    const CThostFtdcTradeField a = MakeTrade("A");
    const CThostFtdcTradeField b = MakeTrade("B");
    m_manager.StoreTrades(&a, false);
    // The vector starts with a leftover so that the check shows GetTrades replacing its content.
    // An answer that is only gathered so far gives an empty list, not the records received.
    std::vector<CThostFtdcTradeField> trades{MakeTrade("old")};
    m_manager.GetTrades(trades);
    EXPECT_TRUE(trades.empty());
    m_manager.StoreTrades(&b, true);
    m_manager.GetTrades(trades);
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(FieldText(trades[1].TradeID), "B");
    EXPECT_EQ(m_manager.TodayTrades()->size(), 2u);
    EXPECT_EQ(m_manager.States(CTP_QUERY_TRADE), std::vector<int>{CTP_QUERY_STATE_DONE});
    m_manager.StoreTrades(nullptr, true);
    m_manager.GetTrades(trades);
    EXPECT_TRUE(trades.empty());
    EXPECT_TRUE(m_manager.TodayTrades()->empty());
}

TEST_F(StoresTest, TheTradesVersionGrowsByOneAtEveryCompletedAnswer) {
    const CThostFtdcTradeField a = MakeTrade("A");
    const CThostFtdcTradeField b = MakeTrade("B");
    m_manager.StoreTrades(&a, false);
    m_manager.StoreTrades(&b, false);
    EXPECT_EQ(m_manager.GetTradesVersion(), 0) << "an answer still on its way";
    // The closing call may come without a record; it still completes the answer begun by the two
    // calls before it.
    m_manager.StoreTrades(nullptr, true);
    EXPECT_EQ(m_manager.GetTradesVersion(), 1);
    // An answer as large as the last one, and an empty one: both are new lists.
    m_manager.StoreTrades(&b, false);
    m_manager.StoreTrades(&a, true);
    EXPECT_EQ(m_manager.GetTradesVersion(), 2);
    m_manager.StoreTrades(nullptr, true);
    EXPECT_EQ(m_manager.GetTradesVersion(), 3);
}

template <class Trades> std::vector<std::string> TradeIds(const Trades& trades) {
    std::vector<std::string> ids;
    for (const CThostFtdcTradeField& trade : trades) {
        ids.push_back(FieldText(trade.TradeID));
    }
    return ids;
}

// The lists put today's rows in order through the session, naming the slots of the answer's records; an order that
// would drop or double a record is refused, and a sort is no new answer: the last answer, the working orders and the
// versions stay as they were.
TEST_F(StoresTest, TodaysRecordsAreReorderedOnlyByAnOrderNamingEachRecordOnce) {
    // Orders and trades are three each, so that the same slot list can be applied to both.
    const CThostFtdcOrderField orders[] = {SessionOrder(1, 10, "1", '3', "1"), SessionOrder(1, 10, "2", '0', "2"),
                                           SessionOrder(1, 10, "3", '1', "3")};
    for (size_t i = 0; i < std::size(orders); ++i) {
        m_manager.StoreOrders(&orders[i], i + 1 == std::size(orders));
    }
    const CThostFtdcTradeField trades[] = {MakeTrade("A"), MakeTrade("B"), MakeTrade("C")};
    for (size_t i = 0; i < std::size(trades); ++i) {
        m_manager.StoreTrades(&trades[i], i + 1 == std::size(trades));
    }
    struct Case {
        const char* name;
        std::vector<std::uint32_t> order;
        bool taken;
        std::vector<std::string> orderKeys;
        std::vector<std::string> tradeIds;
    };
    const Case cases[] = {
        {"reversed", {2, 1, 0}, true, {"1/10/31", "1/10/20", "1/10/13"}, {"C", "B", "A"}},
        {"one short", {0, 1}, false, {"1/10/31", "1/10/20", "1/10/13"}, {"C", "B", "A"}},
        {"one doubled", {0, 0, 1}, false, {"1/10/31", "1/10/20", "1/10/13"}, {"C", "B", "A"}},
        {"beyond the list", {0, 1, 3}, false, {"1/10/31", "1/10/20", "1/10/13"}, {"C", "B", "A"}},
        {"rotated", {1, 2, 0}, true, {"1/10/20", "1/10/31", "1/10/13"}, {"B", "C", "A"}},
    };
    // The cases run in turn on the same manager, so a refused order must leave the rows of the
    // "reversed" case standing. Slots count from the answer, not from the current rows: after C,
    // B, A the order {1, 2, 0} gives B, C, A, while counting from the current rows would give B,
    // A, C.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_manager.ArrangeTodayOrders()->SetRows(nullptr, c.order), c.taken);
        EXPECT_EQ(m_manager.ArrangeTodayTrades()->SetRows(nullptr, c.order), c.taken);
        EXPECT_EQ(Keys(*m_manager.AllOrders()), c.orderKeys);
        EXPECT_EQ(TradeIds(*m_manager.TodayTrades()), c.tradeIds);
    }
    EXPECT_EQ(Keys(*m_manager.GetOrderList()), (std::vector<std::string>{"1/10/13", "1/10/20", "1/10/31"}));
    EXPECT_EQ(Keys(*m_manager.WorkingOrders()), (std::vector<std::string>{"1/10/13", "1/10/31"}));
    std::vector<CThostFtdcTradeField> answer;
    m_manager.GetTrades(answer);
    EXPECT_EQ(TradeIds(answer), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(m_manager.GetOrdersVersion(), 1);
    EXPECT_EQ(m_manager.GetTradesVersion(), 1);
}

// Many returns over a day, against a plain model of the lists: today's orders in their rows, a return on the first row
// of its order (the exchange's key), a new order last; the working orders in the order they came, a return on its
// order (the session's key). The same OrderRef comes in three sessions, and one order twice in the answer; halfway
// the rows are put in reverse, and the returns must still find their records as the rows stand.
TEST_F(StoresTest, ManyReturnsKeepTodaysAndTheWorkingOrdersAsAPlainListWould) {
    // The answer holds orders 0 to 199, and returns draw from 0 to 259, so the last sixty can only
    // enter the list through a return.
    constexpr int kKnown = 200;
    constexpr int kOrders = 260;
    // Three neighbouring numbers share an OrderRef and differ in front and session: 6, 7 and 8
    // have reference 3 under 1/10, 2/20 and 3/30. The local ID is the number itself, so the
    // exchange's key is unique.
    const auto order = [](int i, char status) {
        const int front = 1 + i % 3;
        return SessionOrder(front, 10 * front, std::to_string(i / 3 + 1).c_str(), status, std::to_string(i).c_str());
    };
    const auto sameExchangeKey = [](const CThostFtdcOrderField& a, const CThostFtdcOrderField& b) {
        return FieldText(a.TraderID) == FieldText(b.TraderID) && FieldText(a.OrderLocalID) == FieldText(b.OrderLocalID);
    };
    const auto sameSessionKey = [](const CThostFtdcOrderField& a, const CThostFtdcOrderField& b) {
        return a.FrontID == b.FrontID && a.SessionID == b.SessionID && FieldText(a.OrderRef) == FieldText(b.OrderRef);
    };
    std::vector<CThostFtdcOrderField> answer;
    for (int i = 0; i < kKnown; ++i) {
        answer.push_back(order(i, i % 4 == 0 ? '0' : '3'));
    }
    // Order 7 is already there with status '3'. This second record with status '1' makes 201 rows,
    // and both copies begin in the working list, so a return must pick the first of them.
    answer.push_back(order(7, '1'));
    for (std::size_t i = 0; i < answer.size(); ++i) {
        m_manager.StoreOrders(&answer[i], i + 1 == answer.size());
    }
    std::vector<CThostFtdcOrderField> today = answer;
    std::vector<CThostFtdcOrderField> working;
    for (const CThostFtdcOrderField& o : answer) {
        if (CCtpTradeDataMgr::IsWorkingStatus(o.OrderStatus, o.OrderSubmitStatus)) {
            working.push_back(o);
        }
    }
    // A fixed seed lets a failing step be repeated; the trace names the step.
    std::mt19937 random(54);
    const char statuses[] = {'a', '3', '1', '0', '5'};
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        if (step == 300) {
            // The order is as long as the answer, 201, though today's list may have grown by then,
            // since the slots name the answer's records only. Filling from the back gives 200,
            // 199, down to 0.
            std::vector<std::uint32_t> reversed(answer.size());
            std::iota(reversed.rbegin(), reversed.rend(), 0u);
            ASSERT_TRUE(m_manager.ArrangeTodayOrders()->SetRows(nullptr, reversed));
            // Returns overwrite rows in place and append new ones, so the first 201 rows are still
            // those of the answer. Only they are turned round; rows added by returns keep their
            // places behind them.
            std::reverse(today.begin(), today.begin() + static_cast<std::ptrdiff_t>(answer.size()));
        }
        const CThostFtdcOrderField returned = order(static_cast<int>(random() % kOrders), statuses[random() % 5]);
        m_manager.UpdateOrderFromReturn(returned);
        // Looks through the rows as they stand now, so after the reversal the first match for
        // order 7 is the record that came second in the answer.
        const auto row =
            std::find_if(today.begin(), today.end(), [&](const auto& o) { return sameExchangeKey(o, returned); });
        if (row != today.end()) {
            *row = returned;
        } else {
            today.push_back(returned);
        }
        const auto entry =
            std::find_if(working.begin(), working.end(), [&](const auto& o) { return sameSessionKey(o, returned); });
        // A return that isn't working removes one entry at most, and adds none if the order is not
        // in the list. For the doubled order the other copy stays until a later return.
        if (!CCtpTradeDataMgr::IsWorkingStatus(returned.OrderStatus, returned.OrderSubmitStatus)) {
            if (entry != working.end()) {
                working.erase(entry);
            }
        } else if (entry != working.end()) {
            *entry = returned;
        } else {
            working.push_back(returned);
        }
        // The two forms complement each other: Keys shows the session's key and LocalIds the local
        // ID, so a row with one key right and the other wrong is noticed. The check runs after
        // each return to stop at the first step that differs.
        ASSERT_EQ(Keys(*m_manager.AllOrders()), Keys(today));
        ASSERT_EQ(LocalIds(*m_manager.AllOrders()), LocalIds(today));
        ASSERT_EQ(Keys(*m_manager.WorkingOrders()), Keys(working));
    }
}

// The answer takes the gathered records over: the gathering keeps no room after it, whatever the sizes of the answers.
TEST_F(StoresTest, AnAnswerKeepsNoRoomOfItsGatheringAfterIt) {
    const auto answerOrders = [this](int count) {
        for (int i = 0; i < count; ++i) {
            const CThostFtdcOrderField order = MakeOrder("T1", std::to_string(i).c_str(), '0');
            m_manager.StoreOrders(&order, i + 1 == count);
        }
    };
    const auto answerTrades = [this](int count) {
        for (int i = 0; i < count; ++i) {
            const CThostFtdcTradeField trade = MakeTrade(std::to_string(i).c_str());
            m_manager.StoreTrades(&trade, i + 1 == count);
        }
    };
    // Covers an answer as large as the one before and a much smaller one. Clearing the gathering
    // vectors would empty them but keep their capacity of at least 1000, which is why capacity is
    // checked and not size.
    for (const int count : {1000, 1000, 10}) {
        SCOPED_TRACE(count);
        answerOrders(count);
        answerTrades(count);
        EXPECT_EQ(m_manager.m_vecOrdersGather.capacity(), 0u);
        EXPECT_EQ(m_manager.m_vecTradesGather.capacity(), 0u);
        EXPECT_EQ(m_manager.GetOrderList()->size(), static_cast<std::size_t>(count));
        EXPECT_EQ(m_manager.TodayTrades()->size(), static_cast<std::size_t>(count));
    }
}

TEST_F(StoresTest, TheInvestorAnswerIsDoneOnItsLastCallWithOrWithoutARecord) {
    m_manager.EnqueueQuery(CTP_QUERY_INVESTOR, "");
    m_manager.StoreInvestor(nullptr, true);
    EXPECT_EQ(m_manager.States(CTP_QUERY_INVESTOR), std::vector<int>{CTP_QUERY_STATE_DONE});
    EXPECT_EQ(m_manager.GetInvestorName(), L"");

    // Without the purge the finished entry would stay in the queue, and States would answer two
    // entries below instead of one.
    m_manager.PurgeDoneQueries();
    m_manager.EnqueueQuery(CTP_QUERY_INVESTOR, "");
    const CThostFtdcInvestorField investor = InvestorRecord(Gbk(L"张三"));
    // The name is taken at once from a record that is not the last, while the query goes on
    // waiting for its closing call. This differs from orders and trades, which show nothing until
    // then.
    m_manager.StoreInvestor(&investor, false);
    EXPECT_EQ(m_manager.GetInvestorName(), L"张三");
    EXPECT_EQ(m_manager.States(CTP_QUERY_INVESTOR), std::vector<int>{CTP_QUERY_STATE_WAITING});
}

TEST_F(StoresTest, MarginRatesAreKeptPerInstrumentAndOverwritten) {
    MarginRateRecord rate("rb2705");
    CThostFtdcInstrumentMarginRateField record = rate.ByMoney(0.07, 0);
    m_manager.StoreMarginRate("rb2705", &record);
    record = rate.ByMoney(0.09, 0);
    m_manager.StoreMarginRate("rb2705", &record);
    // A null record stores nothing, so the instrument remains unknown and its rate can still be
    // told apart from a rate of zero.
    m_manager.StoreMarginRate("hc2705", nullptr);
    double ratio = -1.0;
    EXPECT_TRUE(m_manager.GetLongMarginRatio("rb2705", ratio));
    EXPECT_EQ(ratio, 0.09);
    EXPECT_TRUE(m_manager.HasMarginRate("rb2705"));
    // Set to a value no rate has, to show that a failed lookup leaves the caller's variable as it
    // was.
    ratio = -1.0;
    EXPECT_FALSE(m_manager.GetLongMarginRatio("hc2705", ratio));
    EXPECT_EQ(ratio, -1.0);
    EXPECT_FALSE(m_manager.HasMarginRate("hc2705"));
}

TEST_F(StoresTest, OptionTradeCostsAreKeyedByTheirInstrument) {
    const CThostFtdcOptionInstrTradeCostField cost = OptionCostRecord("IO2703-C-4000").Costs(0, 1234.5, 0);
    m_manager.StoreOptionTradeCost(&cost);
    // The instrument is read from the record itself, so a null has no key to be stored under and
    // changes nothing.
    m_manager.StoreOptionTradeCost(nullptr);
    CThostFtdcOptionInstrTradeCostField out = {};
    EXPECT_TRUE(m_manager.HasOptionTradeCost("IO2703-C-4000"));
    ASSERT_TRUE(m_manager.GetOptionTradeCost("IO2703-C-4000", out));
    EXPECT_EQ(out.Royalty, 1234.5);
    EXPECT_FALSE(m_manager.GetOptionTradeCost("IO2703-P-4000", out));
}

TEST_F(StoresTest, QuoteCopiesKeepAMissingPriceAsTheFrontSentIt) {
    // DBL_MAX is how CTP marks a price that does not exist. The store keeps it unchanged, so
    // callers have to test a price before they calculate with it.
    QuoteRecord quote = QuoteRecord("rb2705", 3150.0).Bid(DBL_MAX, 0).Ask(3151.0, 0);
    CThostFtdcDepthMarketDataField record = quote;
    m_manager.StoreDepthMarketData(&record);
    CThostFtdcDepthMarketDataField out = {};
    ASSERT_TRUE(m_manager.GetDepthMarketData("rb2705", out));
    EXPECT_EQ(out.BidPrice1, DBL_MAX);
    EXPECT_EQ(out.AskPrice1, 3151.0);
    EXPECT_EQ(m_manager.GetLastPrice("rb2705"), 3150.0);

    record = quote.Last(DBL_MAX);
    m_manager.StoreDepthMarketData(&record);
    // Two different answers for no price: DBL_MAX when a quote came without a last price, 0.0 when
    // no quote is stored for the instrument. IsValidPrice turns down both.
    EXPECT_EQ(m_manager.GetLastPrice("rb2705"), DBL_MAX);
    EXPECT_EQ(m_manager.GetLastPrice("hc2705"), 0.0);
    EXPECT_FALSE(m_manager.GetDepthMarketData("hc2705", out));
}

// DBL_MAX is a finite number, so a test for finiteness and sign alone would let it through. There
// is no lower limit above zero: 1e-9 still counts as a price. NaN has to fail too, although it
// compares as neither below nor above zero.
TEST(PriceValueTest, OnlyAFinitePriceAboveZeroIsAPrice) {
    const struct {
        double price;
        bool valid;
    } cases[] = {
        {3512.0, true},
        {0.2, true},
        {1e-9, true},
        {0.0, false},
        {-1.0, false},
        {DBL_MAX, false},
        {-DBL_MAX, false},
        {std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "price " << c.price);
        EXPECT_EQ(IsValidPrice(c.price), c.valid) << c.price;
    }
}

TEST_F(StoresTest, OnlyTheLastPriceMapsADictionaryCode) {
    // The dictionary writes the option as m2703c3000 and the front as m2703-C-3000. The quote is
    // stored under the front's form, and GetLastPrice finds it from the dictionary's;
    // GetDepthMarketData takes the code literally and needs the front's form.
    LoadDictionary(m_manager, {MakeStock(140, 1, "m2703c3000", L"豆粕2703购3000")});
    const CThostFtdcDepthMarketDataField quote = QuoteRecord("m2703-C-3000", 61.5);
    m_manager.StoreDepthMarketData(&quote);
    CThostFtdcDepthMarketDataField out = {};
    EXPECT_EQ(m_manager.GetLastPrice("m2703c3000"), 61.5);
    EXPECT_FALSE(m_manager.GetDepthMarketData("m2703c3000", out));
    EXPECT_TRUE(m_manager.GetDepthMarketData("m2703-C-3000", out));
}

TEST_F(StoresTest, ClearingTheSelectedPositionEmptiesOnlyItsInstrument) {
    FUTURES::MoxCCHZCXRes_FT30014 position;
    position.InstrumentID = L"rb2705";
    position.Position = 3;
    m_manager.SetSelectedPosition(position);
    EXPECT_EQ(m_manager.GetSelectedPosition()->InstrumentID, L"rb2705");
    m_manager.ClearSelectedPosition();
    EXPECT_TRUE(m_manager.GetSelectedPosition()->InstrumentID.IsEmpty());
    // Position keeps its 3 after the clearing, so an empty InstrumentID is what tells that nothing
    // is selected; the other values must not be read as current without checking it.
    EXPECT_EQ(m_manager.GetSelectedPosition()->Position, 3);
}

TEST_F(StoresTest, FundsAreReadyOnceAnAccountAndAPositionAnswerHaveArrived) {
    EXPECT_FALSE(m_manager.IsFundsReady());
    const CThostFtdcTradingAccountField account = AccountRecord::Bare("10001");
    m_manager.StoreTradingAccount(nullptr);
    // A null position with the last flag is a full answer, that of an account without positions,
    // whereas a null account is no answer at all. Hence the funds are not ready until the real
    // account record arrives.
    m_manager.StorePositions(nullptr, true);
    EXPECT_FALSE(m_manager.IsFundsReady());
    m_manager.StoreTradingAccount(&account);
    EXPECT_TRUE(m_manager.IsFundsReady());
    // Once reached, readiness is not taken back by a later account answer without a record.
    m_manager.StoreTradingAccount(nullptr);
    EXPECT_TRUE(m_manager.IsFundsReady());
}

} // namespace
