#include "DialogProbe.h"
#include "DuiControlTesting.h"
#include "FixedDpi.h"
#include "GuiTesting.h"
#include "TradeWindowTesting.h"
#include "WindowCapture.h"

#include "CTradeCoperation.h"
#include "CtpFieldText.h"
#include "DGridCtrl.h"
#include "DHangOrder.h"
#include "DTradeOrderEmpty.h"
#include "QueryMessages.h"
#include "ResLoadColor.h"
#include "TradeDataId.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OrderSpec {
    int front;
    int session;
    const char* ref;
    const char* time;
    const char* date = "20261216";
    char status = '3';
    char direction = '0';
    char offset = '0';
    const char* instrument = "cu2702";
};

std::string KeyOfSpec(const OrderSpec& spec) {
    return std::to_string(spec.front) + "/" + std::to_string(spec.session) + "/" + spec.ref;
}

CThostFtdcOrderField MakeWorkingOrder(const OrderSpec& spec) {
    CThostFtdcOrderField order = {};
    SetFieldText(order.BrokerID, "9999");
    SetFieldText(order.InvestorID, "000001");
    SetFieldText(order.UserID, "000001");
    SetFieldText(order.InstrumentID, spec.instrument);
    SetFieldText(order.ExchangeID, "SHFE");
    SetFieldText(order.OrderRef, spec.ref);
    SetFieldText(order.TraderID, "T1");
    SetFieldText(order.OrderLocalID, KeyOfSpec(spec));
    SetFieldText(order.InsertDate, spec.date);
    SetFieldText(order.InsertTime, spec.time);
    order.FrontID = spec.front;
    order.SessionID = spec.session;
    order.OrderStatus = spec.status;
    order.OrderSubmitStatus = '3';
    order.Direction = spec.direction;
    order.CombOffsetFlag[0] = spec.offset;
    order.LimitPrice = 86000;
    order.VolumeTotalOriginal = 3;
    order.VolumeTotal = 3;
    return order;
}

std::string KeyText(const CThostFtdcOrderField& order) {
    return std::to_string(order.FrontID) + "/" + std::to_string(order.SessionID) + "/" + FieldText(order.OrderRef);
}

class HangOrderTest : public TradeWindowTest {
protected:
    DHangOrder* List() { return static_cast<DHangOrder*>(Control(L"hang_order")); }
    DGridCtrl* Grid() { return List()->GetGrid(); }

    // The day's orders as an order query answers them, then the list's refresh.
    void StoreOrders(const std::vector<OrderSpec>& specs) {
        if (specs.empty()) {
            m_probe->StoreOrders(nullptr, true);
        }
        for (size_t i = 0; i < specs.size(); ++i) {
            const CThostFtdcOrderField order = MakeWorkingOrder(specs[i]);
            m_probe->StoreOrders(&order, i + 1 == specs.size());
        }
        List()->Refresh();
    }
    // One order return, then the list's refresh.
    void Return(const OrderSpec& spec) {
        m_probe->UpdateOrderFromReturn(MakeWorkingOrder(spec));
        List()->Refresh();
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> keys;
        for (const CThostFtdcOrderField& order : List()->Orders()) {
            keys.push_back(KeyText(order));
        }
        return keys;
    }
    std::vector<std::string> Cancelled() {
        std::vector<std::string> keys;
        for (const RecordingTraderApi::Call& call : m_api.Calls("ReqOrderAction")) {
            const auto action = RecordingTraderApi::RecordOf<CThostFtdcInputOrderActionField>(call);
            keys.push_back(std::to_string(action.FrontID) + "/" + std::to_string(action.SessionID) + "/" +
                           FieldText(action.OrderRef));
        }
        return keys;
    }
    void Post(UINT message) {
        PostMessageW(m_window->GetHWND(), message, reinterpret_cast<WPARAM>(List()), 0);
        GuiTesting::Flush();
    }
    void Expand() {
        Click(L"query_container_expand");
        InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
        GuiTesting::Flush();
    }
};

