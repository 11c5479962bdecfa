#include "OrderRecord.h"
#include "DialogProbe.h"
#include "DuiControlTesting.h"
#include "FixedDpi.h"
#include "GuiTesting.h"
#include "TradeWindowTesting.h"
#include "WindowCapture.h"

#include "CGlobalEnv.h"
#include "CNrvDialog.h"
#include "CPackager.h"
#include "CtpCodes.h"
#include "CTradeCoperation.h"
#include "ConditionInterface.h"
#include "CtpFieldText.h"
#include "DGridCtrl.h"
#include "DHangOrder.h"
#include "DPosition.h"
#include "DTradeOrderEmpty.h"
#include "IDialogFactory.h"
#include "ModalScript.h"
#include "QueryMessages.h"
#include "StyleManager.h"
#include "ResLoadColor.h"
#include "TerminalDialogs.h"
#include "TerminalPath.h"
#include "TradeDataId.h"
#include "TradeModule.h"
#include "TradeOrderPriceChangeParam.h"
#include "tagGridEvent.h"
#include "tagMenuQuoteListParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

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
    char orderType = '0';
};

std::string KeyOfShape(const OrderShape& shape) {
    return std::to_string(shape.front) + "/" + std::to_string(shape.session) + "/" + shape.ref;
}

CThostFtdcOrderField MakeWorkingOrder(const OrderShape& shape) {
    return OrderRecord()
        .Instrument(shape.instrument)
        .Key(shape.front, shape.session, shape.ref)
        .ExchangeKey("T1", KeyOfShape(shape))
        .Inserted(shape.date, shape.time)
        .Status(shape.status, '3')
        .Side(shape.direction, shape.offset)
        .Type(shape.orderType)
        .Volume(3, 0);
}

std::string KeyText(const CThostFtdcOrderField& order) {
    return std::to_string(order.FrontID) + "/" + std::to_string(order.SessionID) + "/" + FieldText(order.OrderRef);
}

class HangOrderTest : public TradeWindowTest {
protected:
    DHangOrder* List() { return static_cast<DHangOrder*>(Control(L"hang_order")); }
    DGridCtrl* Grid() { return List()->GetGrid(); }

