#include "DialogMessages.h"
#include "DialogProbe.h"
#include "DuiControlTesting.h"
#include "FixedDpi.h"
#include "GuiTesting.h"
#include "MarginRateRecord.h"
#include "SessionTesting.h"
#include "TradeWindowTesting.h"
#include "WindowCapture.h"

#include "BackHandInterface.h"
#include "CPositionListSetData.h"
#include "ConditionInterface.h"
#include "DPosition.h"
#include "DPositionLayout.h"
#include "DPositionList.h"
#include "DialogSkin.h"
#include "DSimTradeEmpty.h"
#include "GlobalConfig.h"
#include "OwnChoiceInterface.h"
#include "QueryMessages.h"
#include "TerminalDialogMsg.h"
#include "TerminalPath.h"
#include "TextHelpers.h"
#include "ResLoadColor.h"
#include "StyleManager.h"
#include "TradeModule.h"
#include "TradeFormat.h"
#include "tagGridEvent.h"
#include "tagMenuQuoteListParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>

namespace {

constexpr int kFrontId = 1;
constexpr int kSessionId = 7001;

// The front's last answer to an order of a reverse: all traded, or cancelled with that many lots traded; then the
// service looks again. The order went out on the session the fixture logged in on.
void FillLastOrder(CCtpTradeDataMgr& manager, const CThostFtdcInputOrderField& sent, int traded = -1) {
    CThostFtdcOrderField order = {};
    memcpy(order.InstrumentID, sent.InstrumentID, sizeof order.InstrumentID);
    memcpy(order.OrderRef, sent.OrderRef, sizeof order.OrderRef);
    // The session tells returns apart by the exchange's local id: one of its own for each order.
    memcpy(order.OrderLocalID, sent.OrderRef, sizeof order.OrderLocalID);
    order.FrontID = kFrontId;
    order.SessionID = kSessionId;
    order.Direction = sent.Direction;
    order.OrderStatus = traded < 0 ? THOST_FTDC_OST_AllTraded : THOST_FTDC_OST_Canceled;
    order.OrderSubmitStatus = THOST_FTDC_OSS_Accepted;
    order.VolumeTotalOriginal = sent.VolumeTotalOriginal;
    order.VolumeTraded = traded < 0 ? sent.VolumeTotalOriginal : traded;
    manager.UpdateOrderFromReturn(order);
    FUTURES::BackHandInterface::GetInstance()->FollowRequests();
}

class PositionListTest : public TradeWindowTest {
protected:
    void SetUp() override {
        TradeWindowTest::SetUp();
        TradeUser user;
        user.strUserId = L"000001";
        user.strAccount = L"000001";
        TradeModule::SetUser(user);
    }
    void TearDown() override {
        FUTURES::BackHandInterface::GetInstance()->SetClock(nullptr);
        TradeModule::ClearUser();
        CPositionListSetData::GetInstance()->SetColumns(0, CPositionListSetData::DefaultColumns());
        TradeWindowTest::TearDown();
    }

    DPosition* List() { return static_cast<DPosition*>(Control(L"position")); }
    DGridCtrl* Grid() { return List()->GetGrid(); }
    void Load(const std::vector<PositionRow>& rows) {
        StorePositions(rows);
        m_probe->RefreshPositionProfits();
        List()->Refresh(true);
        GuiTesting::Flush();
    }
    std::wstring Cell(int row, int col) {
        tagGridCell cell;
        return Grid()->GetCell(row, col, cell) ? std::wstring(cell.text.GetData()) : std::wstring(L"<none>");
    }
    COLORREF CellColour(int row, int col) {
        tagGridCell cell;
        Grid()->GetCell(row, col, cell);
        return cell.textColor;
    }
    // The displayed column of a column id.
    int Col(int id) {
        const auto& columns = List()->GetColumns();
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].nId == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int RowOf(const wchar_t* code, char direction) {
        const auto& rows = List()->GetRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].InstrumentID == code && rows[i].PosiDirection == direction) {
                return static_cast<int>(i) + 1;
            }
        }
        return -1;
    }
    // A click on a data row, as the grid reports it.
    void ChooseRow(int row) {
        tagGridEvent event;
        event.code = GRID_CODE_CLICK;
        event.row = row;
        event.col = 1;
        Grid()->SetFocusRow(row);
        Manager().SendNotify(Grid(), DUI_MSGTYPE_GRIDITEMCLICK, row, reinterpret_cast<LPARAM>(&event));
        GuiTesting::Flush();
    }
    FUTURES::MoxCCHZCXRes_FT30014 Row(const wchar_t* code, char direction) {
        return List()->GetRows()[static_cast<size_t>(RowOf(code, direction) - 1)];
    }
    // The session is logged in on kFrontId / kSessionId and may send orders, as the reverse's open needs.
    void ReadyToTrade() {
        m_probe->OwnOrders().AddSession(kFrontId, kSessionId);
        m_probe->SetSessionReady(true);
    }
    // Fills every order sent from the first'th on, one return at a time, as the front answers a split close, and
    // then the open that the whole close lets go out.
    void FillOrdersFrom(size_t first) {
        for (size_t i = first; i < SentOrders().size(); ++i) {
            FillLastOrder(*m_probe, SentOrders()[i]);
        }
    }
    int SentVolume() const {
        int volume = 0;
        for (const auto& order : SentOrders()) {
            volume += order.VolumeTotalOriginal;
        }
        return volume;
    }
};

TEST_F(PositionListTest, NoPositionShowsThePlaceholderAndOnlyTheHeader) {
    Load({});
    EXPECT_TRUE(List()->GetPlaceholder()->IsVisible());
    EXPECT_EQ(List()->GetPlaceholder()->GetText(), L"您当前暂无持仓");
    EXPECT_FALSE(Grid()->IsVisible());
    EXPECT_EQ(Grid()->GetRowCount(), 1);
    EXPECT_EQ(Grid()->GetName(), L"ECPositionListCtrl");
    EXPECT_NE(dynamic_cast<DPositionList*>(Grid()), nullptr);
}

// After a lost front the trader may log in as another investor: the list must not keep showing, nor offer to close,
// the positions of the one before while the new answers are on their way.
TEST_F(PositionListTest, AnotherInvestorsLoginEmptiesTheListAtOnce) {
    CThostFtdcRspUserLoginField answer = {};
    m_handler->OnRspUserLogin(&answer, nullptr, 1, true);
    Load({{"cu2702", "SHFE", '2', '1', 2, 860000}, {"m2705", "DCE", '3', '2', 1, 29000}});
    ASSERT_EQ(List()->GetRows().size(), 2u);
    m_probe->DispatchCallbacks();

    SetIdentity("000002");
    m_handler->OnRspUserLogin(&answer, nullptr, 2, true);
    m_probe->DispatchCallbacks();
    GuiTesting::Flush();

    EXPECT_TRUE(List()->GetRows().empty());
    EXPECT_TRUE(List()->GetPlaceholder()->IsVisible());
    EXPECT_FALSE(Grid()->IsVisible());
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), L"PositionList_anotherInvestor").empty());
}