TEST_F(HangOrderTest, OrdersOfTwoSessionsWithTheSameReferenceAreTwoRowsNewestFirst) {
    StoreOrders({{1, 10, "1", "09:00:01"},
                 {2, 20, "1", "09:00:02"},
                 {1, 10, "2", "14:00:00", "20261215"},
                 {1, 10, "3", "09:00:03", "20261216", '0'}});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2/20/1", "1/10/1", "1/10/2"}));
    EXPECT_EQ(Grid()->GetRowCount(), 4);
    EXPECT_TRUE(Grid()->IsVisible());
    EXPECT_FALSE(List()->GetPlaceholder()->IsVisible());
    const CThostFtdcOrderField& first = List()->Orders()[0];
    EXPECT_EQ(std::wstring(List()->FormatCellText(first, 2)), L"买入开仓");
    EXPECT_EQ(std::wstring(List()->FormatCellText(first, 5)), L"3");
    EXPECT_EQ(std::wstring(List()->FormatCellText(first, 6)), L"09:00:02");
    EXPECT_EQ(std::wstring(List()->FormatCellText(first, 7)), L"20261216 09:00:02");
}

TEST_F(HangOrderTest, WithNothingWorkingThePlaceholderShowsAndTheGridKeepsItsHeader) {
    StoreOrders({{1, 10, "1", "09:00:01"}});
    StoreOrders({{1, 10, "1", "09:00:01", "20261216", '5'}});
    EXPECT_TRUE(List()->Orders().empty());
    EXPECT_EQ(Grid()->GetRowCount(), 1);
    EXPECT_FALSE(Grid()->IsVisible());
    EXPECT_TRUE(List()->GetPlaceholder()->IsVisible());
    EXPECT_EQ(std::wstring(List()->GetPlaceholder()->GetText()), L"您当前暂无挂单");
}

TEST_F(HangOrderTest, TheSelectionFollowsItsOrderAndIsClearedWhenTheOrderLeaves) {
    StoreOrders({{1, 10, "1", "09:00:01"}, {2, 20, "1", "09:00:02"}});
    Grid()->SetFocusRow(2); // 1/10/1
    Return({2, 20, "7", "09:00:05"});
    EXPECT_EQ(Grid()->GetFocusRow(), 3);
    EXPECT_EQ(KeyText(List()->Orders()[2]), "1/10/1");
    Return({1, 10, "1", "09:00:01", "20261216", '0'});
    EXPECT_EQ(Grid()->GetFocusRow(), -1) << "the row of another order must not become the selection";
}

TEST_F(HangOrderTest, ACancelCancelsTheOrderTheQuestionNamedWhileTheListMoves) {
    StoreOrders({{1, 10, "1", "09:00:01", "20261216", '3', '0', '0', "m2705"}, {2, 20, "1", "09:00:02"}});
    Grid()->SetFocusRow(2); // 1/10/1 of m2705
    Answers answers;
    answers.whileAsking = [this] {
        Return({3, 30, "1", "09:00:09"});
        Return({2, 20, "1", "09:00:02", "20261216", '1'});
    };
    RunAnswering([this] { Post(WM_CANCEL_SELECTED_ORDER); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"是否确认撤销合约为[m2705]的报单?\r\n"));
    EXPECT_EQ(Cancelled(), std::vector<std::string>{"1/10/1"});
}

TEST_F(HangOrderTest, ADeclinedCancelSendsNothingAndNoSelectionAsksToChoose) {
    StoreOrders({{1, 10, "1", "09:00:01"}});
    Answers declined;
    declined.answerOk = false;
    Grid()->SetFocusRow(1);
    RunAnswering([this] { Post(WM_CANCEL_SELECTED_ORDER); }, declined);
    EXPECT_TRUE(Cancelled().empty());
    Grid()->SetFocusRow(-1);
    Answers answers;
    RunAnswering([this] { Post(WM_CANCEL_SELECTED_ORDER); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"请先选择合约再继续操作"));
    EXPECT_TRUE(Cancelled().empty());
}

