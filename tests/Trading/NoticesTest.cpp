/*
 * Checks when an order or trade return becomes a notice, what the notice says and where it goes.
 * BuildOrderNotice adds one only when the kind worked out for that order changes, while
 * BuildTradeNotice adds one for each trade record it is given. Both fill a queue that Notices()
 * shows and signal the trading window, and DrainNotices moves the queue to the CTradeCoperation
 * singleton. The parameterized cases start from one accepted order and change a few fields, which
 * pins down the mapping from status to kind, title and content.
 */
#include "TradeRecord.h"
#include "TradeMessages.h"
#include "TradingTesting.h"

#include "CTradeCoperation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class NoticesTest : public ::testing::Test {
protected:
    // The dictionary supplies the instrument name shown in a notice. Codes missing from it, such
    // as zz9999 below, appear under the code itself.
    void SetUp() override { LoadDictionary(m_manager, {MakeStock(113, 7, "rb2705", L"螺纹2705")}); }

    // Reduces the queued notices to their kinds in queue order, so a test can compare a whole
    // sequence at once.
    std::vector<int> Kinds() {
        std::vector<int> kinds;
        for (const tagTradeMsgInfo& notice : m_manager.Notices()) {
            kinds.push_back(notice.TradeMsgKind);
        }
        return kinds;
    }

    TradingProbe m_manager;
};

struct NoticeCase {
    const char* name;
    // Applied to a fresh accepted order before the notice is built; an empty function keeps the
    // order as it is.
    std::function<void(CThostFtdcOrderField&)> change;
    int kind;
    std::wstring title;
    std::wstring content;
    // The time a notice takes from the order MakeOrder builds; a case overrides it only when the
    // order brings its own cancel time.
    std::wstring time = L"09:31:02";
};

class OrderNoticeTest : public NoticesTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(OrderNoticeTest, KindTitleAndContent) {
    const NoticeCase& c = GetParam();
    CThostFtdcOrderField order = MakeOrder("41", '3', '3');
    c.change(order);
    m_manager.BuildOrderNotice(order);
    const std::vector<tagTradeMsgInfo> notices = m_manager.Notices();
    // Has to be an assertion that ends the test, since notices[0] is read next and would be out of
    // range on an empty vector.
    ASSERT_EQ(notices.size(), 1u);
    const tagTradeMsgInfo& notice = notices[0];
    EXPECT_EQ(notice.TradeMsgKind, c.kind);
    EXPECT_EQ(notice.MsgTitle, c.title);
    EXPECT_EQ(notice.MsgContent, c.content);
    EXPECT_EQ(notice.MsgTime, c.time);
    EXPECT_EQ(notice.MsgFlag, L"1");
    EXPECT_EQ(notice.IsForceClose, 0);
    EXPECT_EQ(notice.MsgInstrumentName, L"螺纹2705");
}