// The position chosen before another investor's login is the other account's, even when the new one holds the same
// contract and side: nothing is selected afterwards and a close asks for a choice first. The same investor logged
// in again keeps its choice and closes its lots.
TEST_F(PositionListTest, AnotherInvestorsLoginLeavesNothingSelected) {
    StoreQuote("m2705", 2980, 2990, 2985);
    struct Case {
        const char* investor;
        bool kept;
        int sent;
    };
    const Case cases[] = {{"000002", false, 0}, {"000001", true, 2}};
    CThostFtdcRspUserLoginField answer = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.investor);
        SetIdentity("000001");
        m_handler->OnRspUserLogin(&answer, nullptr, 1, true);
        Load({{"m2705", "DCE", '2', '2', 5, 150000}});
        ChooseRow(RowOf(L"m2705", '2'));
        m_probe->DispatchCallbacks();

        SetIdentity(c.investor);
        m_handler->OnRspUserLogin(&answer, nullptr, 2, true);
        m_probe->DispatchCallbacks();
        Load({{"m2705", "DCE", '2', '2', 2, 60000}});
        // The next refresh finds the rows in place and moves the focus to the row of the selected position.
        List()->Refresh(false);

        EXPECT_EQ(!List()->GetSelectedPosition().InstrumentID.IsEmpty(), c.kept);
        EXPECT_EQ(Grid()->GetFocusRow() == RowOf(L"m2705", '2'), c.kept);
        // The trading window's close takes its side from the session's copy of the choice.
        EXPECT_EQ(!m_probe->GetSelectedPosition()->InstrumentID.IsEmpty(), c.kept);
        m_window->RefreshQuotePanel();
        GuiTesting::Flush();
        const std::wstring name =
            std::wstring(L"PositionList_selectionAfterLoginOf") + GbkToWide(c.investor).GetString();
        EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), name.c_str()).empty());
        const size_t before = SentOrders().size();
        Answers answers;
        RunAnswering(
            [&] {
                SendMessageW(m_window->GetHWND(), WM_POSITION_ACTION, reinterpret_cast<WPARAM>(List()), 1);
                GuiTesting::Flush();
            },
            answers);
        EXPECT_EQ(DialogProbe::Shows(answers.messages, L"请先选择持仓合约再继续操作"), !c.kept);
        EXPECT_EQ(SentOrders().size() - before, c.sent > 0 ? 1u : 0u);
        if (c.sent > 0) {
            EXPECT_EQ(SentOrders().back().VolumeTotalOriginal, c.sent);
        }
    }
}

// A lost front is no other account: the chosen position stays chosen through the loss and the next login of the
// same investor. Only a close confirmed while the front is lost is refused, saying that the connection is lost.
TEST_F(PositionListTest, ALostFrontKeepsTheChosenPosition) {
    StoreQuote("m2705", 2980, 2990, 2985);
    Load({{"m2705", "DCE", '3', '2', 1, 29000}, {"m2705", "DCE", '2', '2', 5, 150000}});
    ChooseRow(RowOf(L"m2705", '2'));
    const auto close = [&](Answers& answers) {
        RunAnswering(
            [&] {
                SendMessageW(m_window->GetHWND(), WM_POSITION_ACTION, reinterpret_cast<WPARAM>(List()), 1);
                GuiTesting::Flush();
            },
            answers);
    };
    m_probe->SetSessionReady(false);
    List()->Refresh(false);
    EXPECT_EQ(std::wstring(List()->GetSelectedPosition().InstrumentID.GetString()), L"m2705");
    EXPECT_EQ(Grid()->GetFocusRow(), RowOf(L"m2705", '2'));
    EXPECT_FALSE(m_probe->GetSelectedPosition()->InstrumentID.IsEmpty());
    Answers lost;
    close(lost);
    EXPECT_TRUE(DialogProbe::Shows(lost.confirmation, L"5 手"));
    EXPECT_TRUE(DialogProbe::Shows(lost.messages, L"与交易服务器的连接已断开，该操作未发送，请重新登录后再试"));
    EXPECT_FALSE(DialogProbe::Shows(lost.messages, L"交易账号已变更，该委托未发送，请重新下单"));
    EXPECT_TRUE(SentOrders().empty());

    m_probe->SetSessionReady(true);
    List()->Refresh(true);
    EXPECT_EQ(Grid()->GetFocusRow(), RowOf(L"m2705", '2'));
    Answers back;
    close(back);
    EXPECT_TRUE(back.messages.empty());
    ASSERT_EQ(SentOrders().size(), 1u);
    EXPECT_EQ(SentOrders()[0].Direction, THOST_FTDC_D_Sell);
    EXPECT_EQ(SentOrders()[0].VolumeTotalOriginal, 5);
}

TEST_F(PositionListTest, OnePositionHasNoTotalRow) {
    Load({{"m2705", "DCE", '2', '2', 4, 120000}});
    EXPECT_TRUE(Grid()->IsVisible());
    EXPECT_FALSE(List()->GetPlaceholder()->IsVisible());
    EXPECT_EQ(Grid()->GetRowCount(), 2);
    EXPECT_EQ(Cell(1, Col(0)), L"豆粕2705");
    EXPECT_EQ(Cell(2, 0), L"<none>");
}

TEST_F(PositionListTest, RowsShowVolumesByDayAndTheTotalRowSumsTheProfits) {
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("m2705", 2980, 2990, 2985);
    StoreAccount("000001");
    Load({{"cu2702", "SHFE", '2', '1', 2, 860000},
          {"cu2702", "SHFE", '2', '2', 3, 1290000},
          {"m2705", "DCE", '3', '2', 1, 29000},
          {"sc2703", "INE", '3', '1', 4, 1930000},
          {"zz9999", "CZCE", '2', '2', 7, 70000}});
    ASSERT_EQ(List()->GetRows().size(), 4u);
    EXPECT_EQ(Grid()->GetRowCount(), 6);
    struct Expected {
        const wchar_t* code;
        char direction;
        const wchar_t* name;
        const wchar_t* side;
        const wchar_t* total;
        const wchar_t* earlier;
        const wchar_t* today;
        const wchar_t* exchange;
    };
    const Expected table[] = {
        {L"cu2702", '2', L"沪铜2702", L"多", L"5", L"3", L"2", L"上期所"},
        {L"m2705", '3', L"豆粕2705", L"空", L"1", L"1", L"0", L"大商所"},
        {L"sc2703", '3', L"原油2703", L"空", L"4", L"0", L"4", L"上期能源"},
        // Unknown to the dictionary: the holding still shows its code and volumes.
        {L"zz9999", '2', L"", L"多", L"7", L"7", L"0", L"郑商所"},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const int row = RowOf(e.code, e.direction);
        ASSERT_GT(row, 0) << e.code;
        EXPECT_EQ(Cell(row, Col(1)), e.code);
        EXPECT_EQ(Cell(row, Col(0)), e.name) << e.code;
        EXPECT_EQ(Cell(row, Col(2)), e.side) << e.code;
        EXPECT_EQ(Cell(row, Col(3)), e.total) << e.code;
        EXPECT_EQ(Cell(row, Col(8)), e.earlier) << e.code;
        EXPECT_EQ(Cell(row, Col(9)), e.today) << e.code;
        EXPECT_EQ(Cell(row, Col(14)), e.exchange) << e.code;
    }
    EXPECT_EQ(Cell(5, 0), L"总计");
    double sum = 0.0;
    for (const auto& row : List()->GetRows()) {
        sum += row.FloatProfitByOpenCost;
    }
    EXPECT_GT(sum, 0.0);
    EXPECT_EQ(Cell(5, Col(6)), std::wstring(TradeFormatValueWithCommas(sum, 0, 0).GetString()));
    EXPECT_EQ(CellColour(5, Col(6)), GlobalConfig::g_ClrQuoteTextRed);
    EXPECT_EQ(Cell(5, Col(3)), L"");
    EXPECT_EQ(Cell(5, Col(12)), L"12,345.68");
    EXPECT_EQ(Cell(6, 0), L"<none>");
}