    // The day's orders as an order query answers them, then the list's refresh.
    void StoreOrders(const std::vector<OrderShape>& shapes) {
        if (shapes.empty()) {
            m_probe->StoreOrders(nullptr, true);
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
            const CThostFtdcOrderField order = MakeWorkingOrder(shapes[i]);
            m_probe->StoreOrders(&order, i + 1 == shapes.size());
        }
        List()->Refresh();
    }
    // One order return, then the list's refresh.
    void Return(const OrderShape& shape) {
        m_probe->UpdateOrderFromReturn(MakeWorkingOrder(shape));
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

TEST_F(HangOrderTest, OrdersOfTheSameSecondComeNewestFirstToo) {
    StoreOrders({{1, 10, "1", "09:00:01"}, {1, 10, "2", "09:00:01"}});
    Return({2, 20, "1", "09:00:01"});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2/20/1", "1/10/2", "1/10/1"}));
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

// Another account logged in while a cancel question stayed open: the orders asked about were the first account's,
// so nothing is cancelled and the user is told; the same account logged in again cancels as asked.
TEST_F(HangOrderTest, ACancelQuestionOutlivingItsAccountCancelsNothing) {
    struct Case {
        const char* name;
        bool all;
        const char* loggedInMeanwhile;
        size_t cancelled;
    };
    const Case cases[] = {{"one, another account", false, "000003", 0},
                          {"all, another account", true, "000003", 0},
                          {"one, the same account", false, "000001", 1},
                          {"all, the same account", true, "000001", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_api.calls.clear();
        SetIdentity("000001");
        StoreOrders({{1, 10, "1", "09:00:01"}, {1, 10, "2", "09:00:02"}});
        Grid()->SetFocusRow(1);
        Answers answers;
        answers.whileAsking = [&] { SetIdentity(c.loggedInMeanwhile); };
        RunAnswering(
            [&] {
                if (c.all) {
                    Click(L"query_container_cancel_all");
                } else {
                    Post(WM_CANCEL_SELECTED_ORDER);
                }
            },
            answers);
        EXPECT_EQ(Cancelled().size(), c.cancelled);
        EXPECT_EQ(DialogProbe::Shows(answers.messages, L"交易账号已变更，该撤单未发送，请重新撤单"), c.cancelled == 0);
    }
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
        SCOPED_TRACE(::testing::Message() << "direction " << c.direction << " status " << c.status << " submit "
                                          << c.submit << " offset " << c.offset);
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

// "挂单全撤" of the positions menu changes nothing, also with orders working: the working orders are cancelled from
// their own list.
TEST_F(HangOrderTest, ThePositionsMenusCancelAllChangesNothing) {
    StoreOrders({{1, 10, "1", "09:00:01"}, {1, 10, "2", "09:00:02"}, {1, 10, "3", "09:00:03", "20261216", '0'}});
    auto* positions = static_cast<DPosition*>(Control(L"position"));
    ASSERT_NE(positions, nullptr);
    Answers answers;
    RunAnswering([&] { positions->OnMenuItem(L"挂单全撤", 0); }, answers);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_TRUE(Cancelled().empty());
    EXPECT_EQ(List()->Orders().size(), 2u);
}

// A click on an order's contract link: its chart, except for a combination, which has none and says so.
TEST_F(HangOrderTest, AContractLinkShowsItsChartAndACombinationSaysItHasNone) {
    StoreOrders({{1, 10, "1", "09:00:01", "20261216", '3', '0', '0', "cu2702"},
                 {1, 10, "2", "09:00:02", "20261216", '3', '0', '0', "SP cu2702&cu2703", THOST_FTDC_ORDT_Combination}});
    ASSERT_EQ(Rows(), (std::vector<std::string>{"1/10/2", "1/10/1"}));
    StyleManager::GetInstance()->SwitchToKLinePage(MarketCode());
    Answers plain;
    RunAnswering(
        [this] {
            Grid()->SendMessageToParent(2, 1, GRID_CODE_HOVERTEXT, 0);
            GuiTesting::Flush();
        },
        plain);
    EXPECT_TRUE(plain.messages.empty());
    EXPECT_STREQ(StyleManager::GetInstance()->GetKLineCode().szCode, "cu2702");
    EXPECT_EQ(Grid()->GetFocusRow(), 2);
    StyleManager::GetInstance()->SwitchToKLinePage(MarketCode());
    Answers combination;
    RunAnswering(
        [this] {
            Grid()->SendMessageToParent(1, 1, GRID_CODE_HOVERTEXT, 0);
            GuiTesting::Flush();
        },
        combination);
    EXPECT_TRUE(DialogProbe::Shows(combination.messages, L"组合持仓不支持查看行情"));
    EXPECT_STREQ(StyleManager::GetInstance()->GetKLineCode().szCode, "");
    // A plain click selects the row and shows nothing.
    Answers click;
    RunAnswering(
        [this] {
            Grid()->SendMessageToParent(2, 0, GRID_CODE_CLICK, 0);
            GuiTesting::Flush();
        },
        click);
    EXPECT_TRUE(click.messages.empty());
    EXPECT_EQ(Grid()->GetFocusRow(), 2);
}

// The menu's entries are kept in the environment under the menu's name, as the terminal's pages read them.
TEST_F(HangOrderTest, TheMenuIsKeptInTheEnvironmentUnderItsName) {
    StoreOrders({{1, 10, "1", "09:00:01"}});
    ASSERT_TRUE(List()->ShowContextMenu(20, 20));
    if (HWND popup = GuiTesting::FindThreadWindow(L"CONTEXT_MENU_HANG_ORDER")) {
        ::PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    GuiTesting::Flush();
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    ASSERT_NE(env, nullptr);
    IUnknown* context =
        env->AccessContext(L"CONTEXT_MENU_HANG_ORDER", L"CONTEXT_MENU_HANG_ORDER", __FILE__, __LINE__, nullptr);
    env->Release();
    auto* box = CPackager<tagMenuQuoteListParam>::FromUnknown(context);
    ASSERT_NE(box, nullptr);
    const tagMenuQuoteListParam menu = box->GetData();
    context->Release();
    EXPECT_EQ(std::wstring(menu.strMenuName.GetString()), L"CONTEXT_MENU_HANG_ORDER");
    std::vector<std::wstring> entries;
    for (const tagMenuQuoteListItem& item : menu.items) {
        entries.emplace_back(item.strText.GetString());
    }
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"撤单,[双击]", L"一键全撤"}));
    // The kept entries act as the shown menu's do.
    Answers answers;
    RunAnswering([&] { menu.itemCallback(L"一键全撤", 0); }, answers);
    EXPECT_EQ(Cancelled(), std::vector<std::string>{"1/10/1"});
}

// How often the terminal's trade log holds the text (UTF-8).
int TradeLogCount(const std::string& text) {
    std::ifstream in(std::filesystem::path(TerminalPath::InExeDirectory(L"log\\TradeLog.log")), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string log = bytes.str();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

bool Has(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

HWND EditOf(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (_wcsicmp(name, L"Edit") == 0) {
            return child;
        }
    }
    return nullptr;
}

class HangOrderPriceTest : public HangOrderTest {
protected:
    void SetUp() override {
        HangOrderTest::SetUp();
        SetUser();
        StoreQuote("cu2702", 85990, 86010, 86000);
    }
    void TearDown() override {
        TradeModule::ClearUser();
        FUTURES::ConditionInterface::GetInstance()->SetConditionOrders({});
        HangOrderTest::TearDown();
    }
    static void SetUser() {
        TradeUser user;
        user.strUserId = L"000001";
        user.strAccount = L"000001";
        TradeModule::SetUser(user);
    }
    static IDialogFactory& Factory() { return *TerminalDialogFactory(); }
    const CThostFtdcOrderField& Order(const std::string& key) {
        const auto& orders = List()->Orders();
        const auto found = std::find_if(orders.begin(), orders.end(),
                                        [&key](const CThostFtdcOrderField& o) { return KeyText(o) == key; });
        EXPECT_NE(found, orders.end()) << key;
        return found != orders.end() ? *found : orders.front();
    }

    struct Outcome {
        int result = 0;
        double price = -1.0;
        int boxes = 0;
        std::vector<std::wstring> messages; // what the boxes said
        std::vector<std::wstring> dialog;   // the price dialog as it first showed
    };
    // ModifyOrderPrice with its boxes confirmed; while its price dialog is open, answer runs at every tick until
    // it is done.
    Outcome ChangePrice(int id, const CThostFtdcOrderField& order, std::function<bool(HWND)> answer) {
        Outcome outcome;
        ModalScript script;
        auto step = [&]() {
            if (HWND box = GuiTesting::FindThreadWindow(L"提示")) {
                const auto texts = GuiTesting::ChildTexts(box);
                outcome.messages.insert(outcome.messages.end(), texts.begin(), texts.end());
                ++outcome.boxes;
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            } else if (Factory().IsOpen(id, 0) && answer) {
                HWND dialog = Factory().Create(id, nullptr, 0)->GetSafeHwnd();
                if (IsWindowVisible(dialog)) {
                    if (outcome.dialog.empty()) {
                        outcome.dialog = GuiTesting::ChildTexts(dialog);
                    }
                    if (answer(dialog)) {
                        answer = nullptr;
                    }
                }
            }
            return false;
        };
        script.Run(
            [&] {
                outcome.result = List()->ModifyOrderPrice(id, order, &outcome.price);
                return INT_PTR(0);
            },
            {step}, [] { DialogProbe::CloseOpenPopups(); });
        EXPECT_FALSE(script.GaveUp());
        return outcome;
    }
    static std::function<bool(HWND)> Press(int button) {
        return [button](HWND dialog) {
            GuiTesting::PostClick(GetDlgItem(dialog, button));
            return true;
        };
    }
    // Nothing was sent for a price change, and the factory keeps no dialog of the id.
    void ExpectNothingLeft(int id) {
        EXPECT_FALSE(Factory().Close(id, 0)) << "dialog " << id << " was left with the factory";
        EXPECT_TRUE(SentOrders().empty());
        EXPECT_TRUE(Cancelled().empty());
    }
};

TEST_F(HangOrderPriceTest, EveryRefusalAnswersMinusOneAndLeavesNoDialog) {
    StoreOrders({{1, 10, "1", "09:00:01"},
                 {1, 10, "2", "09:00:02", "20261216", '3', '0', '0', "cu2702C82000"},
                 {1, 10, "3", "09:00:03", "20261216", '3', '0', '0', "m2705"},
                 {1, 10, "4", "09:00:04", "20261216", '3', '0', '0', "cu2702", '3'},
                 {1, 10, "5", "09:00:05"}});
    const CThostFtdcOrderField traded = Order("1/10/5");
    Return({1, 10, "5", "09:00:05", "20261216", '0'});
    const struct Case {
        const char* name;
        CThostFtdcOrderField order;
        std::function<void()> arrange;
        const wchar_t* modifyBox;
        const wchar_t* chaseBox;
        const char* logLine;
    } cases[] = {
        {"nobody logged in", Order("1/10/1"), [] { TradeModule::ClearUser(); }, nullptr, nullptr, nullptr},
        {"a linked stop-loss order", Order("1/10/1"),
         [] {
             FUTURES::ConditionOrderRecord linked;
             linked.kind = 5;
             linked.linkedOrderKey = "000001_SHFE_T1_1/10/1";
             FUTURES::ConditionInterface::GetInstance()->SetConditionOrders({linked});
         },
         L"本挂单有关联的止损止盈条件单，无法改价，可撤单后重新发起委托",
         L"本挂单有关联的止损止盈条件单，无法对价跟进，可撤单后重新发起委托", nullptr},
        {"a combination order", Order("1/10/4"), nullptr, L"该挂单暂不支持改价", L"该挂单暂不支持对价跟进", nullptr},
        {"an option", Order("1/10/2"), nullptr, L"期权挂单暂不支持改价，可撤单后重新发起委托",
         L"期权挂单暂不支持对价跟进，可撤单后重新发起委托", nullptr},
        {"no quote", Order("1/10/3"), nullptr, nullptr, nullptr, "[Hang Order]:获取涨跌幅价格失败"},
        {"an order no longer working", traded, nullptr, nullptr, nullptr, "[Hang Order]:生成撤单信息失败"},
    };
    const int sentLines = TradeLogCount("改价下单");
    for (const Case& c : cases) {
        for (const int id : {static_cast<int>(DLG_MODIFY_PRICE), static_cast<int>(DLG_CHASE_PRICE)}) {
            SCOPED_TRACE(std::string(c.name) + ", dialog " + std::to_string(id));
            SetUser();
            FUTURES::ConditionInterface::GetInstance()->SetConditionOrders({});
            if (c.arrange) {
                c.arrange();
            }
            const int logLines = c.logLine != nullptr ? TradeLogCount(c.logLine) : 0;
            const Outcome outcome = ChangePrice(id, c.order, Press(IDOK));
            EXPECT_EQ(outcome.result, -1);
            EXPECT_EQ(outcome.price, 0.0);
            EXPECT_TRUE(outcome.dialog.empty()) << "the price dialog showed";
            const wchar_t* box = id == DLG_CHASE_PRICE ? c.chaseBox : c.modifyBox;
            EXPECT_EQ(outcome.boxes, box != nullptr ? 1 : 0);
            if (box != nullptr) {
                EXPECT_TRUE(DialogProbe::Shows(outcome.messages, box));
            }
            if (c.logLine != nullptr) {
                EXPECT_EQ(TradeLogCount(c.logLine), logLines + 1);
            }
            ExpectNothingLeft(id);
        }
    }
    EXPECT_EQ(TradeLogCount("改价下单"), sentLines);
}

TEST_F(HangOrderPriceTest, ADialogAlreadyOpenIsRefusedAndStaysWithItsOwner) {
    StoreOrders({{1, 10, "1", "09:00:01"}});
    const CThostFtdcOrderField order = Order("1/10/1");
    for (const int id : {static_cast<int>(DLG_MODIFY_PRICE), static_cast<int>(DLG_CHASE_PRICE)}) {
        SCOPED_TRACE(::testing::Message() << "id " << id);
        int nested = 0;
        double nestedPrice = -1.0;
        bool stillOpen = false;
        const Outcome outer = ChangePrice(id, order, [&](HWND dialog) {
            nested = List()->ModifyOrderPrice(id, order, &nestedPrice);
            stillOpen = IsWindowVisible(dialog) && Factory().IsOpen(id, 0);
            GuiTesting::PostClick(GetDlgItem(dialog, IDCANCEL));
            return true;
        });
        EXPECT_EQ(nested, -1) << id;
        EXPECT_EQ(nestedPrice, 0.0) << id;
        EXPECT_TRUE(stillOpen) << "the second call closed the open dialog " << id;
        EXPECT_EQ(outer.result, 0) << id;
        EXPECT_EQ(outer.price, 0.0) << "cancelled " << id;
        ExpectNothingLeft(id);
    }
}

TEST_F(HangOrderPriceTest, AConfirmedDialogAnswersTheNewPriceAndSendsNothing) {
    StoreOrders({{1, 10, "1", "09:00:01"}, {1, 10, "2", "09:00:02", "20261216", '3', '1'}});
    const int sentLines = TradeLogCount("改价下单");
    auto typePrice = [](const wchar_t* price) {
        return [price](HWND dialog) {
            EXPECT_FALSE(SaveWindowPng(dialog, L"HangOrder_modify_price").empty());
            SetWindowTextW(EditOf(dialog), price);
            GuiTesting::PostClick(GetDlgItem(dialog, IDOK));
            return true;
        };
    };
    // The book moves while the chase dialog is open: the price is the one when the user confirmed.
    auto confirmAfterMove = [this](HWND dialog) {
        EXPECT_FALSE(SaveWindowPng(dialog, L"HangOrder_chase_price").empty());
        StoreQuote("cu2702", 85980.4, 86020.4, 86000);
        GuiTesting::PostClick(GetDlgItem(dialog, IDOK));
        return true;
    };
    const struct {
        const char* name;
        int id;
        const char* order;
        std::function<bool(HWND)> answer;
        double expected;
        const wchar_t* openClose;
    } cases[] = {
        {"chase a buy", DLG_CHASE_PRICE, "1/10/1", confirmAfterMove, 86020, L"买入开仓"},
        {"chase a sell", DLG_CHASE_PRICE, "1/10/2", confirmAfterMove, 85980, L"卖出开仓"},
        {"modify", DLG_MODIFY_PRICE, "1/10/1", typePrice(L"86500"), 86500, L"买入开仓"},
        {"modify, cancelled", DLG_MODIFY_PRICE, "1/10/2", Press(IDCANCEL), 0, L"卖出开仓"},
        {"chase, cancelled", DLG_CHASE_PRICE, "1/10/1", Press(IDCANCEL), 0, L"买入开仓"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreQuote("cu2702", 85990, 86010, 86000);
        const Outcome outcome = ChangePrice(c.id, Order(c.order), c.answer);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(outcome.price, c.expected);
        EXPECT_EQ(outcome.boxes, 0);
        for (const wchar_t* shown : {L"沪铜2702  cu2702", L"86000", L"3", L"92000 / 80000"}) {
            SCOPED_TRACE(shown);
            EXPECT_TRUE(Has(outcome.dialog, shown)) << std::wstring(shown);
        }
        EXPECT_TRUE(Has(outcome.dialog, c.openClose));
        ExpectNothingLeft(c.id);
    }
    EXPECT_EQ(TradeLogCount("改价下单"), sentLines) << "a log line claims an order that was never sent";
}

TEST_F(HangOrderPriceTest, AnOpenDialogHearsOfItsOwnOrderOnly) {
    StoreOrders({{1, 10, "1", "09:00:01"}, {2, 20, "1", "09:00:02"}});
    std::vector<std::wstring> afterOther;
    std::vector<std::wstring> afterOwn;
    int step = 0;
    const std::wstring gone = L"该委托已全部成交或已撤销，无法再改价。";
    ChangePrice(DLG_MODIFY_PRICE, Order("1/10/1"), [&](HWND dialog) {
        switch (step++) {
        case 0:
            // The other session's order with the same OrderRef is cancelled.
            Return({2, 20, "1", "09:00:02", "20261216", '5'});
            return false;
        case 1:
            afterOther = GuiTesting::ChildTexts(dialog);
            Return({1, 10, "1", "09:00:01", "20261216", '5'});
            return false;
        default:
            afterOwn = GuiTesting::ChildTexts(dialog);
            if (!Has(afterOwn, gone) && step < 50) {
                return false;
            }
            GuiTesting::PostClick(GetDlgItem(dialog, IDCANCEL));
            return true;
        }
    });
    EXPECT_FALSE(Has(afterOther, gone)) << "the dialog heard of another session's order";
    EXPECT_TRUE(Has(afterOwn, gone));
    ExpectNothingLeft(DLG_MODIFY_PRICE);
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