// The number after the exchange is the part of OrderSysID behind its last blank: "123 " leaves
// nothing, so only "SHFE" is shown. A cancel being sent names all 5 lots, a completed one only 3.
// Limit prices drop trailing zeros in ordinary notices (3500.5, 3500), but conditional ones use
// fixed decimals (3500.500).
INSTANTIATE_TEST_SUITE_P(
    Kinds, OrderNoticeTest,
    ::testing::Values(
        NoticeCase{"Accepted", [](CThostFtdcOrderField&) {}, 4, L"委托成功",
                   L"3500.5, 买入开仓, 5手, 委托号:SHFE123456"},
        NoticeCase{"CancelSent", [](CThostFtdcOrderField& o) { SetFieldText(o.ActiveUserID, "000001"); }, 6,
                   L"撤单发出", L"3500.5, 买入开仓, 撤单:5手, 委托号:SHFE123456"},
        NoticeCase{"NotQueueing", [](CThostFtdcOrderField& o) { o.OrderStatus = '4'; }, 4, L"委托成功",
                   L"3500.5, 买入开仓, 5手, 委托号:SHFE123456"},
        NoticeCase{"InsertRejected",
                   [](CThostFtdcOrderField& o) {
                       // Status '5' covers three outcomes, told apart by the submit status: '4' is
                       // a rejected insertion, '5' a rejected cancellation, and the '3' of the
                       // starting order a completed cancellation.
                       o.OrderStatus = '5';
                       o.OrderSubmitStatus = '4';
                       SetFieldText(o.StatusMsg, Gbk(L"资金不足"));
                   },
                   5, L"委托失败", L"原因:资金不足"},
        NoticeCase{"CancelRejected",
                   [](CThostFtdcOrderField& o) {
                       // Same order status as the rejected insertion; the submit status alone
                       // turns kind 5 into kind 8. The reason is the exchange's own text,
                       // converted from GBK.
                       o.OrderStatus = '5';
                       o.OrderSubmitStatus = '5';
                       SetFieldText(o.StatusMsg, Gbk(L"已成交"));
                   },
                   8, L"撤单失败", L"原因:已成交"},
        NoticeCase{"Cancelled",
                   [](CThostFtdcOrderField& o) {
                       o.OrderStatus = '5';
                       // The cancel time becomes the notice time. When it is empty, as in the next
                       // case, the order's own 09:31:02 is used.
                       SetFieldText(o.CancelTime, "09:40:00");
                   },
                   7, L"撤单成功", L"3500.5, 买入开仓, 撤单:3手, 委托号:SHFE123456", L"09:40:00"},
        NoticeCase{"CancelledWithoutCancelTime", [](CThostFtdcOrderField& o) { o.OrderStatus = '5'; }, 7, L"撤单成功",
                   L"3500.5, 买入开仓, 撤单:3手, 委托号:SHFE123456"},
        NoticeCase{"Sent",
                   [](CThostFtdcOrderField& o) {
                       // Status 'a' with submit status '0' and no order number counts as sent, and
                       // the content ends before the number part.
                       o.OrderStatus = 'a';
                       o.OrderSubmitStatus = '0';
                       o.OrderSysID[0] = '\0';
                   },
                   3, L"委托发出", L"3500.5, 买入开仓, 5手"},
        NoticeCase{"UnknownWithNumber",
                   [](CThostFtdcOrderField& o) {
                       // The order number is left in place here, and that alone turns the sent
                       // order into an accepted one. With submit status '3' instead, the same
                       // status 'a' becomes a failure with an empty reason.
                       o.OrderStatus = 'a';
                       o.OrderSubmitStatus = '0';
                   },
                   4, L"委托成功", L"3500.5, 买入开仓, 5手, 委托号:SHFE123456"},
        NoticeCase{"UnknownOtherwise", [](CThostFtdcOrderField& o) { o.OrderStatus = 'a'; }, 5, L"委托失败", L"原因:"},
        NoticeCase{"ConditionalSent",
                   [](CThostFtdcOrderField& o) {
                       o.OrderStatus = 'b';
                       o.ContingentCondition = '2';
                       // Stop price and limit price are formatted differently: 3400 becomes
                       // 3400.00 and 3500.5 becomes 3500.500.
                       o.StopPrice = 3400;
                   },
                   9, L"条件单发出", L"价格条件:止损 3400.00, 下单方式:限价 3500.500, 买入开仓, 5手"},
        NoticeCase{"ConditionalTouchedAtMarket",
                   [](CThostFtdcOrderField& o) {
                       o.OrderStatus = 'c';
                       // At price type '1' the content names the market instead of a price, so the
                       // tiny limit price never shows. The condition stays as the starting order
                       // has it, with a stop price of 0.00.
                       o.OrderPriceType = '1';
                       o.LimitPrice = 0.000001;
                   },
                   10, L"条件单触发", L"价格条件:立即 0.00, 下单方式:市价, 买入开仓, 5手"},
        NoticeCase{"OtherStatus", [](CThostFtdcOrderField& o) { o.OrderStatus = 'x'; }, 5, L"委托失败", L"原因:"},
        NoticeCase{"CzceLongNumber",
                   [](CThostFtdcOrderField& o) {
                       SetFieldText(o.ExchangeID, "CZCE");
                       // For CZCE a long number loses its first eight characters after the blanks
                       // are cut: 2026010512 becomes 12.
                       SetFieldText(o.OrderSysID, "  2026010512");
                       o.LimitPrice = 3500.0;
                   },
                   4, L"委托成功", L"3500, 买入开仓, 5手, 委托号:CZCE12"},
        NoticeCase{"CzceShortNumber",
                   [](CThostFtdcOrderField& o) {
                       SetFieldText(o.ExchangeID, "CZCE");
                       // Exactly eight digits are not shortened, so 12345678 stays whole; cutting
                       // here would leave an empty number.
                       SetFieldText(o.OrderSysID, "12345678");
                       o.Direction = '1';
                       o.CombOffsetFlag[0] = '3';
                       o.LimitPrice = 0.125;
                   },
                   4, L"委托成功", L"0.125, 卖出平今, 5手, 委托号:CZCE12345678"},
        NoticeCase{"NumberEndingInBlank", [](CThostFtdcOrderField& o) { SetFieldText(o.OrderSysID, "123 "); }, 4,
                   L"委托成功", L"3500.5, 买入开仓, 5手, 委托号:SHFE"}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

// Five returns give two notices: the first is kind 4, its repeat and the partly traded status '1'
// stay silent, status '5' gives kind 7, and its repeat is silent again. The orders version still
// rises with each return, and all five update one stored order.
TEST_F(NoticesTest, OneNoticePerChangeOfKind) {
    CThostFtdcOrderField order = MakeOrder("7", '3', '3');
    m_manager.BuildOrderNotice(order);
    m_manager.BuildOrderNotice(order);
    order.OrderStatus = '1';
    m_manager.BuildOrderNotice(order);
    order.OrderStatus = '5';
    m_manager.BuildOrderNotice(order);
    m_manager.BuildOrderNotice(order);
    EXPECT_THAT(Kinds(), ElementsAre(4, 7));
    // Every return reaches today's orders, with or without a notice.
    EXPECT_EQ(m_manager.GetOrdersVersion(), 5);
    EXPECT_EQ(m_manager.AllOrders()->size(), 1u);
}

// Traded statuses are also not remembered as a kind, so the status '3' that follows still gives
// its notice.
TEST_F(NoticesTest, TradedReturnsGiveNoNotice) {
    for (const char status : {'0', '1', '2'}) {
        m_manager.BuildOrderNotice(MakeOrder("8", status, '3'));
    }
    EXPECT_THAT(Kinds(), IsEmpty());
    m_manager.BuildOrderNotice(MakeOrder("8", '3', '3'));
    EXPECT_THAT(Kinds(), ElementsAre(4));
}

// The three orders share reference 9. If the memory went by reference alone, the second and third
// would pass as repeats of kind 4 and give no notice.
TEST_F(NoticesTest, OrdersOfAnotherSessionKeepTheirOwnMemory) {
    CThostFtdcOrderField mine = MakeOrder("9", '3', '3');
    CThostFtdcOrderField otherSession = mine;
    otherSession.SessionID = mine.SessionID + 1;
    CThostFtdcOrderField otherFront = mine;
    otherFront.FrontID = mine.FrontID + 1;
    SetFieldText(otherSession.OrderLocalID, "b");
    SetFieldText(otherFront.OrderLocalID, "c");
    m_manager.BuildOrderNotice(mine);
    m_manager.BuildOrderNotice(otherSession);
    m_manager.BuildOrderNotice(otherFront);
    EXPECT_THAT(Kinds(), ElementsAre(4, 4, 4));
}

TEST_F(NoticesTest, ForceCloseOrdersAreMarked) {
    CThostFtdcOrderField order = MakeOrder("10", '3', '3');
    // A reason other than the '0' of an ordinary order sets the mark, whatever the kind of the
    // notice.
    order.ForceCloseReason = '1';
    m_manager.BuildOrderNotice(order);
    const std::vector<tagTradeMsgInfo> notices = m_manager.Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].IsForceClose, 1);
}