TEST_F(PositionListTest, ALossAndAGainSortByTheirProfitBothWays) {
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("m2705", 2980, 2990, 2985);
    Load({{"cu2702", "SHFE", '2', '1', 1, 430000}, {"m2705", "DCE", '3', '2', 1, 29000}});
    const int profit = Col(6);
    ASSERT_TRUE(List()->Sort(profit, true));
    EXPECT_EQ(List()->GetRows()[0].InstrumentID, L"m2705");
    EXPECT_EQ(CellColour(1, profit), GlobalConfig::g_ClrQuoteTextGreen);
    EXPECT_EQ(CellColour(2, profit), GlobalConfig::g_ClrQuoteTextRed);
    ASSERT_TRUE(List()->Sort(profit, false));
    EXPECT_EQ(List()->GetRows()[0].InstrumentID, L"cu2702");
    // The focus follows the chosen position through a re-sort.
    ChooseRow(2);
    EXPECT_EQ(List()->GetSelectedPosition().InstrumentID, L"m2705");
    List()->Sort(profit, true);
    EXPECT_EQ(Grid()->GetFocusRow(), 1);
    // The default sort: column 0 ascending, then descending.
    List()->Sort(0, true);
    List()->Sort(-1, true);
    EXPECT_EQ(Grid()->GetSortAscending(), FALSE);
    List()->Sort(-1, true);
    EXPECT_EQ(Grid()->GetSortAscending(), TRUE);
}

TEST_F(PositionListTest, ColumnsMoveExceptTheFirstAndTheSettingsColumn) {
    Load({{"m2705", "DCE", '2', '2', 1, 30000}});
    const int last = static_cast<int>(List()->GetColumns().size()) - 1;
    EXPECT_EQ(List()->GetColumns()[static_cast<size_t>(last)].nId, POSITION_SETTINGS_COLUMN_ID);
    const auto ids = [this] {
        std::vector<int> v;
        for (const auto& c : List()->GetColumns()) {
            v.push_back(c.nId);
        }
        return v;
    };
    const std::vector<int> before = ids();
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 3}, {3, 0}, {3, last}, {last, 3}}) {
        SCOPED_TRACE(::testing::Message() << from << "->" << to);
        Manager().SendNotify(Grid(), DUI_MSGTYPE_GRIDHEADERSORT, from, to);
        EXPECT_EQ(ids(), before) << from << "->" << to;
    }
    Manager().SendNotify(Grid(), DUI_MSGTYPE_GRIDHEADERSORT, 3, 1);
    EXPECT_EQ(ids()[1], 3);
    EXPECT_EQ(ids()[2], 1);
    // The settings keep the order for the next load.
    std::vector<TRADE_POSTION_LIST_COL_ITEM> stored;
    CPositionListSetData::GetPositionList(0, stored);
    EXPECT_EQ(stored[1].nId, 3);
    // A reload after the sort column left the settings: column 0 ascending, no arrow.
    List()->Sort(Col(5), false);
    Grid()->SetSortColumn(Col(5));
    auto fewer = CPositionListSetData::DefaultColumns();
    fewer.erase(fewer.begin() + 5);
    CPositionListSetData::GetInstance()->SetColumns(0, fewer);
    SendMessageW(m_window->GetHWND(), WM_POSITION_LIST_SETTINGS, 0, 0);
    EXPECT_EQ(Grid()->GetSortColumn(), -1);
    EXPECT_EQ(Col(5), -1);
}

// --- Closing ---

struct CloseCase {
    int position;
    int quantityKind;
    int expected; // 0: "平仓手数不能为0！"
};

class PositionCloseVolumes : public PositionListTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(PositionCloseVolumes, ClosesAllAHalfOrAThird) {
    const CloseCase c = GetParam();
    StoreQuote("m2705", 2980, 2990, 2985);
    Load({{"m2705", "DCE", '2', '2', c.position, 30000.0 * c.position}});
    Answers answers;
    RunAnswering([&] { List()->SendCloseOrder(Row(L"m2705", '2'), c.quantityKind, -1); }, answers);
    EXPECT_EQ(SentVolume(), c.expected);
    if (c.expected == 0) {
        EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"平仓手数不能为0！"));
    } else {
        ASSERT_EQ(SentOrders().size(), 1u);
        EXPECT_EQ(SentOrders()[0].Direction, THOST_FTDC_D_Sell);
        EXPECT_EQ(SentOrders()[0].CombOffsetFlag[0], THOST_FTDC_OF_Close);
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, L"卖出平仓"));
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, PositionCloseVolumes,
                         testing::Values(CloseCase{5, 100, 5}, CloseCase{5, 2, 2}, CloseCase{5, 1, 1},
                                         CloseCase{2, 100, 2}, CloseCase{2, 2, 1}, CloseCase{2, 1, 0},
                                         CloseCase{1, 100, 1}, CloseCase{1, 2, 0}, CloseCase{1, 1, 0}));

// Working closes hold lots: what is still closable is less than the position. Above it, the user is asked, and only
// what is closable goes out once he agrees; today's and earlier days' lots both count.
TEST_F(PositionListTest, ACloseAboveTheClosableVolumeSendsOnlyTheClosableOnceAgreed) {
    StoreQuote("m2705", 2980, 2990, 2985);
    StoreQuote("cu2702", 86090, 86110, 86100);
    struct Case {
        std::vector<PositionRow> rows;
        const wchar_t* code;
        char direction;
        int quantityKind;
        bool agree;
        const wchar_t* question; // null: nothing asked
        int sent;                // lots that went out, 0: nothing
        const wchar_t* refusal = nullptr;
    };
    const Case cases[] = {
        // 5 lots, 2 held by a working close: all asks with 3 and closes 3.
        {{{"m2705", "DCE", '2', '2', 5, 150000, 0, 2}},
         L"m2705",
         '2',
         100,
         true,
         L"本机显示现有3手持仓可用，是否按照本机显示手数发委托？",
         3},
        {{{"m2705", "DCE", '2', '2', 5, 150000, 0, 2}},
         L"m2705",
         '2',
         100,
         false,
         L"本机显示现有3手持仓可用，是否按照本机显示手数发委托？",
         0},
        // Half of 5 is 2, within the 3: nothing to ask.
        {{{"m2705", "DCE", '2', '2', 5, 150000, 0, 2}}, L"m2705", '2', 2, true, nullptr, 2},
        // Short 2 of today and 3 of earlier days, 1 of these held: 4 of 5 closable.
        {{{"cu2702", "SHFE", '3', '1', 2, 860000}, {"cu2702", "SHFE", '3', '2', 3, 1290000, 0, 1}},
         L"cu2702",
         '3',
         100,
         true,
         L"本机显示现有4手持仓可用，是否按照本机显示手数发委托？",
         4},
        // Every lot held: no close of 0 lots, and no question.
        {{{"m2705", "DCE", '2', '2', 4, 120000, 0, 4}}, L"m2705", '2', 100, true, nullptr, 0, L"平仓手数不能为0！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Load(c.rows);
        const int before = SentVolume();
        Answers answers;
        answers.answerOk = c.agree;
        RunAnswering([&] { List()->SendCloseOrder(Row(c.code, c.direction), c.quantityKind, -1); }, answers);
        EXPECT_EQ(SentVolume() - before, c.sent);
        const bool asked = std::any_of(answers.messages.begin(), answers.messages.end(),
                                       [](const std::wstring& text) { return text.starts_with(L"本机显示现有"); });
        EXPECT_EQ(asked, c.question != nullptr);
        if (c.question != nullptr) {
            EXPECT_TRUE(DialogProbe::Shows(answers.messages, c.question));
        }
        if (c.refusal != nullptr) {
            EXPECT_TRUE(DialogProbe::Shows(answers.messages, c.refusal));
        }
        if (c.sent > 0) {
            EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, std::to_wstring(c.sent) + L" 手"));
        } else {
            EXPECT_TRUE(answers.confirmation.empty());
        }
    }
}