TEST_F(HangOrderTest, CancelAllAsksOnceWithTheNumberAndCancelsTheOrdersItAskedAbout) {
    StoreOrders({{1, 10, "1", "09:00:01"}, {2, 20, "1", "09:00:02"}, {2, 20, "2", "09:00:03"}});
    Answers answers;
    // While the question is open one of the three is traded and a new order arrives.
    answers.whileAsking = [this] {
        Return({2, 20, "2", "09:00:03", "20261216", '0'});
        Return({3, 30, "1", "09:00:09"});
    };
    RunAnswering([this] { Click(L"query_container_cancel_all"); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"您确定要撤销该3笔委托吗?"));
    EXPECT_EQ(Cancelled(), (std::vector<std::string>{"1/10/1", "2/20/1"}));

    Answers again;
    RunAnswering([this] { List()->CancelOrders(true); }, again);
    EXPECT_TRUE(DialogProbe::Shows(again.messages, L"您确定要撤销该1笔委托吗?")) << "only the order that came later";
}

TEST_F(HangOrderTest, ADeclinedCancelAllSendsNothingAndAMarkedListHasNothingLeft) {
    StoreOrders({{1, 10, "1", "09:00:01"}, {2, 20, "1", "09:00:02"}});
    Answers declined;
    declined.answerOk = false;
    RunAnswering([this] { List()->CancelOrders(true); }, declined);
    EXPECT_TRUE(Cancelled().empty());
    Answers confirmed;
    RunAnswering([this] { List()->CancelOrders(true); }, confirmed);
    EXPECT_EQ(Cancelled().size(), 2u);
    Answers nothing;
    RunAnswering([this] { List()->CancelOrders(true); }, nothing);
    EXPECT_TRUE(DialogProbe::Shows(nothing.messages, L"当前无可撤委托"));
    EXPECT_EQ(Cancelled().size(), 2u);
}

TEST_F(HangOrderTest, TheOpenCloseColourFollowsDirectionOffsetAndStatus) {
    const struct {
        char direction, status, submit, offset;
        int expected;
    } cases[] = {{'0', '3', '3', '0', 0}, {'1', '3', '3', '0', 1}, {'0', '3', '3', '1', 3}, {'1', '1', '3', '4', 3},
                 {'0', '5', '3', '0', 2}, {'0', '5', '4', '0', 0}, {'x', '3', '3', '0', 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(DHangOrder::OrderColorClass(c.direction, c.status, c.submit, c.offset), c.expected)
            << c.direction << c.status << c.submit << c.offset;
    }
}

TEST_F(HangOrderTest, NoCallbackOfADestroyedListIsLeftWithTheTradeLibrary) {
    StoreOrders({{1, 10, "1", "09:00:01"}});
    // The window made again: the first one's list is gone.
    CreateWindowInHost(1180, 305);
    for (const int id : {FT_RSP_QUERY_ORDERS, FT_PUSH_ORDER, FT_PUSH_TRADE}) {
        RspInfo info;
        info.nDataId = id;
        CTradeCoperation::GetInstance()->Dispatch(info);
    }
    EXPECT_TRUE(List()->Orders().size() == 1u) << "the new list refreshes itself";
}

class HangOrderLooks : public HangOrderTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(HangOrderLooks, RowsAndPlaceholderInBothSkins) {
    const auto [skin, percent] = GetParam();
    const ScopedDpi scaled(percent, 100, DPI_MODE_SYSTEM);
    const ScopedSkinColour colour(skin);
    CreateWindowInHost(1180 * percent / 100, 305 * percent / 100);
    ResLoadColor::SetControlColor(skin, &Manager());
    Expand();
    const std::wstring name = L"HangOrder_skin" + std::to_wstring(skin) + L"_" + std::to_wstring(percent);
    StoreOrders({});
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), (name + L"_empty").c_str()).empty());
    StoreOrders({{1, 10, "1", "09:00:01", "20261216", '3', '0', '0'},
                 {2, 20, "1", "09:00:02", "20261216", '3', '1', '0', "m2705"},
                 {2, 20, "2", "09:00:03", "20261216", '1', '0', '3'}});
    Grid()->SetFocusRow(2);
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), name.c_str()).empty());
    ResLoadColor::SetControlColor(1, &Manager());
}

INSTANTIATE_TEST_SUITE_P(SkinsAndScales, HangOrderLooks,
                         testing::Combine(testing::Values(1, 2), testing::Values(100, 150)));

} // namespace