// Unlike orders, trades are not compared with earlier ones: the same record given twice yields two
// notices, and a null record yields none. MsgFlag stays empty here, where an order notice has "1".
TEST_F(NoticesTest, EveryTradeGivesANotice) {
    const CThostFtdcTradeField trade =
        TradeRecord().Instrument("zz9999").Traded("20261216", "09:35:10").Side('1', '3').Price(3501.0).Volume(2);
    m_manager.BuildTradeNotice(&trade);
    m_manager.BuildTradeNotice(&trade);
    m_manager.BuildTradeNotice(nullptr);
    const std::vector<tagTradeMsgInfo> notices = m_manager.Notices();
    ASSERT_EQ(notices.size(), 2u);
    const tagTradeMsgInfo& notice = notices[0];
    EXPECT_EQ(notice.TradeMsgKind, 11);
    EXPECT_EQ(notice.IsForceClose, 0);
    EXPECT_EQ(notice.MsgFlag, L"");
    EXPECT_EQ(notice.MsgTitle, L"成交");
    EXPECT_EQ(notice.MsgContent, L"3501, 卖出平今, 2手, 委托号:SHFE123456");
    EXPECT_EQ(notice.MsgTime, L"09:35:10");
    EXPECT_EQ(notice.MsgInstrumentName, L"zz9999");
}