// Another account logged in while the question about the closable lots stayed open: the lots were the first
// account's, so the close confirmed after it sends nothing; the same account logged in again closes what it agreed.
TEST_F(PositionListTest, AClosableLotsQuestionOutlivingItsAccountSendsNothing) {
    StoreQuote("m2705", 2980, 2990, 2985);
    Load({{"m2705", "DCE", '2', '2', 5, 150000, 0, 2}});
    struct Case {
        const char* loggedInMeanwhile;
        int sent;
    };
    const Case cases[] = {{"000003", 0}, {"000001", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loggedInMeanwhile);
        SetIdentity("000001");
        const int before = SentVolume();
        Answers answers;
        answers.whileAsking = [&] { SetIdentity(c.loggedInMeanwhile); };
        RunAnswering([&] { List()->SendCloseOrder(Row(L"m2705", '2'), 100, -1); }, answers);
        EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"本机显示现有3手持仓可用，是否按照本机显示手数发委托？"));
        EXPECT_EQ(SentVolume() - before, c.sent);
        EXPECT_EQ(DialogProbe::Shows(answers.messages, L"交易账号已变更，该委托未发送，请重新下单"), c.sent == 0);
    }
}

// The close popup posts 1 for a third, 2 for half and 3 for all: 6 lots give 2, 3 and 6 apart.
TEST_F(PositionListTest, TheClosePopupsThirdHalfAndAllCloseTheirShare) {
    StoreQuote("m2705", 2980, 2990, 2985);
    const struct {
        LPARAM entry;
        int lots;
    } cases[] = {{1, 2}, {2, 3}, {3, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry);
        Load({{"m2705", "DCE", '3', '2', 6, 180000}});
        ChooseRow(1);
        const int before = SentVolume();
        Answers answers;
        RunAnswering(
            [&] {
                SendMessageW(m_window->GetHWND(), WM_POSITION_CLOSE_SELECTED, 0, c.entry);
                GuiTesting::Flush();
            },
            answers);
        EXPECT_EQ(SentVolume() - before, c.lots);
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, L"买入平仓"));
    }
}

TEST_F(PositionListTest, ClosePricesFollowThePriceKindAndTheSide) {
    StoreQuote("m2705", 2980, 2990, 2985);
    Load({{"m2705", "DCE", '2', '2', 1, 30000}, {"m2705", "DCE", '3', '2', 1, 30000}});
    struct PriceCase {
        char direction;
        int kind;
        double price;
        const wchar_t* text;
    };
    const PriceCase table[] = {
        {'2', 0, 2980, L"对手价"}, {'3', 0, 2990, L"对手价"}, {'2', 1, 2985, L"最新价"}, {'2', 2, 2990, L"排队价"},
        {'3', 2, 2980, L"排队价"}, {'2', 3, 2770, L"市价"},   {'3', 3, 3190, L"市价"},   {'2', 4, 2980, L"对手价"},
    };
    const int decimals = m_probe->GetPriceDecimals("m2705");
    for (const PriceCase& p : table) {
        SCOPED_TRACE(::testing::Message() << "direction " << static_cast<int>(p.direction) << " kind " << p.kind
                                          << " price " << p.price << " text " << p.text);
        const size_t before = SentOrders().size();
        Answers answers;
        RunAnswering([&] { List()->SendCloseOrder(Row(L"m2705", p.direction), 100, p.kind); }, answers);
        ASSERT_EQ(SentOrders().size(), before + 1) << p.kind;
        EXPECT_DOUBLE_EQ(SentOrders().back().LimitPrice, p.price) << p.kind;
        EXPECT_EQ(SentOrders().back().Direction, p.direction == '2' ? THOST_FTDC_D_Sell : THOST_FTDC_D_Buy);
        const CString shown = TradeFormatValue(p.price, 0, decimals) + L"(" + p.text + L")";
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, shown.GetString())) << p.kind;
    }
}

TEST_F(PositionListTest, NoCloseWithoutARealPrice) {
    Load({{"m2705", "DCE", '2', '2', 2, 60000}});
    Answers answers;
    RunAnswering([&] { List()->SendCloseOrder(Row(L"m2705", '2'), 100, 0); }, answers);
    // The bid side is empty: CTP writes DBL_MAX there.
    StoreQuote("m2705", DBL_MAX, 2990, 2985);
    RunAnswering([&] { List()->SendCloseOrder(Row(L"m2705", '2'), 100, 0); }, answers);
    EXPECT_TRUE(SentOrders().empty());
    EXPECT_EQ(std::count(answers.messages.begin(), answers.messages.end(), L"当前没有有效的行情价格，不能平仓"), 2);
    EXPECT_TRUE(answers.confirmation.empty());
}

TEST_F(PositionListTest, ClosingTodayAndEarlierDaysOnShfeAndIneSplitsTheOrder) {
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("sc2703", 482.1, 482.3, 482.2);
    Load({{"cu2702", "SHFE", '2', '1', 2, 860000},
          {"cu2702", "SHFE", '2', '2', 3, 1290000},
          {"sc2703", "INE", '3', '1', 1, 482000}});
    Answers answers;
    RunAnswering([&] { List()->SendCloseOrder(Row(L"cu2702", '2'), 100, 0); }, answers);
    RunAnswering([&] { List()->SendCloseOrder(Row(L"sc2703", '3'), 100, 0); }, answers);
    const auto orders = SentOrders();
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0].CombOffsetFlag[0], THOST_FTDC_OF_CloseToday);
    EXPECT_EQ(orders[0].VolumeTotalOriginal, 2);
    EXPECT_EQ(orders[1].CombOffsetFlag[0], THOST_FTDC_OF_CloseYesterday);
    EXPECT_EQ(orders[1].VolumeTotalOriginal, 3);
    EXPECT_EQ(orders[2].CombOffsetFlag[0], THOST_FTDC_OF_CloseToday);
    EXPECT_EQ(orders[2].Direction, THOST_FTDC_D_Buy);
}

