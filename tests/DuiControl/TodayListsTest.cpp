/*
 * Tests the lists of the day's orders and trades in the trading window: cell texts, sorting,
 * selection, cancelling, colours, query timing and the way to the history tab. Shapes with
 * defaults become CTP records, the fixture stores them through the probe and calls OnDataChanged,
 * and the tests then read the grid or the session's own order list, whose rows match the grid's
 * below the header. A test shows the list's tab before it relies on the order, since a list out of
 * sight leaves its rows unsorted until then. Cancels are read back from the requests the recording
 * API received.
 */
#include "ErrorRecord.h"
#include "TradeRecord.h"
#include "OrderRecord.h"
#include "DialogProbe.h"
#include "DuiControlTesting.h"
#include "FixedDpi.h"
#include "GuiTesting.h"
#include "ModalScript.h"
#include "TradeWindowTesting.h"
#include "WindowCapture.h"

#include "BackHandInterface.h"
#include "COptionTabUI.h"
#include "CTabLayoutUI.h"
#include "CTradeCoperation.h"
#include "CtpFieldText.h"
#include "DGridCtrl.h"
#include "DQuery.h"
#include "DTradeOrderEmpty.h"
#include "GlobalConfig.h"
#include "QueryMessages.h"
#include "ResLoadColor.h"
#include "TerminalPath.h"
#include "TradeDataId.h"
#include "TradeModule.h"
#include "tagGridEvent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// The fields of an order that a test varies, with defaults for a queued buy-open order of three
// lots, none of them traded. The braced lists below fill it by position, so the order of the
// members matters and a new member belongs at the end.
struct OrderShape {
    int front;
    int session;
    const char* ref;
    const char* time;
    const char* date = "20261216";
    char status = '3';
    char direction = '0';
    char offset = '0';
    const char* instrument = "cu2702";
    double price = 86000;
    int original = 3;
    // What is left of the order, not what was ordered: MakeOrder takes original minus total as the
    // traded volume, so 5 and 4 mean one lot traded.
    int total = 3;
    // '3' is an accepted submission and '4' a rejected insert; the colour test needs the
    // difference.
    char submit = '3';
    const char* exchange = "SHFE";
};

CThostFtdcOrderField MakeOrder(const OrderShape& shape) {
    // The key also serves as the local ID, so two orders with the same reference in different
    // sessions, such as 1/10/1 and 2/20/1, get different exchange keys as well.
    const std::string key = std::to_string(shape.front) + "/" + std::to_string(shape.session) + "/" + shape.ref;
    // The exchange tells orders apart by trader and local ID.
    return OrderRecord()
        .Instrument(shape.instrument, shape.exchange)
        .Key(shape.front, shape.session, shape.ref)
        .ExchangeKey("T1", key)
        .Inserted(shape.date, shape.time)
        .StatusText(Gbk(L"已提交"))
        .Status(shape.status, shape.submit)
        .Side(shape.direction, shape.offset)
        .Price(shape.price)
        .Volume(shape.original, shape.original - shape.total);
}

// Filled by position like OrderShape. It has no exchange member: MakeTrade leaves the exchange to
// TradeRecord, which is why the m2705 trade below is expected with 上期所.
struct TradeShape {
    const char* id;
    const char* time;
    const char* date = "20261216";
    char direction = '0';
    char offset = '0';
    const char* instrument = "cu2702";
    double price = 86010;
    int volume = 2;
};

CThostFtdcTradeField MakeTrade(const TradeShape& shape) {
    return TradeRecord()
        .Instrument(shape.instrument)
        .Id(shape.id)
        .Traded(shape.date, shape.time)
        .Side(shape.direction, shape.offset)
        .Price(shape.price)
        .Volume(shape.volume);
}

// The same front/session/reference text that MakeOrder builds, but read from a stored record, so
// that expectations can be plain strings such as "1/10/3".
std::string KeyText(const CThostFtdcOrderField& order) {
    return std::to_string(order.FrontID) + "/" + std::to_string(order.SessionID) + "/" + FieldText(order.OrderRef);
}

// Drives the two lists in the trading window of the base fixture. The store helpers put the
// records into the session first and tell the list afterwards; the other way round the list would
// refresh from the previous rows.
class TodayListsTest : public TradeWindowTest {
protected:
    void SetUp() override {
        // Called on the class and not on a list, so it needs no window and can run before the base
        // set-up. State left by a previous test would otherwise carry over into this one.
        DQuery::ClearLoadedFlags();
        TradeWindowTest::SetUp();
    }
    // The cast is unchecked and holds as long as the layout has a DQuery under this name. The
    // control is looked up on each call, so a test that creates the window anew gets the new list
    // and not a pointer to a destroyed one.
    DQuery* Orders() { return static_cast<DQuery*>(Control(L"DQueryDRWT")); }
    DQuery* Trades() { return static_cast<DQuery*>(Control(L"DQueryDRCJ")); }