TEST_F(NoticesTest, NoticesReachTheTradingWindowAndTheTerminalInOrder) {
    // A message-only window is never shown but has a queue that receives posted messages, which is
    // all the test needs.
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    m_manager.SetTradeWindow(window);
    CThostFtdcOrderField order = MakeOrder("11", '3', '3');
    m_manager.BuildOrderNotice(order);
    order.OrderStatus = '5';
    m_manager.BuildOrderNotice(order);
    CThostFtdcTradeField trade = {};
    trade.Volume = 1;
    m_manager.BuildTradeNotice(&trade);

    int posted = 0;
    MSG msg;
    // Takes only this message number from the queue and removes it without waiting, so the loop
    // ends once the three are gone. Both parameters are 0: the message is a mere signal, and the
    // content has to be read from the notices.
    while (PeekMessageW(&msg, window, WM_TRADE_PUSH_CTP_MSG, WM_TRADE_PUSH_CTP_MSG, PM_REMOVE)) {
        EXPECT_EQ(msg.wParam, 0u);
        EXPECT_EQ(msg.lParam, 0);
        ++posted;
    }
    EXPECT_EQ(posted, 3);

    // The singleton outlives single tests and may already hold messages, so the new ones are
    // counted from the size it had before.
    const size_t before = CTradeCoperation::GetInstance()->GetRecentMsgs().size();
    m_manager.DrainNotices();
    EXPECT_THAT(m_manager.Notices(), IsEmpty());
    const std::vector<tagTradeMsgInfo> recent = CTradeCoperation::GetInstance()->GetRecentMsgs();
    ASSERT_EQ(recent.size(), before + 3);
    EXPECT_EQ(recent[before].TradeMsgKind, 4);
    EXPECT_EQ(recent[before + 1].TradeMsgKind, 7);
    EXPECT_EQ(recent[before + 2].TradeMsgKind, 11);
    // The first drain emptied the queue, so a second one must not deliver the same notices again.
    m_manager.DrainNotices();
    EXPECT_EQ(CTradeCoperation::GetInstance()->GetRecentMsgs().size(), before + 3);
    // Cleared before the window is destroyed, so the manager is not left holding a dead handle.
    m_manager.SetTradeWindow(nullptr);
    DestroyWindow(window);
}

} // namespace