TEST_F(PositionListTest, TheCloseButtonAsksForAPositionThenClosesTheChosenOne) {
    StoreQuote("m2705", 2980, 2990, 2985);
    Load({{"m2705", "DCE", '2', '2', 3, 90000}});
    Answers answers;
    RunAnswering(
        [&] {
            Click(L"query_container_close");
            GuiTesting::Flush();
        },
        answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"请先选择持仓合约再继续操作"));
    ChooseRow(1);
    RunAnswering(
        [&] {
            Click(L"query_container_close");
            GuiTesting::Flush();
        },
        answers);
    EXPECT_EQ(SentVolume(), 3);
    // The close popup's half: 1 of 3 lots.
    RunAnswering(
        [&] {
            SendMessageW(m_window->GetHWND(), WM_POSITION_CLOSE_SELECTED, 0, 2);
            GuiTesting::Flush();
        },
        answers);
    EXPECT_EQ(SentVolume(), 4);
}

// --- Close and reverse ---

// The close at the price of the confirmation, the open once it has traded, at the ask of that moment.
TEST_F(PositionListTest, AReverseClosesAndOpensTheOppositeAtTheTick) {
    ReadyToTrade();
    StoreQuote("sc2703", 482.1, 482.3, 482.2);
    Load({{"sc2703", "INE", '3', '1', 2, 964000}});
    Answers answers;
    int result = 0;
    RunAnswering([&] { result = List()->Backhand(Row(L"sc2703", '3'), 0); }, answers);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, L"空反多"));
    // The open waits for the close.
    ASSERT_EQ(SentOrders().size(), 1u);
    StoreQuote("sc2703", 482.5, 482.7, 482.6);
    FillLastOrder(*m_probe, SentOrders()[0]);
    const auto orders = SentOrders();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].Direction, THOST_FTDC_D_Buy);
    EXPECT_EQ(orders[0].CombOffsetFlag[0], THOST_FTDC_OF_CloseToday);
    EXPECT_EQ(orders[1].Direction, THOST_FTDC_D_Buy);
    EXPECT_EQ(orders[1].CombOffsetFlag[0], THOST_FTDC_OF_Open);
    // Not 482.29998779 as the float of the record holds it.
    EXPECT_NEAR(orders[0].LimitPrice, 482.3, 1e-9);
    EXPECT_NEAR(orders[1].LimitPrice, 482.7, 1e-9);
    for (const auto& order : orders) {
        EXPECT_EQ(order.VolumeTotalOriginal, 2);
    }
    RunAnswering([&] { FillLastOrder(*m_probe, orders[1]); }, answers);
    EXPECT_TRUE(answers.messages.empty()) << "a reverse done without a wait is told by its fills alone";
}

// Two reverses wait for their closes at once: the outcome of each is told, the earlier one's too.
TEST_F(PositionListTest, EachReverseThatFallsShortIsToldAlsoWhenAnotherWasAskedForAfterIt) {
    ReadyToTrade();
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("sc2703", 482.1, 482.3, 482.2);
    Load({{"cu2702", "SHFE", '2', '2', 2, 1720000}, {"sc2703", "INE", '3', '1', 3, 1446000}});
    Answers answers;
    RunAnswering([&] { List()->Backhand(Row(L"cu2702", '2'), 0); }, answers);
    RunAnswering([&] { List()->Backhand(Row(L"sc2703", '3'), 0); }, answers);
    const auto closes = SentOrders();
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_TRUE(answers.messages.empty());
    RunAnswering([&] { FillLastOrder(*m_probe, closes[0], 1); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"反手未完成：平仓成交1手（共2手），未开新仓"));
    RunAnswering([&] { FillLastOrder(*m_probe, closes[1], 0); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"反手失败：平仓委托未成交，未开新仓"));
    EXPECT_EQ(SentOrders().size(), 2u) << "a close that ended short opens nothing";
    // Told once: later looks say nothing more.
    const size_t told = answers.messages.size();
    RunAnswering([] { FUTURES::BackHandInterface::GetInstance()->FollowRequests(); }, answers);
    EXPECT_EQ(answers.messages.size(), told);
}

DWORD g_serviceNow = 0;
DWORD WINAPI ServiceClock() {
    return g_serviceNow;
}

// A reverse whose close works for a while is told as still under way, never as failed; its outcome is told when it
// comes, a success too.
TEST_F(PositionListTest, AReverseStillUnderWayIsToldSoAndItsOutcomeAfter) {
    ReadyToTrade();
    FUTURES::BackHandInterface* service = FUTURES::BackHandInterface::GetInstance();
    service->SetClock(ServiceClock);
    StoreQuote("sc2703", 482.1, 482.3, 482.2);
    Load({{"sc2703", "INE", '3', '1', 2, 964000}});
    Answers answers;
    RunAnswering([&] { List()->Backhand(Row(L"sc2703", '3'), 0); }, answers);
    ASSERT_EQ(SentOrders().size(), 1u);
    g_serviceNow += FUTURES::BackHandInterface::kWorkingNoticeMilliseconds;
    RunAnswering([&] { service->FollowRequests(); }, answers);
    const std::wstring working = L"反手进行中：平仓委托尚未全部成交，全部平仓后将反向开仓2手";
    EXPECT_EQ(std::count(answers.messages.begin(), answers.messages.end(), working), 1);
    g_serviceNow += 10000;
    RunAnswering([&] { service->FollowRequests(); }, answers);
    EXPECT_EQ(std::count(answers.messages.begin(), answers.messages.end(), working), 1) << "told once";
    EXPECT_FALSE(std::any_of(answers.messages.begin(), answers.messages.end(),
                             [](const std::wstring& text) { return text.find(L"失败") != std::wstring::npos; }));
    RunAnswering([&] { FillLastOrder(*m_probe, SentOrders()[0]); }, answers);
    ASSERT_EQ(SentOrders().size(), 2u);
    RunAnswering([&] { FillLastOrder(*m_probe, SentOrders()[1]); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"反手完成：平仓2手，反向开仓2手已成交"));
}

// Today's and earlier days' lots are reversed together: the close goes out per day, the open for them all.
TEST_F(PositionListTest, AReverseTakesTodaysAndEarlierDaysLots) {
    ReadyToTrade();
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("sc2703", 482.1, 482.3, 482.2);
    struct Case {
        std::vector<PositionRow> rows;
        const wchar_t* code;
        char direction;
        const wchar_t* operation;
        int today;
        int earlier;
        double price; // the reverse's side: a long is sold at the bid, a short bought at the ask
    };
    const Case cases[] = {
        {{{"cu2702", "SHFE", '2', '1', 2, 860000}, {"cu2702", "SHFE", '2', '2', 3, 1290000}},
         L"cu2702",
         '2',
         L"多反空",
         2,
         3,
         86090},
        {{{"sc2703", "INE", '3', '2', 1, 482000}, {"sc2703", "INE", '3', '1', 2, 964000}},
         L"sc2703",
         '3',
         L"空反多",
         2,
         1,
         482.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Load(c.rows);
        const size_t first = SentOrders().size();
        Answers answers;
        int result = 0;
        RunAnswering([&] { result = List()->Backhand(Row(c.code, c.direction), 0); }, answers);
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, c.operation));
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, std::to_wstring(c.today + c.earlier) + L" 手"));
        const char side = c.direction == '2' ? THOST_FTDC_D_Sell : THOST_FTDC_D_Buy;
        const auto closes = SentOrders();
        ASSERT_EQ(closes.size(), first + 2);
        EXPECT_EQ(closes[first].CombOffsetFlag[0], THOST_FTDC_OF_CloseToday);
        EXPECT_EQ(closes[first].VolumeTotalOriginal, c.today);
        EXPECT_EQ(closes[first + 1].CombOffsetFlag[0], THOST_FTDC_OF_CloseYesterday);
        EXPECT_EQ(closes[first + 1].VolumeTotalOriginal, c.earlier);
        FillOrdersFrom(first);
        const auto orders = SentOrders();
        ASSERT_EQ(orders.size(), first + 3);
        EXPECT_EQ(orders.back().CombOffsetFlag[0], THOST_FTDC_OF_Open);
        EXPECT_EQ(orders.back().VolumeTotalOriginal, c.today + c.earlier);
        for (size_t i = first; i < orders.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "i " << i);
            EXPECT_EQ(orders[i].Direction, side);
            EXPECT_NEAR(orders[i].LimitPrice, c.price, 1e-9);
        }
    }
}