    void ClickTab(const wchar_t* name) {
        // A null fails in the assertion below. As a gtest ASSERT it leaves this helper and not the
        // calling test, which then runs on with the old tab.
        auto* tab = static_cast<COptionTabUI*>(Control(name)->GetInterface(L"OptionTab"));
        ASSERT_NE(tab, nullptr);
        tab->Activate();
        GuiTesting::Flush();
    }
    // The day's orders as an order query answers them, then the lists' refresh.
    void StoreOrders(const std::vector<OrderShape>& shapes) {
        // An empty answer is one call without a record and with the last flag set. Without it the
        // loop below would do nothing and the previous orders would stay stored.
        if (shapes.empty()) {
            m_probe->StoreOrders(nullptr, true);
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
            const CThostFtdcOrderField order = MakeOrder(shapes[i]);
            // The last flag is set with the final record alone: for three shapes it is false,
            // false, true.
            m_probe->StoreOrders(&order, i + 1 == shapes.size());
        }
        Orders()->OnDataChanged();
    }
    // The push of a single order, in contrast to a whole answer: it updates the order with the
    // same key or adds a new one, and the other orders stay.
    void Return(const OrderShape& shape) {
        m_probe->UpdateOrderFromReturn(MakeOrder(shape));
        Orders()->OnDataChanged();
    }
    void StoreTrades(const std::vector<TradeShape>& shapes) {
        if (shapes.empty()) {
            // As with the orders, an empty answer has to be spelled out to replace the trades
            // stored before.
            m_probe->StoreTrades(nullptr, true);
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
            const CThostFtdcTradeField trade = MakeTrade(shapes[i]);
            m_probe->StoreTrades(&trade, i + 1 == shapes.size());
        }
        Trades()->OnDataChanged();
    }
    // The rows as the grid shows them: the texts of a column, top down.
    std::vector<std::wstring> Column(DQuery* list, int column) {
        std::vector<std::wstring> texts;
        DGridCtrl* grid = list->GetGrid();
        // Row 0 is the header, so the data starts at row 1 and a grid with three orders counts
        // four rows.
        for (int row = 1; row < grid->GetRowCount(); ++row) {
            tagGridCell cell;
            grid->GetCell(row, column, cell);
            // Copied at once, because the cell that holds the text ends with this pass of the
            // loop.
            texts.emplace_back(cell.text.GetData());
        }
        return texts;
    }
    // Reads the session's list and not the grid. The list sorts the session's rows themselves, so
    // once the shown list has refreshed, this is also the order on the screen.
    std::vector<std::string> OrderKeys() {
        std::vector<std::string> keys;
        const auto orders = m_probe->AllOrders();
        for (const CThostFtdcOrderField& order : *orders) {
            keys.push_back(KeyText(order));
        }
        return keys;
    }
    std::string SelectedKey() {
        const int row = Orders()->GetGrid()->GetFocusRow();
        const auto orders = m_probe->AllOrders();
        // Grid row 1 is element 0. No selection (-1), the header row and a row past the end give
        // an empty key. The test for at least 1 comes before the cast, since -1 as a size_t would
        // be a huge number.
        return row >= 1 && static_cast<size_t>(row) <= orders->size() ? KeyText((*orders)[row - 1]) : "";
    }
    // The orders named by the recorded ReqOrderAction calls, in the order of the calls. An empty
    // result therefore means that no cancel was sent, whatever the lists show.
    std::vector<std::string> Cancelled() {
        std::vector<std::string> keys;
        for (const RecordingTraderApi::Call& call : m_api.Calls("ReqOrderAction")) {
            const auto action = RecordingTraderApi::RecordOf<CThostFtdcInputOrderActionField>(call);
            keys.push_back(std::to_string(action.FrontID) + "/" + std::to_string(action.SessionID) + "/" +
                           FieldText(action.OrderRef));
        }
        return keys;
    }
    void PostCancel() {
        // The message carries the list as a bare pointer, so the list must still exist when it is
        // handled. The flush that follows runs the queue before the helper returns, including a
        // question box the cancel may open.
        PostMessageW(m_window->GetHWND(), WM_CANCEL_SELECTED_ORDER, reinterpret_cast<WPARAM>(Orders()), 0);
        GuiTesting::Flush();
    }
    // A click on a header cell, as the grid sorts on it.
    void ClickHeader(DQuery* list, int column) {
        // Laid out first: a press where the grid is not yet would start a drag of the window.
        InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
        UpdateWindow(m_window->GetHWND());
        GuiTesting::Flush();
        DGridCtrl* grid = list->GetGrid();
        RECT rc{};
        // Row 0 is the header. Its rectangle is worth clicking only after the layout, which the
        // two checks below make sure of.
        ASSERT_TRUE(grid->GetCellRect(0, column, rc));
        const RECT& pos = grid->GetPos();
        // In whole pixels this means that the header cell does not start above the grid. A grid
        // still at 0 would pass here and is caught by the next check.
        ASSERT_GT(rc.top, pos.top - 1) << "the grid is laid out";
        ASSERT_GT(pos.top, 0);
        // The middle of the cell as client coordinates: a cell from 100 to 180 is clicked at x
        // 140.
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        // The mouse comes first: a press goes where the last move left the window's edge bands.
        SendMessageW(m_window->GetHWND(), WM_MOUSEMOVE, 0, at);
        SendMessageW(m_window->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(m_window->GetHWND(), WM_LBUTTONUP, 0, at);
        GuiTesting::Flush();
    }
};

// FormatOrderCell takes the record directly, so no list has to be shown. Columns 6 to 9 are
// ordered, left to cancel, traded and cancelled: an original of 2 with a total of 0 gives 2, 0, 2,
// 0, and a cancelled order with 5 and 4 gives 5, 0, 1, 4.
TEST_F(TodayListsTest, OrderCellsFromATableOfRecords) {
    // The texts depend on the contract as well as on the record: cu2702 is named 沪铜2702 and its
    // price has no decimals, while the unknown zz9999 shows 5.00. With an empty exchange in the
    // record m2705 still reads 大商所.
    const struct {
        OrderShape shape;
        std::vector<std::wstring> cells; // columns 0 .. 13
    } cases[] = {
        {{1, 10, "1", "09:00:01"},
         {L"09:00:01", L"沪铜2702", L"cu2702", L"未成交", L"买入开仓", L"86000", L"3", L"3", L"0", L"0", L"投机",
          L"上期所", L"已提交", L"20261216 09:00:01"}},
        {{1, 10, "2", "09:10:00", "20261216", '0', '1', '3', "cu2702", 86500, 2, 0},
         {L"09:10:00", L"沪铜2702", L"cu2702", L"全成", L"卖出平今", L"86500", L"2", L"0", L"2", L"0", L"投机",
          L"上期所", L"已提交", L"20261216 09:10:00"}},
        // Cancelled after one of five traded: four cancelled, nothing left to cancel.
        {{1, 10, "3", "10:00:00", "20261216", '5', '0', '0', "m2705", 3010, 5, 4, '3', ""},
         {L"10:00:00", L"豆粕2705", L"m2705", L"撤单", L"买入开仓", L"3010", L"5", L"0", L"1", L"4", L"投机", L"大商所",
          L"已提交", L"20261216 10:00:00"}},
        // A contract the dictionary does not hold shows its code as the name.
        {{1, 10, "4", "11:00:00", "20261216", '1', '1', '0', "zz9999", 5, 4, 3},
         {L"11:00:00", L"zz9999", L"zz9999", L"部分成交", L"卖出开仓", L"5.00", L"4", L"3", L"1", L"0", L"投机",
          L"上期所", L"已提交", L"20261216 11:00:00"}},
    };
    for (const auto& c : cases) {
        const CThostFtdcOrderField order = MakeOrder(c.shape);
        for (int column = 0; column < 14; ++column) {
            SCOPED_TRACE(::testing::Message() << "column " << column);
            EXPECT_EQ(std::wstring(DQuery::FormatOrderCell(order, column)), c.cells[static_cast<size_t>(column)])
                << c.shape.ref << " column " << column;
        }
        // The first column past the end gives an empty text.
        EXPECT_TRUE(DQuery::FormatOrderCell(order, 14).IsEmpty());
    }
}

// Offset '4' reads 平昨, the close of an earlier day's position, where '3' in the orders table reads
// 平今. The last case differs from the orders too: there zz9999 keeps its row and shows its code,
// here even the time is blank.
TEST_F(TodayListsTest, TradeCellsFromATableOfRecords) {
    const struct {
        TradeShape shape;
        std::vector<std::wstring> cells; // columns 0 .. 8
    } cases[] = {
        {{"T1", "09:00:01"},
         {L"09:00:01", L"沪铜2702", L"cu2702", L"买入开仓", L"86010", L"2", L"投机", L"上期所", L"20261216 09:00:01"}},
        {{"T2", "14:59:59", "20261215", '1', '4', "m2705", 3001, 7},
         {L"14:59:59", L"豆粕2705", L"m2705", L"卖出平昨", L"3001", L"7", L"投机", L"上期所", L"20261215 14:59:59"}},
        // No instrument record: an empty row.
        {{"T3", "10:00:00", "20261216", '0', '0', "zz9999"}, {L"", L"", L"", L"", L"", L"", L"", L"", L""}},
    };
    for (const auto& c : cases) {
        const CThostFtdcTradeField trade = MakeTrade(c.shape);
        for (int column = 0; column < 9; ++column) {
            SCOPED_TRACE(::testing::Message() << "column " << column);
            EXPECT_EQ(std::wstring(DQuery::FormatTradeCell(trade, column)), c.cells[static_cast<size_t>(column)])
                << c.shape.id << " column " << column;
        }
    }
}

TEST_F(TodayListsTest, RowsNewestFirstAndThePlaceholderWithoutAny) {
    ClickTab(L"drwt_btn");
    StoreOrders({});
    // Placeholder and grid take turns: one is hidden while the other shows, and the first rows
    // below turn them round.
    EXPECT_TRUE(Orders()->GetPlaceholder()->IsVisible());
    EXPECT_FALSE(Orders()->GetGrid()->IsVisible());
    EXPECT_EQ(std::wstring(Orders()->GetPlaceholder()->GetText()), L"您暂无当日委托");
    // The trades tab is not shown yet, so the text is checked here and not the visibility.
    EXPECT_EQ(std::wstring(Trades()->GetPlaceholder()->GetText()), L"您暂无当日成交");
    // Two days: the older day's afternoon order stays below this morning's.
    StoreOrders({{1, 10, "1", "09:00:01"}, {1, 10, "2", "14:00:00", "20261215"}, {1, 10, "3", "09:30:00"}});
    EXPECT_FALSE(Orders()->GetPlaceholder()->IsVisible());
    EXPECT_TRUE(Orders()->GetGrid()->IsVisible());
    EXPECT_EQ(Orders()->GetGrid()->GetRowCount(), 4);
    EXPECT_EQ(OrderKeys(), (std::vector<std::string>{"1/10/3", "1/10/1", "1/10/2"}));
    EXPECT_EQ(Column(Orders(), 0), (std::vector<std::wstring>{L"09:30:00", L"09:00:01", L"14:00:00"}));

    ClickTab(L"drcj_btn");
    StoreTrades({{"T1", "09:00:01"}, {"T2", "09:05:00"}});
    EXPECT_EQ(Column(Trades(), 0), (std::vector<std::wstring>{L"09:05:00", L"09:00:01"}));
    EXPECT_EQ(Column(Trades(), 5), (std::vector<std::wstring>{L"2", L"2"}));
}

TEST_F(TodayListsTest, TheRefreshSortsTheTradesAgainOnlyAfterANewAnswer) {
    ClickTab(L"drcj_btn");
    StoreTrades({{"T1", "09:00:01"}, {"T2", "09:05:00"}});
    ASSERT_EQ(Column(Trades(), 0), (std::vector<std::wstring>{L"09:05:00", L"09:00:01"}));
    // Left as they are, the stored rows show that the one-second refresh did not sort them again.
    {
        const auto trades = m_probe->ArrangeTodayTrades();
        std::vector<std::uint32_t> reversed;
        // Compares before it decrements: for two trades the body sees row 1 and then row 0, and
        // without trades it is skipped. The unsigned row wraps only as the loop ends.
        for (size_t row = trades->size(); row-- > 0;) {
            reversed.push_back(trades->SlotOfRow(row));
        }
        ASSERT_TRUE(trades->SetRows(nullptr, reversed));
    }
    // Just a refresh, with no new answer stored. A list that sorted here would put 09:05:00 back
    // on top.
    Trades()->OnDataChanged();
    EXPECT_EQ(Column(Trades(), 0), (std::vector<std::wstring>{L"09:00:01", L"09:05:00"}));
    // A new answer of as many trades is sorted at the next refresh.
    StoreTrades({{"T3", "10:00:00"}, {"T4", "10:30:00"}});
    // T3 and T4 arrive oldest first, so 10:30:00 on top shows a sort and not just a reload.
    // Telling a new answer by its row count would fail here, with two trades before and two after.
    EXPECT_EQ(Column(Trades(), 0), (std::vector<std::wstring>{L"10:30:00", L"10:00:00"}));
}

TEST_F(TodayListsTest, NumericColumnsSortAsNumbersKeepingTheSign) {
    ClickTab(L"drwt_btn");
    // The numbers are chosen so that sorting them as texts gives another result: as texts 120
    // comes before 15 and 15 before 3, and 1200 also comes before 3.
    StoreOrders({{1, 10, "1", "09:00:01", "20261216", '3', '0', '0', "cu2702", 15, 15, 15},
                 {1, 10, "2", "09:00:02", "20261216", '3', '0', '0', "cu2702", -5, 3, 3},
                 {1, 10, "3", "09:00:03", "20261216", '3', '0', '0', "cu2702", 3, 120, 120},
                 {1, 10, "4", "09:00:04", "20261216", '0', '0', '0', "cu2702", 1200, 9, 0}});
    ClickHeader(Orders(), 5); // 委托价, ascending first
    EXPECT_EQ(Column(Orders(), 5), (std::vector<std::wstring>{L"-5", L"3", L"15", L"1200"}));
    // A second click on the same header turns the direction round.
    ClickHeader(Orders(), 5);
    EXPECT_EQ(Column(Orders(), 5), (std::vector<std::wstring>{L"1200", L"15", L"3", L"-5"}));
    // 可撤, as the grid's header click asks for it.
    Orders()->GetGrid()->SetSortColumn(7);
    Orders()->GetGrid()->SetSortAscending(TRUE);
    DListBase::OnGridSort(Orders());
    EXPECT_EQ(Column(Orders(), 7), (std::vector<std::wstring>{L"0", L"3", L"15", L"120"}));
    // The order stays when the session's list is refreshed.
    Return({1, 10, "5", "09:00:05", "20261216", '3', '0', '0', "cu2702", 7, 30, 30});
    // The pushed order has 30 left and goes between 15 and 120: the chosen column still decides,
    // not the time, which would put it on top.
    EXPECT_EQ(Column(Orders(), 7), (std::vector<std::wstring>{L"0", L"3", L"15", L"30", L"120"}));
    // Column -1 drops the user's choice. The rows go back to newest first and the grid's sort
    // column to 0, the time.
    Orders()->Sort(-1, true);
    EXPECT_EQ(Column(Orders(), 0).front(), L"09:00:05") << "a reset sorts newest first";
    EXPECT_EQ(Orders()->GetGrid()->GetSortColumn(), 0);
}

// Sorted by what is left to cancel, most first: a return whose text stays keeps its row; a fill joins the orders with
// nothing left where the answer has it among them, so that the next answer of the same orders moves no row.
TEST_F(TodayListsTest, AReturnMovesOnlyItsRowAndTheNextAnswerNone) {
    ClickTab(L"drwt_btn");
    const OrderShape a{1, 10, "1", "09:00:01", "20261216", '0', '0', '0', "cu2702", 86000, 3, 0};
    // Cancelled with three lots still in total, yet nothing is left to cancel: it counts as 0, the
    // same as the filled order a.
    const OrderShape b{1, 10, "2", "09:00:02", "20261216", '5', '0', '0', "cu2702", 86000, 3, 3};
    OrderShape c{1, 10, "3", "09:00:03", "20261216", '3', '0', '0', "cu2702", 86000, 3, 3};
    OrderShape d{1, 10, "4", "09:00:04", "20261216", '3', '0', '0', "cu2702", 86000, 3, 2};
    StoreOrders({a, b, c, d});
    Orders()->GetGrid()->SetSortColumn(7);
    Orders()->GetGrid()->SetSortAscending(FALSE);
    DListBase::OnGridSort(Orders());
    // Left to cancel are 3 for c, 2 for d and 0 for a and b. The tie between a and b is settled by
    // their order in the answer.
    ASSERT_EQ(OrderKeys(), (std::vector<std::string>{"1/10/3", "1/10/4", "1/10/1", "1/10/2"}));
    // From queued to partly traded with the total still at 2: the sorted column keeps its text, so
    // the row stays, while the status text in column 3 changes.
    d.status = '1';
    Return(d);
    EXPECT_EQ(OrderKeys(), (std::vector<std::string>{"1/10/3", "1/10/4", "1/10/1", "1/10/2"}));
    EXPECT_EQ(Column(Orders(), 3)[1], L"部分成交");
    c.status = '0';
    // c drops from 3 to 0 and joins a and b. In the answer a, b, c, d it comes after both, so it
    // goes last; placed before them, it would jump when the same orders are answered again below.
    c.total = 0;
    Return(c);
    EXPECT_EQ(OrderKeys(), (std::vector<std::string>{"1/10/4", "1/10/1", "1/10/2", "1/10/3"}));
    StoreOrders({a, b, c, d});
    EXPECT_EQ(OrderKeys(), (std::vector<std::string>{"1/10/4", "1/10/1", "1/10/2", "1/10/3"}));
    EXPECT_EQ(Column(Orders(), 7), (std::vector<std::wstring>{L"2", L"0", L"0", L"0"}));
}

// Out of sight, the list leaves its rows to the showing of its tab, which puts them in order, returns included.
TEST_F(TodayListsTest, AListOutOfSightIsInOrderWhenItsTabIsShown) {
    ClickTab(L"position_btn");
    StoreOrders({{1, 10, "1", "09:00:01"}, {1, 10, "2", "09:30:00"}, {1, 10, "3", "09:10:00"}});
    Return({1, 10, "4", "09:40:00"});
    // No refresh is called after this click, so the order checked below is the work of showing the
    // tab. The orders were stored as 1, 2, 3 and then 4, which is not the expected order.
    ClickTab(L"drwt_btn");
    EXPECT_EQ(OrderKeys(), (std::vector<std::string>{"1/10/4", "1/10/2", "1/10/3", "1/10/1"}));
    EXPECT_EQ(Column(Orders(), 0), (std::vector<std::wstring>{L"09:40:00", L"09:30:00", L"09:10:00", L"09:00:01"}));
}

TEST_F(TodayListsTest, TheSelectionFollowsItsOrderAcrossSortsAndNewLists) {
    ClickTab(L"drwt_btn");
    StoreOrders({{1, 10, "1", "09:00:01"}, {2, 20, "1", "09:00:02"}});
    // Newest first puts 2/20/1 in row 1. Both orders have the reference 1, so following the
    // reference without front and session could pick the wrong one.
    Orders()->GetGrid()->SetFocusRow(2); // 1/10/1
    ASSERT_EQ(SelectedKey(), "1/10/1");
    // A newer order goes on top: the selection moves down with its order.
    Return({3, 30, "1", "09:00:03"});
    EXPECT_EQ(Orders()->GetGrid()->GetFocusRow(), 3);
    EXPECT_EQ(SelectedKey(), "1/10/1");
    // A new order query replaces the session's list in the front's own order before the list sorts it.
    StoreOrders(
        {{1, 10, "1", "09:00:01"}, {2, 20, "1", "09:00:02"}, {3, 30, "1", "09:00:03"}, {3, 30, "2", "09:00:04"}});
    // With four orders, newest first, 1/10/1 is now in row 4 instead of row 3, and the focus has
    // moved with it.
    EXPECT_EQ(SelectedKey(), "1/10/1");
    // Column 2 is the contract code, the same in all four rows, so the sort has nothing but ties.
    // Wherever the order ends up, the selection has to name it.
    ClickHeader(Orders(), 2);
    EXPECT_EQ(SelectedKey(), "1/10/1");
    // The user's own choice is what follows next.
    Orders()->GetGrid()->SetFocusRow(1);
    // Which order is in row 1 after that sort is left open; what counts is that the same key is
    // selected once a new order has arrived.
    const std::string chosen = SelectedKey();
    Return({4, 40, "1", "09:00:09"});
    EXPECT_EQ(SelectedKey(), chosen);
    // Gone from the session's list: nothing is selected rather than another order.
    StoreOrders({{9, 90, "1", "09:00:01"}});
    EXPECT_EQ(Orders()->GetGrid()->GetFocusRow(), -1);
}

TEST_F(TodayListsTest, ACancelCancelsTheOrderTheQuestionNamedWhileTheListMoves) {
    ClickTab(L"drwt_btn");
    // Two different contracts, so that the text of the question tells which order it names.
    StoreOrders({{1, 10, "1", "09:00:01", "20261216", '3', '0', '0', "m2705"}, {2, 20, "1", "09:00:02"}});
    Orders()->GetGrid()->SetFocusRow(2); // 1/10/1 of m2705
    Answers answers;
    // While the question is open, a newer order goes on top and moves 1/10/1 from row 2 to row 3,
    // and 2/20/1 changes its status. A cancel that looked up row 2 again after the answer would
    // hit 2/20/1.
    answers.whileAsking = [this] {
        Return({3, 30, "1", "09:00:09"});
        Return({2, 20, "1", "09:00:02", "20261216", '1'});
    };
    RunAnswering([this] { PostCancel(); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"是否确认撤销合约为[m2705]的报单?\r\n"));
    EXPECT_EQ(Cancelled(), std::vector<std::string>{"1/10/1"});
}

// Three ways to ask for a cancel with nothing to cancel: a double click on a finished order,
// cancel-all with finished orders only, and the cancel button without a selection. Each has its
// own text for the user, and none may send a request, which the last check covers for all three.
TEST_F(TodayListsTest, FinishedOrdersAreNotCancelled) {
    ClickTab(L"drwt_btn");
    StoreOrders({{1, 10, "1", "09:00:01", "20261216", '0'}, {1, 10, "2", "09:00:02", "20261216", '5'}});
    // Newest first, so row 1 is the cancelled order 1/10/2.
    Orders()->GetGrid()->SetFocusRow(1);
    Answers answers;
    RunAnswering([this] { Manager().SendNotify(Orders()->GetGrid(), DUI_MSGTYPE_GRIDITEMDBCLICK, 1); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"该委托不可撤单，请重新选择\r\n"));
    Answers all;
    RunAnswering([this] { Click(L"query_container_cancel_drwt_all"); }, all);
    EXPECT_TRUE(DialogProbe::Shows(all.messages, L"当前无可撤委托"));
    Orders()->GetGrid()->SetFocusRow(-1);
    Answers none;
    RunAnswering(
        [this] {
            Click(L"query_container_cancel_drwt");
            // Flushed inside the answering run, so that a box opened by a posted message finds its
            // answer there as well.
            GuiTesting::Flush();
        },
        none);
    EXPECT_TRUE(DialogProbe::Shows(none.messages, L"请先选择合约再继续操作"));
    EXPECT_TRUE(Cancelled().empty());
}

TEST_F(TodayListsTest, CancelAllAsksOnceAndCancelsTheWorkingOrders) {
    ClickTab(L"drwt_btn");
    // Queued ('3') and partly traded ('1') can be cancelled, the filled order between them cannot,
    // hence the 2 in the question. The requests go out in row order, newest first: 2/20/1 before
    // 1/10/1.
    StoreOrders({{1, 10, "1", "09:00:01"},
                 {1, 10, "2", "09:00:02", "20261216", '0'},
                 {2, 20, "1", "09:00:03", "20261216", '1'}});
    Answers answers;
    RunAnswering([this] { Click(L"query_container_cancel_drwt_all"); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"您确定要撤销该2笔委托吗?"));
    EXPECT_EQ(Cancelled(), (std::vector<std::string>{"2/20/1", "1/10/1"}));
}

// The front refuses a cancel with a response and an error return, and the terminal passes the result on to the
// lists: with every list open, the user reads one box.
TEST_F(TodayListsTest, ARefusedCancelGivesOneBoxWhicheverListsAreOpen) {
    m_probe->SetTradeWindow(m_window->GetHWND());
    ClickTab(L"drwt_btn");
    StoreOrders({{1, 10, "1", "09:00:01"}});
    CThostFtdcInputOrderActionField input = {};
    CThostFtdcOrderActionField action = {};
    SetFieldText(input.InvestorID, "000001");
    SetFieldText(action.InvestorID, "000001");
    CThostFtdcRspInfoField refused = ErrorRecord(26, Gbk(L"报单已全成交或已撤销，不能再撤").c_str());
    std::vector<std::vector<std::wstring>> boxes;
    // Notes the texts before it posts IDOK, as the box's children are gone once it closes. The
    // texts go into a list, so that a second box would show in the count.
    auto answer = [&] {
        if (HWND box = GuiTesting::FindThreadWindow(L"提示")) {
            boxes.push_back(GuiTesting::ChildTexts(box));
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        return false;
    };
    ModalScript script;
    script.Run(
        [&] {
            m_handler->OnRspOrderAction(&input, &refused, 7, true);
            m_handler->OnErrRtnOrderAction(&action, &refused);
            RspInfo info;
            info.nDataId = FT_RSP_ORDER_CANCEL;
            // The error number 26 of the response with its sign turned.
            info.nResult = -26;
            info.strMessage = L"报单已全成交或已撤销，不能再撤";
            CTradeCoperation::GetInstance()->Dispatch(info);
            // Ends as soon as the first box is noted. If none comes within five seconds, the size
            // check below fails instead of the test hanging.
            GuiTesting::Pump([&] { return !boxes.empty(); }, 5000);
            // Time for a second box, should anything still be on its way.
            GuiTesting::Pump([] { return false; }, 500);
            return INT_PTR(0);
        },
        {answer}, [] { DialogProbe::CloseOpenPopups(); });
    // An ASSERT, because the next line needs an element to read.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(DialogProbe::Shows(boxes[0], L"报单已全成交或已撤销，不能再撤"));
}

TEST_F(TodayListsTest, CancelledRowsAndClosesAreColouredAsTheStatusSays) {
    using namespace GlobalConfig;
    ClickTab(L"drwt_btn");
    // The first two orders both have status '5', and the submit status '4' alone marks the second
    // as a rejected insert. A colour chosen by the order status alone would treat them alike.
    StoreOrders({{1, 10, "1", "09:00:01", "20261216", '5', '0', '0'},
                 {1, 10, "2", "09:00:02", "20261216", '5', '0', '0', "cu2702", 86000, 3, 3, '4'},
                 {1, 10, "3", "09:00:03", "20261216", '3', '1', '1'},
                 {1, 10, "4", "09:00:04", "20261216", '3', '1', '0'}});
    // The grid is asked for the cell and its text colour is returned, so the test sees the colour
    // handed to the drawing and not a pixel.
    const auto colour = [this](int row, int column) {
        tagGridCell cell;
        Orders()->GetGrid()->GetCell(row, column, cell);
        return cell.textColor;
    };
    // Newest first: 4 sell-open, 3 sell-close, 2 rejected insert, 1 cancelled.
    EXPECT_EQ(colour(4, 0), g_ClrTradeGridCancelOrderText);
    EXPECT_EQ(colour(4, 4), g_ClrTradeGridCancelOrderText);
    EXPECT_NE(colour(3, 0), g_ClrTradeGridCancelOrderText) << "a rejected insert is no cancelled order";
    // SignColor is asked with a sign: 1 for a buy, -1 for a sell and 0 for the price, which has no
    // side.
    EXPECT_EQ(colour(3, 4), DListBase::SignColor(1, false));
    EXPECT_EQ(colour(2, 4), g_ClrQuoteTextBlue) << "a close is blue whatever its direction";
    EXPECT_EQ(colour(1, 4), DListBase::SignColor(-1, false));
    EXPECT_EQ(colour(1, 5), DListBase::SignColor(0, false));
}

TEST_F(TodayListsTest, NoCallbackOfADestroyedListIsLeftWithTheTradeLibrary) {
    // The fixture already has a window. Creating another one ends the first and its lists, and a
    // callback they had left registered would be run on a destroyed object by the dispatches
    // below.
    CreateWindowInHost(1180, 305);
    ClickTab(L"drwt_btn");
    StoreOrders({{1, 10, "1", "09:00:01"}});
    // Answers and pushes, for orders and for trades, so that callbacks of both lists are tried.
    for (const int id : {FT_RSP_QUERY_ORDERS, FT_RSP_QUERY_TRADES, FT_PUSH_ORDER, FT_PUSH_TRADE}) {
        RspInfo info;
        info.nDataId = id;
        CTradeCoperation::GetInstance()->Dispatch(info);
    }
    EXPECT_EQ(Orders()->GetGrid()->GetRowCount(), 2) << "the new list refreshes itself";
}

TEST_F(TodayListsTest, ATabAsksOnceAfterAReload) {
    // Counts and clears in one step, so a call reports the queries since the previous call. Where
    // the result is dropped below, the call just resets the count.
    const auto orderQueries = [this] {
        const int n = static_cast<int>(m_probe->States(CTP_QUERY_ORDER).size());
        m_probe->ClearQueries();
        return n;
    };
    ClickTab(L"drwt_btn");
    SendMessageW(m_window->GetHWND(), WM_TRADE_RELOAD, 0, 0);
    // Nothing cleared the count after the tab click, so the click and the reload together make one
    // query.
    EXPECT_EQ(orderQueries(), 1) << "the shown list asks again";
    // The answer comes while the tab shows: from now on showing it only shows what the session holds.
    StoreOrders({{1, 10, "1", "09:00:01"}});
    // StoreOrders fills the session; the dispatch is what tells the lists that the answer to their
    // query has come.
    RspInfo answer;
    answer.nDataId = FT_RSP_QUERY_ORDERS;
    CTradeCoperation::GetInstance()->Dispatch(answer);
    ClickTab(L"drcj_btn");
    // Resets the count, so that the next check measures the return to the orders tab alone.
    orderQueries();
    ClickTab(L"drwt_btn");
    EXPECT_EQ(orderQueries(), 0);
    EXPECT_EQ(Orders()->GetGrid()->GetRowCount(), 2);
    // A reload while another tab shows: the orders are asked for when their tab is shown.
    ClickTab(L"drcj_btn");
    SendMessageW(m_window->GetHWND(), WM_TRADE_RELOAD, 0, 0);
    orderQueries();
    ClickTab(L"drwt_btn");
    EXPECT_EQ(orderQueries(), 1);
}

// Collects the close-and-reverse service's answers to the records query.
class BackHandSelects {
public:
    // The service is a single shared instance that outlives this object, so the callback is taken
    // off again in the destructor; otherwise it would be called on an object that is gone.
    BackHandSelects() { Service()->RegistDataReceiveCallback(BACKHAND_RSP_SELECT, Delegate()); }
    // The third argument asks for the removal. The delegate is built anew by the same function, so
    // that it matches the one registered.
    ~BackHandSelects() { Service()->RegistDataReceiveCallback(BACKHAND_RSP_SELECT, Delegate(), true); }
    void OnAnswer(const RspInfo& info) { received.push_back(info); }

    std::vector<RspInfo> received;

private:
    static FUTURES::BackHandInterface* Service() { return FUTURES::BackHandInterface::GetInstance(); }
    // The delegate holds this object's address, so the object must not be copied or moved while it
    // is registered.
    relay::delegate Delegate() { return relay::delegate(this, &BackHandSelects::OnAnswer, false); }
};

// An order's insert reply makes the orders list ask which orders came from a close-and-reverse; the answer
// shows the rows the session holds by then.
TEST_F(TodayListsTest, AnInsertReplyAsksForTheReverseRecordsAndTheAnswerShowsTheRows) {
    TradeModule::SetUser(TradeUser{L"000001", L"000001", L""});
    ClickTab(L"drwt_btn");
    BackHandSelects selects;
    const CThostFtdcOrderField order = MakeOrder({1, 10, "1", "09:00:01"});
    // Stored through the probe directly: the fixture's StoreOrders also refreshes the list, and
    // the row would show before any answer.
    m_probe->StoreOrders(&order, true);
    ASSERT_LT(Orders()->GetGrid()->GetRowCount(), 2) << "not shown before the answer";
    struct Case {
        const char* what;
        bool loggedIn;
        int result;
        size_t selects;
    };
    // The case without a user comes last, because ClearUser is not taken back in the loop and a
    // later case would run without a user too.
    const Case cases[] = {
        {"an accepted insert", true, 0, 1},
        {"a refused insert", true, -1, 1},
        {"result 42", true, 42, 0},
        {"nobody logged in", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.loggedIn) {
            TradeModule::ClearUser();
        }
        selects.received.clear();
        RspInfo reply;
        reply.nDataId = FT_RSP_ORDER_INSERT;
        reply.nResult = c.result;
        // The positions list tells of a refused insert in a box.
        Answers answers;
        // Dispatched within the answering run, since a box would otherwise wait for a user.
        RunAnswering([&] { CTradeCoperation::GetInstance()->Dispatch(reply); }, answers);
        EXPECT_EQ(selects.received.size(), c.selects) << "the orders list asks, the trades list does not";
    }
    EXPECT_EQ(Orders()->GetGrid()->GetRowCount(), 2);
}

// The orders answer and an order's push make the orders list, while it shows, ask which orders came from a
// close-and-reverse; a failed answer does not, nor the list behind another tab.
TEST_F(TodayListsTest, TheOrdersAnswerAndAnOrdersPushAskForTheReverseRecords) {
    TradeModule::SetUser(TradeUser{L"000001", L"000001", L""});
    BackHandSelects selects;
    struct Case {
        const char* what;
        const wchar_t* tab;
        int dataId;
        int result;
        size_t selects;
    };
    // The first and fourth cases differ in the tab alone, as do the third and fifth, so their
    // different counts can only come from whether the orders list shows.
    const Case cases[] = {
        {"the orders answer", L"drwt_btn", FT_RSP_QUERY_ORDERS, 0, 1},
        {"a failed orders answer", L"drwt_btn", FT_RSP_QUERY_ORDERS, -1, 0},
        {"an order's push", L"drwt_btn", FT_PUSH_ORDER, 0, 1},
        {"the orders answer behind the trades tab", L"drcj_btn", FT_RSP_QUERY_ORDERS, 0, 0},
        {"an order's push behind the trades tab", L"drcj_btn", FT_PUSH_ORDER, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickTab(c.tab);
        // Cleared after the tab click, so that an answer brought about by showing the tab is not
        // counted for the message.
        selects.received.clear();
        RspInfo info;
        info.nDataId = c.dataId;
        info.nResult = c.result;
        Answers answers;
        RunAnswering([&] { CTradeCoperation::GetInstance()->Dispatch(info); }, answers);
        EXPECT_EQ(selects.received.size(), c.selects);
    }
}

// How often the terminal's usage log holds the text.
int MonitorCount(const std::string& text) {
    // Read as bytes, without line end translation. A log that cannot be opened gives an empty text
    // and so a count of 0.
    std::ifstream in(std::filesystem::path(TerminalPath::InExeDirectory(L"log\\MonitorLog.log")), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string all = bytes.str();
    int n = 0;
    // Goes on behind each hit, so occurrences do not overlap. The text must not be empty: the
    // position would stand still and the loop would not end.
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) {
        ++n;
    }
    return n;
}

// Under the rows a link opens the history tab of the window the list is in; without rows it is hidden.
TEST_F(TodayListsTest, TheHistoryLinkUnderTheRowsOpensTheHistoryTab) {
    struct Case {
        const wchar_t* tab;
        const wchar_t* link;
        const char* event;
    };
    const Case cases[] = {
        {L"drwt_btn", L"click2HistoryEntrust", "event 221 kuaijie.weituo.history"},
        {L"drcj_btn", L"click2HistoryDeal", "event 214 kuaijie.chengjiao.history"},
    };
    auto* tabs = static_cast<CTabLayoutUI*>(Control(L"tab_trade"));
    ASSERT_NE(tabs, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tab);
        // Both lists are emptied in each pass, since the second pass starts with the rows the
        // first one stored.
        StoreOrders({});
        StoreTrades({});
        ClickTab(c.tab);
        ASSERT_NE(Control(c.link), nullptr);
        EXPECT_FALSE(Control(c.link)->IsVisible());
        StoreOrders({{1, 10, "1", "09:00:01"}});
        StoreTrades({{"1", "09:00:02"}});
        // Controls get their places when the window paints, so a paint is forced before positions
        // are read and the link is clicked.
        InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
        UpdateWindow(m_window->GetHWND());
        GuiTesting::Flush();
        CControlUI* link = Control(c.link);
        ASSERT_TRUE(link->IsVisible());
        // The link's parent is the list itself, which gives the right grid in both cases.
        DQuery* list = static_cast<DQuery*>(link->GetParent());
        EXPECT_GE(link->GetPos().top, list->GetGrid()->GetPos().bottom) << "under the rows";
        EXPECT_EQ(link->GetPos().bottom - link->GetPos().top, 24);
        // The log may already hold the event from earlier, so the growth by one is checked and not
        // the total.
        const int before = MonitorCount(c.event);
        Click(c.link);
        GuiTesting::Flush();
        // Page 6 of tab_trade is the history tab, for both links.
        EXPECT_EQ(tabs->GetCurSel(), 6);
        EXPECT_EQ(MonitorCount(c.event), before + 1);
    }
}

// The grid's own link under the rows (its "gridspecialclick" of the link's id) opens the history tab too; another
// id does not.
TEST_F(TodayListsTest, TheGridsLinkOpensTheHistoryTab) {
    auto* tabs = static_cast<CTabLayoutUI*>(Control(L"tab_trade"));
    ASSERT_NE(tabs, nullptr);
    for (const wchar_t* tab : {L"drwt_btn", L"drcj_btn"}) {
        SCOPED_TRACE(testing::Message() << tab);
        ClickTab(tab);
        const int shown = tabs->GetCurSel();
        // Compared as a wstring, since comparing two literals would compare their addresses.
        DQuery* list = std::wstring(tab) == L"drwt_btn" ? Orders() : Trades();
        // The other id goes first. After the right one the history tab would be showing already,
        // and an unchanged page would prove little.
        Manager().SendNotify(list->GetGrid(), DUI_MSGTYPE_GRIDSPECIALCLICK, GRID_SPECIAL_BUTTON_ID + 1, 0);
        GuiTesting::Flush();
        EXPECT_EQ(tabs->GetCurSel(), shown);
        Manager().SendNotify(list->GetGrid(), DUI_MSGTYPE_GRIDSPECIALCLICK, GRID_SPECIAL_BUTTON_ID, 0);
        GuiTesting::Flush();
        EXPECT_EQ(tabs->GetCurSel(), 6);
    }
}

// Takes pictures of both lists for each pair of skin and percent. The checks only ask that a
// picture was saved; judging its looks is left to whoever opens it.
class TodayListsLooks : public TodayListsTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TodayListsLooks, OrdersAndTradesInBothSkins) {
    const auto [skin, percent] = GetParam();
    // Scale and skin are set before the window is created, so that it is built with them, and both
    // scopes last until the end of the test.
    const ScopedDpi scaled(percent, 100, DPI_MODE_SYSTEM);
    const ScopedSkinColour colour(skin);
    // Multiplied before the division, as 150 / 100 in integers would be 1. At 150 percent the
    // window is 1770 by 540.
    CreateWindowInHost(1180 * percent / 100, 360 * percent / 100);
    ResLoadColor::SetControlColor(skin, &Manager());
    // Part of the file names, such as 2_150, so that the four runs do not overwrite each other's
    // pictures.
    const std::wstring name = std::to_wstring(skin) + L"_" + std::to_wstring(percent);
    ClickTab(L"drwt_btn");
    StoreOrders({});
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), (L"TodayOrders_empty_skin" + name).c_str()).empty());
    // One order each that is filled, queued, cancelled after one of five traded, and partly
    // traded, so that one picture holds their texts and colours side by side.
    StoreOrders({{1, 10, "1", "09:00:01", "20261216", '0', '0', '0'},
                 {2, 20, "1", "09:00:02", "20261216", '3', '1', '0', "m2705", 3010},
                 {2, 20, "2", "09:00:03", "20261216", '5', '0', '3', "cu2702", 86000, 5, 4},
                 {2, 20, "3", "09:00:04", "20261216", '1', '1', '1', "cu2702", 85990, 4, 1}});
    // Row 2 is the cancelled order 2/20/2, so the picture shows the selection together with the
    // cancelled colour.
    Orders()->GetGrid()->SetFocusRow(2);
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), (L"TodayOrders_skin" + name).c_str()).empty());
    ClickTab(L"drcj_btn");
    StoreTrades({{"T1", "09:00:01"},
                 {"T2", "09:00:04", "20261216", '1', '1', "cu2702", 85990, 3},
                 {"T3", "09:00:05", "20261216", '1', '0', "m2705", 3011, 1}});
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), (L"TodayTrades_skin" + name).c_str()).empty());
    // Ends on skin 1 whatever the parameter was, so that a run with skin 2 does not leave its
    // colours to the tests after it.
    ResLoadColor::SetControlColor(1, &Manager());
}

// Two skins times two scales make four runs.
INSTANTIATE_TEST_SUITE_P(SkinsAndScales, TodayListsLooks,
                         testing::Combine(testing::Values(1, 2), testing::Values(100, 150)));

} // namespace