// The user's preferred reverse price, as the settings number it (0 queue, 1 counterparty, 2 market, 3 and 4 last,
// 5 over), priced on the side of the new position: a long becomes short and sells, a short becomes long and buys.
TEST_F(PositionListTest, TheReverseAtThePreferredPriceTakesThePriceOfTheNewSide) {
    ReadyToTrade();
    // cu2702: bid 86090, ask 86110, last 86100, limits 80000 and 92000, tick 10; sc2703: 482.1, 482.3, 482.2,
    // tick 0.1.
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("sc2703", 482.1, 482.3, 482.2);
    const std::wstring settings = TerminalPath::SettingsFile();
    struct Case {
        const char* preference;
        const wchar_t* code;
        char direction;
        double price;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {"0", L"cu2702", '2', 86110, L"86110(排队价)"}, {"1", L"cu2702", '2', 86090, L"86090(对手价)"},
        {"2", L"cu2702", '2', 80000, L"80000(市价)"},   {"3", L"cu2702", '2', 86100, L"86100(最新价)"},
        {"4", L"cu2702", '2', 86100, L"86100(最新价)"}, {"5", L"cu2702", '2', 86080, L"86080(超价)"},
        {"0", L"sc2703", '3', 482.1, L"482.1(排队价)"}, {"1", L"sc2703", '3', 482.3, L"482.3(对手价)"},
        {"5", L"sc2703", '3', 482.4, L"482.4(超价)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preference " << c.preference << " direction " << c.direction);
        const std::wstring preference(c.preference, c.preference + 1);
        WritePrivateProfileStringW(L"Prefer.000001", L"ReverseOrderPrice", preference.c_str(), settings.c_str());
        Load({{WideToGbk(c.code).c_str(), c.code == std::wstring(L"cu2702") ? "SHFE" : "INE", c.direction, '1', 1,
               1000}});
        const size_t first = SentOrders().size();
        Answers answers;
        RunAnswering([&] { List()->Backhand(Row(c.code, c.direction), -1); }, answers);
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, c.shown));
        const auto sent = SentOrders();
        ASSERT_EQ(sent.size(), first + 1);
        EXPECT_NEAR(sent.back().LimitPrice, c.price, 1e-9);
        EXPECT_EQ(sent.back().Direction, c.direction == '2' ? THOST_FTDC_D_Sell : THOST_FTDC_D_Buy);
        // Settled, so that the next reverse starts from nothing under way.
        FillOrdersFrom(first);
    }
    WritePrivateProfileStringW(L"Prefer.000001", L"ReverseOrderPrice", nullptr, settings.c_str());
}

TEST_F(PositionListTest, ADeclinedOrImpossibleReverseSendsNothing) {
    Load({{"cu2702", "SHFE", '2', '1', 3, 1290000}});
    Answers answers;
    RunAnswering([&] { List()->Backhand(Row(L"cu2702", '2'), 0); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"合约无成交数据，不能反手"));
    StoreQuote("cu2702", DBL_MAX, 86110, 86100);
    RunAnswering([&] { List()->Backhand(Row(L"cu2702", '2'), 0); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"当前没有有效的行情价格，不能反手"));
    StoreQuote("cu2702", 86090, 86110, 86100);
    answers.confirm = false;
    RunAnswering([&] { List()->Backhand(Row(L"cu2702", '2'), 0); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, L"多反空"));
    EXPECT_TRUE(SentOrders().empty());
    Load({{"cu2702C82000", "SHFE", '2', '1', 1, 1000}});
    RunAnswering([&] { List()->Backhand(Row(L"cu2702C82000", '2'), 0); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"期权交易暂不支持该操作"));
    EXPECT_TRUE(SentOrders().empty());
}

// The reverse confirmation estimates the margin of the lots it opens: multiple × last price × ratio × lots, with
// m2705's 10 t a lot, its last price 2985 and the ratio 0.07, at no decimals:
//   long 5 lots, 多反空:  10 × 2985 × 0.07 × 5 = 10,447.5, shown "10448" (without the multiple: 1,044.75, "1045")
//   short 2 lots, 空反多: 10 × 2985 × 0.07 × 2 = 4,179
// The operation shows in the colour of the side the reverse opens: a sell's fall colour, a buy's rise colour.
TEST_F(PositionListTest, TheReverseConfirmationEstimatesItsLotsMarginAndShowsItsSide) {
    StoreQuote("m2705", 2980, 2990, 2985);
    const CThostFtdcInstrumentMarginRateField rate = MarginRateRecord("m2705").ByMoney(0.07, 0.07);
    m_probe->StoreMarginRate("m2705", &rate);
    Load({{"m2705", "DCE", '2', '2', 5, 149000}, {"m2705", "DCE", '3', '2', 2, 59800}});
    const DialogSkin skin = DialogSkin::Current();
    struct Case {
        char direction;
        const wchar_t* operation;
        COLORREF colour;
        const wchar_t* lots;
        const wchar_t* estimate;
    };
    const Case cases[] = {
        {'2', L"多反空", skin.fall, L"5 手", L"10448"},
        {'3', L"空反多", skin.rise, L"2 手", L"4179"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        Answers answers;
        answers.confirm = false;
        RunAnswering([&] { List()->Backhand(Row(L"m2705", c.direction), 0); }, answers);
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, c.operation));
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, c.lots));
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, c.estimate));
        EXPECT_EQ(answers.confirmationColours[c.operation], c.colour);
    }
    EXPECT_TRUE(SentOrders().empty());
}

// Another account logged in while the reverse confirmation stayed open: the position and its lots were the first
// account's, so nothing goes out; the same account logged in again still reverses.
TEST_F(PositionListTest, AReverseConfirmationOutlivingItsAccountSendsNothing) {
    ReadyToTrade();
    StoreQuote("sc2703", 482.1, 482.3, 482.2);
    Load({{"sc2703", "INE", '3', '1', 2, 964000}});
    struct Case {
        const char* loggedInMeanwhile;
        int result;
        size_t sent;
    };
    const Case cases[] = {{"000003", 0, 0}, {"000001", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loggedInMeanwhile);
        SetIdentity("000001");
        Answers answers;
        answers.whileConfirming = [&] { SetIdentity(c.loggedInMeanwhile); };
        int result = -1;
        RunAnswering([&] { result = List()->Backhand(Row(L"sc2703", '3'), 0); }, answers);
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, L"空反多"));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(SentOrders().size(), c.sent);
        EXPECT_EQ(DialogProbe::Shows(answers.messages, L"交易账号已变更，该反手委托未发送，请重新反手"), c.sent == 0);
        if (c.sent > 0) {
            RunAnswering([&] { FillLastOrder(*m_probe, SentOrders().back(), 0); }, answers);
        }
    }
}

TEST_F(PositionListTest, TheReverseButtonReversesTheChosenPosition) {
    ReadyToTrade();
    StoreQuote("cu2702", 86090, 86110, 86100);
    Load({{"cu2702", "SHFE", '2', '1', 1, 430000}});
    ChooseRow(1);
    Answers answers;
    RunAnswering(
        [&] {
            Click(L"query_container_backhand");
            GuiTesting::Flush();
        },
        answers);
    ASSERT_EQ(SentOrders().size(), 1u);
    FillLastOrder(*m_probe, SentOrders()[0]);
    const auto orders = SentOrders();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].Direction, THOST_FTDC_D_Sell);
    EXPECT_EQ(orders[0].CombOffsetFlag[0], THOST_FTDC_OF_CloseToday);
    EXPECT_EQ(orders[1].Direction, THOST_FTDC_D_Sell);
    EXPECT_EQ(orders[1].CombOffsetFlag[0], THOST_FTDC_OF_Open);
    FillLastOrder(*m_probe, orders[1]);
}

// --- Menus and further actions ---

TEST_F(PositionListTest, TheRowMenuOffersTheCloseKindsASeparatorAndTheSettings) {
    Load({{"m2705", "DCE", '2', '2', 1, 30000}});
    const tagMenuQuoteListParam row = List()->MakeMenuParam(100, 120, true);
    EXPECT_EQ(row.strMenuName, L"CONTEXT_MENU_TRADE_POSITION");
    EXPECT_EQ(row.x, 100);
    EXPECT_EQ(row.y, 120);
    ASSERT_EQ(row.items.size(), 3u);
    EXPECT_EQ(row.items[0].strText, L"平仓,>");
    ASSERT_EQ(row.items[0].children.size(), 4u);
    const wchar_t* kinds[] = {L"最新价", L"对手价", L"排队价", L"市价"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        EXPECT_EQ(row.items[0].children[i].strText, kinds[i]);
        EXPECT_EQ(row.items[0].children[i].strParentText, L"平仓,>");
    }
    EXPECT_TRUE(row.items[1].bSeparator);
    EXPECT_EQ(row.items[2].strText, L"列表设置,>");
    const tagMenuQuoteListParam header = List()->MakeMenuParam(0, 0, false);
    ASSERT_EQ(header.items.size(), 1u);
    EXPECT_EQ(header.items[0].strText, L"列表设置,>");
    // The terminal's menu dialogs take the parameter and show themselves.
    EXPECT_TRUE(List()->ShowContextMenu(100, 100));
    GuiTesting::Flush();
    DialogProbe::CloseOpenPopups();
    EXPECT_TRUE(List()->ShowListSettingsMenu(100, 100));
    GuiTesting::Flush();
    DialogProbe::CloseOpenPopups();
}

TEST_F(PositionListTest, MenuEntriesActOnTheChosenPosition) {
    StoreQuote("m2705", 2980, 2990, 2985);
    Load({{"m2705", "DCE", '2', '2', 2, 60000}, {"cu2702C82000", "SHFE", '2', '1', 1, 1000}});
    ChooseRow(RowOf(L"m2705", '2'));
    Answers answers;
    RunAnswering([&] { List()->OnMenuItem(L"挂单全撤", 0); }, answers);
    EXPECT_TRUE(answers.messages.empty());
    List()->OnMenuItem(L"新建止盈止损", 0);
    const auto& panel = FUTURES::ConditionInterface::GetInstance()->GetLastPanelRequest();
    EXPECT_EQ(panel.kind, 2);
    EXPECT_EQ(panel.instrument, "m2705");
    EXPECT_EQ(panel.tradeSource, 206);
    RunAnswering([&] { List()->OnMenuItem(L"平仓,>,对手价", 0); }, answers);
    ASSERT_EQ(SentOrders().size(), 1u);
    EXPECT_DOUBLE_EQ(SentOrders()[0].LimitPrice, 2980);
    RunAnswering([&] { List()->OnMenuItem(L"反手,>,最新价", 0); }, answers);
    EXPECT_EQ(SentOrders().size(), 1u);
    ChooseRow(RowOf(L"cu2702C82000", '2'));
    RunAnswering([&] { List()->OnMenuItem(L"新建止盈止损", 0); }, answers);
    EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"期权交易暂不支持该操作"));
}

// Every price word of the close submenu and of the reverse submenu, for a long and a short of cu2702 (tick 10,
// limits 80000 and 92000) at bid 86000, ask 86020 and last 86010:
//   close a long, selling:    最新价 86010, 对手价 the bid 86000, 排队价 the ask 86020, 市价 the limit-down 80000,
//                             超价 as 对手价
//   close a short, buying:    最新价 86010, 对手价 the ask 86020, 排队价 the bid 86000, 市价 the limit-up 92000
//   reverse a long, selling:  对手价 the bid 86000, 超价 a tick below it 85990, 市价 the limit-down 80000
//   reverse a short, buying:  对手价 the ask 86020, 超价 a tick above it 86030, 市价 the limit-up 92000
// A close goes out at its price; a reverse is declined once its confirmation showed the price.
TEST_F(PositionListTest, EachPriceWordOfTheMenusTakesItsOwnPrice) {
    StoreQuote("cu2702", 86000, 86020, 86010);
    Load({{"cu2702", "SHFE", '2', '1', 1, 430000}, {"cu2702", "SHFE", '3', '1', 1, 430000}});
    struct Case {
        const wchar_t* entry;
        char direction;
        double price; // what a close goes out at; a reverse's is read in its confirmation
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"平仓,>,最新价", '2', 86010, L"86010(最新价)"}, {L"平仓,>,对手价", '2', 86000, L"86000(对手价)"},
        {L"平仓,>,排队价", '2', 86020, L"86020(排队价)"}, {L"平仓,>,市价", '2', 80000, L"80000(市价)"},
        {L"平仓,>,超价", '2', 86000, L"86000(对手价)"},   {L"平仓,>,最新价", '3', 86010, L"86010(最新价)"},
        {L"平仓,>,对手价", '3', 86020, L"86020(对手价)"}, {L"平仓,>,排队价", '3', 86000, L"86000(排队价)"},
        {L"平仓,>,市价", '3', 92000, L"92000(市价)"},     {L"平仓,>,超价", '3', 86020, L"86020(对手价)"},
        {L"反手,>,对手价", '2', 86000, L"86000(对手价)"}, {L"反手,>,超价", '2', 85990, L"85990(超价)"},
        {L"反手,>,市价", '2', 80000, L"80000(市价)"},     {L"反手,>,对手价", '3', 86020, L"86020(对手价)"},
        {L"反手,>,超价", '3', 86030, L"86030(超价)"},     {L"反手,>,市价", '3', 92000, L"92000(市价)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ChooseRow(RowOf(L"cu2702", c.direction));
        const bool reverse = std::wstring(c.entry).starts_with(L"反手");
        const size_t before = SentOrders().size();
        Answers answers;
        answers.confirm = !reverse;
        RunAnswering([&] { List()->OnMenuItem(c.entry, 0); }, answers);
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, c.shown));
        if (reverse) {
            EXPECT_EQ(SentOrders().size(), before);
            continue;
        }
        ASSERT_EQ(SentOrders().size(), before + 1);
        EXPECT_DOUBLE_EQ(SentOrders().back().LimitPrice, c.price);
        EXPECT_EQ(SentOrders().back().Direction, c.direction == '2' ? THOST_FTDC_D_Sell : THOST_FTDC_D_Buy);
    }
}

// The row menu was opened for the account logged in when its row was chosen; an entry chosen after another
// account's login acts for none, with the refusal of its road. The quote belongs to no account.
TEST_F(PositionListTest, AMenuEntryChosenAfterAnotherAccountsLoginDoesNothing) {
    StoreQuote("m2705", 2980, 2990, 2985);
    struct Case {
        const wchar_t* entry;
        const char* loggedInMeanwhile;
        const wchar_t* refusal; // null: the entry acts
        size_t sent;
    };
    const Case cases[] = {
        {L"平仓,>,对手价", "000002", L"交易账号已变更，该委托未发送，请重新下单", 0},
        {L"平仓,>,对手价", "000001", nullptr, 1},
        {L"反手,>,对手价", "000002", L"交易账号已变更，该反手委托未发送，请重新反手", 0},
        {L"挂单全撤", "000002", nullptr, 0},
        {L"新建止盈止损", "000002", L"交易账号已变更，该委托未发送，请重新下单", 0},
        {L"新建条件单", "000002", L"交易账号已变更，该委托未发送，请重新下单", 0},
        {L"查看行情", "000002", nullptr, 0},
    };
    FUTURES::ConditionInterface* panels = FUTURES::ConditionInterface::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        SetIdentity("000001");
        Load({{"m2705", "DCE", '2', '2', 2, 60000}});
        ChooseRow(RowOf(L"m2705", '2'));
        panels->OpenConditionOrderPanel("", "", 0.0, 0, 0, false, false, nullptr);
        const size_t before = SentOrders().size();
        SetIdentity(c.loggedInMeanwhile);

        Answers answers;
        RunAnswering([&] { List()->OnMenuItem(c.entry, 0); }, answers);

        if (c.refusal != nullptr) {
            EXPECT_TRUE(DialogProbe::Shows(answers.messages, c.refusal));
            EXPECT_TRUE(answers.confirmation.empty());
            EXPECT_EQ(panels->GetLastPanelRequest().instrument, "");
        } else {
            EXPECT_TRUE(std::none_of(answers.messages.begin(), answers.messages.end(),
                                     [](const std::wstring& text) { return text.starts_with(L"交易账号已变更"); }));
        }
        EXPECT_EQ(SentOrders().size() - before, c.sent);
        EXPECT_TRUE(m_api.Calls("ReqOrderAction").empty());
    }
}

TEST_F(PositionListTest, ViewQuoteNamesTheContractOnceAndEscapesItsCode) {
    Load({{"cu2702", "SHFE", '2', '1', 1, 430000}, {"cu2702", "SHFE", '3', '1', 1, 430000}});
    ChooseRow(1);
    List()->ViewQuote();
    const CString params = StyleManager::GetInstance()->GetOwnListParams();
    EXPECT_EQ(params, L"<params><code>cu2702</code><market>113</market><activeby>TradePositon</activeby></params>");
    EXPECT_EQ(OwnChoiceInterface::GetInstance()->GetTempCodelist().size(), 1u);
    EXPECT_EQ(DPosition::QuotePageParams(L"a<b>&\"c'", 1),
              L"<params><code>a&lt;b&gt;&amp;&quot;c&apos;</code><market>1</market><activeby>TradePositon</activeby>"
              L"</params>");
}

// --- Looks ---

class PositionListLooks : public PositionListTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(PositionListLooks, ShowsRowsAndTheTotalInBothSkins) {
    const auto [skin, percent] = GetParam();
    const ScopedDpi scaled(percent, 100, DPI_MODE_SYSTEM);
    const ScopedSkinColour colour(skin);
    CreateWindowInHost(1180 * percent / 100, 305 * percent / 100);
    ResLoadColor::SetControlColor(skin, &Manager());
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("m2705", 2980, 2990, 2985);
    StoreAccount("000001");
    Load({{"cu2702", "SHFE", '2', '1', 2, 860000},
          {"m2705", "DCE", '3', '2', 1, 29000},
          {"cu2702C82000", "SHFE", '2', '1', 1, 1000},
          {"zz9999", "CZCE", '2', '2', 7, 70000}});
    ChooseRow(2);
    SendMessageW(m_window->GetHWND(), WM_SKIN_CHANGED, 0, 0);
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    const std::wstring name = L"PositionList_skin" + std::to_wstring(skin) + L"_" + std::to_wstring(percent);
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), name.c_str()).empty());
    ResLoadColor::SetControlColor(1, &Manager());
}

INSTANTIATE_TEST_SUITE_P(Skins, PositionListLooks,
                         testing::Values(std::make_tuple(1, 100), std::make_tuple(2, 100), std::make_tuple(1, 150)));

// Counts the settings-icon clicks the grid reports.
class IconClicks : public INotifyUI {
public:
    void Notify(TNotifyUI& msg) override {
        if (msg.sType == DUI_MSGTYPE_GRIDICONCLICK) {
            ++count;
        }
    }
    int count = 0;
};

TEST_F(PositionListTest, TheSettingsColumnHasTheIconAndNoCells) {
    Load({{"m2705", "DCE", '2', '2', 1, 30000}});
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    auto* grid = static_cast<DPositionList*>(Grid());
    const int last = grid->GetColumnCount() - 1;
    RECT cell = {};
    ASSERT_TRUE(grid->GetCellRect(1, last, cell));
    EXPECT_EQ(grid->GetCellFromPt(POINT{cell.left + 5, cell.top + 5}).col, -1);
    EXPECT_LE(grid->GetTitleDragFixedCellRange().maxCol, last - 1);
    const RECT icon = grid->GetIconRect();
    ASSERT_LT(icon.left, icon.right) << "no icon painted";
    const POINT inside{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    const POINT outside{icon.left - 40, inside.y};
    IconClicks clicks;
    Manager().AddNotifier(&clicks);
    grid->OnLButtonDown(0, inside);
    grid->OnLButtonUp(0, outside);
    grid->OnLButtonDown(0, outside);
    grid->OnLButtonUp(0, inside);
    EXPECT_EQ(clicks.count, 0);
    grid->OnLButtonDown(0, inside);
    grid->OnLButtonUp(0, inside);
    EXPECT_EQ(clicks.count, 1);
    Manager().RemoveNotifier(&clicks);
    DialogProbe::CloseOpenPopups();
}

TEST(PositionLayoutTest, ReadsItsBandAndStripWithOrWithoutHash) {
    DPositionLayout a;
    a.SetAttribute(L"btnbk", L"#FF2A2218");
    a.SetAttribute(L"BorderPadding", L"#6");
    DPositionLayout b;
    b.SetAttribute(L"btnbk", L"FF2A2218");
    EXPECT_EQ(a.GetStripColor(), 0xFF2A2218u);
    EXPECT_EQ(b.GetStripColor(), a.GetStripColor());
    EXPECT_EQ(a.GetBandHeight(), 6);
}

} // namespace
