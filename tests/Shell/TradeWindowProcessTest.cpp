// The trading window of the real program against frontsim.exe: orders typed and clicked into the window reach the
// front, its refusal comes back in the message box and the exchange's in the 委托失败 notice, the quote panel follows
// the market across a lost market-data connection, and working orders are cancelled from the working-orders list,
// those of an earlier run too. The window's controls are drawn by DuiLib inside one window, so the test clicks at
// their places in the skin, types into the native field that a clicked edit opens, answers the terminal's dialogs
// through their Win32 controls, and reads the front's state through a CTP session of its own.
#include "FrontHarness.h"
#include "ProgramTest.h"
#include "WindowLookup.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Where the skin DTradeCTP.xml puts the controls at 100 %, in the trading window's client area.
constexpr POINT kCodeBox{100, 57};
constexpr POINT kPriceEdit{118, 95};
constexpr POINT kVolumeEdit{118, 133};
constexpr POINT kBuyButton{54, 187};
constexpr POINT kSellButton{146, 187};
constexpr POINT kCloseButton{238, 187};
// "pankou_cur_price", the last price.
constexpr RECT kLastPriceLabel{300, 72, 440, 102};
// The working-orders pane: its "全撤" button and its first row.
constexpr POINT kCancelAllButton{1128, 188};
constexpr POINT kFirstOrderRow{700, 240};

constexpr wchar_t kConfirmTitle[] = L"下单确认";
constexpr wchar_t kMessageTitle[] = L"提示";

// The still book of cu2702 in these tests: the counterparty price of a buy is the ask, of a sell the bid.
constexpr char kBook[] = "book cu2702 86000 100 86010 100";

// Texts for the failure messages, readable in the log.
std::string Utf8(const std::wstring& text) {
    std::string utf8(static_cast<size_t>(text.size()) * 3, '\0');
    utf8.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                        utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

std::string Utf8(const std::vector<std::wstring>& texts) {
    std::string joined;
    for (const std::wstring& text : texts) {
        joined += "[" + Utf8(text) + "]";
    }
    return joined;
}

// A text in the code page of the front's and the trace's texts.
std::string Gbk(const std::wstring& text) {
    std::string gbk(static_cast<size_t>(text.size()) * 2, '\0');
    gbk.resize(static_cast<size_t>(WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), gbk.data(),
                                                       static_cast<int>(gbk.size()), nullptr, nullptr)));
    return gbk;
}

// One block of the trace: where its opening line starts, and its lines.
struct TraceBlock {
    size_t at;
    std::string text;
};

std::vector<TraceBlock> Blocks(const std::string& trace, const std::string& name) {
    std::vector<TraceBlock> blocks;
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    for (size_t at = trace.find(open); at != std::string::npos; at = trace.find(open, at + 1)) {
        if (at > 0 && trace[at - 1] != '\n') {
            continue;
        }
        const size_t end = trace.find(close, at);
        blocks.push_back({at, trace.substr(at, end == std::string::npos ? std::string::npos : end - at)});
    }
    return blocks;
}

// The text between the brackets of a field's line; empty when the block has no such line.
std::string Field(const std::string& block, const std::string& name) {
    const std::string key = "\t" + name + " [";
    const size_t at = block.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const size_t from = at + key.size();
    return block.substr(from, block.find(']', from) - from);
}

void DoubleClickAt(HWND window, POINT client) {
    const LPARAM at = MAKELPARAM(client.x, client.y);
    ClickAt(window, client);
    PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

// An order as the front names it: "FrontID/SessionID/OrderRef".
std::string KeyOf(int frontId, int sessionId, const std::string& orderRef) {
    return std::to_string(frontId) + "/" + std::to_string(sessionId) + "/" + orderRef;
}

// The account's orders of the day at the front, read by a session of the test's own: key → OrderStatus.
std::map<std::string, char> FrontOrders(TraderProbe& front) {
    std::map<std::string, char> orders;
    for (const Callback& c : front.Ask(&CThostFtdcTraderApi::ReqQryOrder, "OnRspQryOrder")) {
        if (c.name == "OnRspQryOrder" && c.hasRecord) {
            const auto order = c.As<CThostFtdcOrderField>();
            if (order.OrderRef[0] != '\0') {
                orders[KeyOf(order.FrontID, order.SessionID, order.OrderRef)] = order.OrderStatus;
            }
        }
    }
    return orders;
}

int CountStatus(const std::map<std::string, char>& orders, char status) {
    return static_cast<int>(
        std::count_if(orders.begin(), orders.end(), [status](const auto& order) { return order.second == status; }));
}

struct Holding {
    int longVolume = 0;
    int shortVolume = 0;
};

Holding HoldingOf(const std::vector<CThostFtdcInvestorPositionField>& positions, const std::string& instrument) {
    Holding holding;
    for (const CThostFtdcInvestorPositionField& position : positions) {
        if (instrument == position.InstrumentID) {
            (position.PosiDirection == '2' ? holding.longVolume : holding.shortVolume) += position.Position;
        }
    }
    return holding;
}

class TradeWindowProcessTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        ASSERT_TRUE(m_sandbox->SetRiskConfirmed(true));
        m_program = Start();
        ASSERT_NO_FATAL_FAILURE(LogInAndConfirm(*m_program));
        m_window = TradingWindow(*m_program);
        ASSERT_NE(m_window, nullptr);
        // A still market: only the test moves it.
        ASSERT_EQ(m_front->Command("freeze"), "ok");
        ASSERT_EQ(m_front->Command(kBook), "ok");
    }

    std::string Trace() const { return m_sandbox->ReadFile(L"syslog.txt"); }

    // Clicks the edit and puts the text into the native field it opens, as typing does.
    void TypeInto(POINT edit, const std::wstring& text) {
        ASSERT_TRUE(TypeIntoDrawnEdit(m_window, edit, text, kStepTimeout)) << "the edit took no text";
    }

    // The code typed into the code box, once the panel has taken it with its quote: a new contract's first refresh
    // asks the front for its openable volume.
    void LoadContract(const wchar_t* code, const char* instrument) {
        ASSERT_NO_FATAL_FAILURE(TypeInto(kCodeBox, code));
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const TraceBlock& block : Blocks(Trace(), "ReqQryMaxOrderVolume")) {
                    if (Field(block.text, "InstrumentID") == instrument) {
                        return true;
                    }
                }
                return false;
            },
            kStepTimeout))
            << "the panel did not take " << instrument;
    }

    HWND WaitForPopup(const wchar_t* title) { return m_program->WaitForWindow(title, kStepTimeout); }

    void Answer(HWND popup) {
        ASSERT_NE(popup, nullptr);
        Click(FindDescendant(popup, IDOK));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(popup); }, kStepTimeout));
    }

    // The order confirmation shows these rows; confirmed with its OK button.
    void Confirm(const std::vector<std::wstring>& rows, const wchar_t* png = nullptr) {
        HWND confirmation = WaitForPopup(kConfirmTitle);
        ASSERT_NE(confirmation, nullptr) << "no order confirmation";
        for (const std::wstring& row : rows) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(HasDescendantText(confirmation, row))
                << Utf8(row) << " not in " << Utf8(DescendantTexts(confirmation));
        }
        if (png != nullptr) {
            Save(confirmation, png);
        }
        Answer(confirmation);
    }

    // The message box shows the text; answered with its OK button.
    void AnswerMessage(const std::wstring& text) {
        HWND box = WaitForPopup(kMessageTitle);
        ASSERT_NE(box, nullptr) << "no message box for " << Utf8(text);
        EXPECT_TRUE(WaitUntil([&] { return HasDescendantText(box, text); }, kStepTimeout))
            << Utf8(text) << " not in " << Utf8(DescendantTexts(box));
        Answer(box);
    }

    // Cancel-all from the list's button, asked again until its question names count orders (the list follows the
    // session's answers, which come a query a second after a login), then answered with button.
    void CancelAllOnceListed(int count, int button) {
        const std::wstring question = L"您确定要撤销该" + std::to_wstring(count) + L"笔委托吗?";
        std::vector<std::wstring> said;
        const bool listed = WaitUntil(
            [&] {
                ClickAt(m_window, kCancelAllButton);
                HWND box = WaitForPopup(kMessageTitle);
                if (box == nullptr) {
                    return false;
                }
                const auto asks = [&] {
                    said = DescendantTexts(box);
                    return std::any_of(said.begin(), said.end(), [](const std::wstring& text) {
                        return text.find(L"委托") != std::wstring::npos;
                    });
                };
                WaitUntil(asks, kStepTimeout);
                const bool named = HasDescendantText(box, question);
                HWND cancel = FindDescendant(box, IDCANCEL);
                Click(FindDescendant(box, named || cancel == nullptr ? button : IDCANCEL));
                WaitUntil([&] { return !IsWindow(box); }, kStepTimeout);
                return named;
            },
            kStartTimeout);
        EXPECT_TRUE(listed) << Utf8(question) << " never asked; the last box said " << Utf8(said);
    }

    // A buy of one cu2702 at a price under the book's ask, which rests.
    void PlaceRestingBuy(const std::wstring& price) {
        ASSERT_NO_FATAL_FAILURE(TypeInto(kPriceEdit, price));
        ASSERT_NO_FATAL_FAILURE(TypeInto(kVolumeEdit, L"1"));
        ClickAt(m_window, kBuyButton);
        ASSERT_NO_FATAL_FAILURE(Confirm({L"买入开仓", price + L"(限价)", L"1 手"}));
    }

    // The program started again in its directory, logged in as before; the statement page is confirmed when it
    // shows.
    void Restart() {
        m_program.reset();
        m_program = Start();
        HWND logon = WaitForIdleLogon(*m_program);
        ASSERT_NE(logon, nullptr);
        ASSERT_NO_FATAL_FAILURE(EnterAndSubmit(logon, kAccountText, kPasswordText));
        ASSERT_TRUE(FollowLoginChain(*m_program, [&] {
            if (HWND settlement = m_program->Window(kSettlementTitle);
                settlement != nullptr && IsWindowVisible(settlement)) {
                Click(FindDescendant(settlement, IDC_SETTLEMENT_CONFIRM));
            }
            return ShowsTradingWindow(*m_program);
        }));
        m_window = TradingWindow(*m_program);
        ASSERT_NE(m_window, nullptr);
    }

    // The front's orders, once wanted holds of them.
    std::map<std::string, char> WaitForFront(TraderProbe& front,
                                             const std::function<bool(const std::map<std::string, char>&)>& wanted) {
        std::map<std::string, char> orders;
        EXPECT_TRUE(WaitUntil(
            [&] {
                orders = FrontOrders(front);
                return wanted(orders);
            },
            kStepTimeout))
            << CountStatus(orders, '3') << " resting and " << CountStatus(orders, '5') << " cancelled of "
            << orders.size();
        return orders;
    }

    // The program has queried the front's positions and account again since its latest fill, as an order return
    // asks: what the window shows of them is the front's.
    void WaitForRequeryAfterFills(size_t fills) {
        ASSERT_TRUE(WaitUntil(
            [&] {
                const std::string trace = Trace();
                const auto trades = Blocks(trace, "OnRtnTrade");
                if (trades.size() < fills) {
                    return false;
                }
                for (const char* answer : {"OnRspQryInvestorPosition", "OnRspQryTradingAccount"}) {
                    const auto answers = Blocks(trace, answer);
                    if (answers.empty() || answers.back().at < trades.back().at) {
                        return false;
                    }
                }
                return true;
            },
            kStepTimeout))
            << "no positions and account answers after fill " << fills;
    }

    // The front's holding of cu2702, through the test's own session, once it is the expected one.
    void ExpectFrontHolds(TraderProbe& front, int longVolume, int shortVolume) {
        Holding holding;
        EXPECT_TRUE(WaitUntil(
            [&] {
                holding = HoldingOf(front.Positions(), "cu2702");
                return holding.longVolume == longVolume && holding.shortVolume == shortVolume;
            },
            kStepTimeout))
            << "the front holds long " << holding.longVolume << " and short " << holding.shortVolume;
    }

    std::unique_ptr<ProgramProcess> m_program;
    HWND m_window = nullptr;
};

TEST_F(TradeWindowProcessTest, OpensAndClosesTodayAndYesterdayOnTheFront) {
    TraderProbe front("tcp://127.0.0.1:" + std::to_string(m_front->TradePort()));
    ASSERT_TRUE(front.Ready(kAccount, kPassword));
    // Held before today: long 2 of cu2702 (SHFE).
    ExpectFrontHolds(front, 2, 0);
    ASSERT_NO_FATAL_FAILURE(LoadContract(L"cu2702", "cu2702"));

    ClickAt(m_window, kBuyButton);
    ASSERT_NO_FATAL_FAILURE(Confirm({L"买入开仓", L"cu2702", L"86010(对手价)", L"1 手"}, L"window_buy_confirmation"));
    ExpectFrontHolds(front, 3, 0);
    ASSERT_NO_FATAL_FAILURE(WaitForRequeryAfterFills(1));

    // More than the window holds: it offers the 3 lots it shows, split by the front's rule into today's and
    // yesterday's.
    ASSERT_NO_FATAL_FAILURE(TypeInto(kVolumeEdit, L"5"));
    ClickAt(m_window, kCloseButton);
    ASSERT_NO_FATAL_FAILURE(AnswerMessage(L"本机显示现有3手持仓可用，是否按照本机显示手数发委托？"));
    ASSERT_NO_FATAL_FAILURE(Confirm({L"卖出平仓", L"86000(对手价)", L"3 手"}));
    ExpectFrontHolds(front, 0, 0);
    ASSERT_NO_FATAL_FAILURE(WaitForRequeryAfterFills(3));
    std::vector<std::string> closes;
    for (const TraceBlock& order : Blocks(Trace(), "ReqOrderInsert")) {
        closes.push_back(Field(order.text, "CombOffsetFlag") + "x" + Field(order.text, "VolumeTotalOriginal"));
    }
    EXPECT_EQ(closes, (std::vector<std::string>{"0x1", "3x1", "4x2"})) << "open, close today, close yesterday";

    // A limit price typed in, which meets the bid.
    ASSERT_NO_FATAL_FAILURE(TypeInto(kPriceEdit, L"86000"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kVolumeEdit, L"1"));
    ClickAt(m_window, kSellButton);
    ASSERT_NO_FATAL_FAILURE(Confirm({L"卖出开仓", L"86000(限价)", L"1 手"}));
    ExpectFrontHolds(front, 0, 1);
    ASSERT_NO_FATAL_FAILURE(WaitForRequeryAfterFills(4));
    ASSERT_NO_FATAL_FAILURE(TypeInto(kPriceEdit, L"对手价"));
    ClickAt(m_window, kCloseButton);
    ASSERT_NO_FATAL_FAILURE(Confirm({L"买入平仓", L"86010(对手价)", L"1 手"}));
    ExpectFrontHolds(front, 0, 0);
    ASSERT_NO_FATAL_FAILURE(WaitForRequeryAfterFills(5));

    // The money the program last heard of is the front's.
    const CThostFtdcTradingAccountField account = front.Account();
    const auto answers = Blocks(Trace(), "OnRspQryTradingAccount");
    ASSERT_FALSE(answers.empty());
    const struct {
        const char* name;
        double CThostFtdcTradingAccountField::*value;
    } fields[] = {{"Available", &CThostFtdcTradingAccountField::Available},
                  {"CurrMargin", &CThostFtdcTradingAccountField::CurrMargin},
                  {"CloseProfit", &CThostFtdcTradingAccountField::CloseProfit},
                  {"Commission", &CThostFtdcTradingAccountField::Commission},
                  {"Balance", &CThostFtdcTradingAccountField::Balance}};
    for (const auto& field : fields) {
        SCOPED_TRACE(field.name);
        char text[64];
        snprintf(text, sizeof text, "%.8f", account.*field.value);
        EXPECT_EQ(Field(answers.back().text, field.name), text) << field.name;
    }
    // Yesterday's lots count from the pre-settlement price 86000: only today's two round trips lose, 10 a lot of 5.
    EXPECT_DOUBLE_EQ(account.CloseProfit, -100.0);
    // The picture after the header's next once-a-second refresh.
    Sleep(1500);
    Save(Frame(*m_program), L"window_after_closes");
}

TEST_F(TradeWindowProcessTest, OrderTheMoneyDoesNotCarryShowsTheFrontsRefusal) {
    ASSERT_NO_FATAL_FAILURE(LoadContract(L"cu2702", "cu2702"));
    // 300 lots want about 11.6 million of margin; the account has 1 million.
    ASSERT_NO_FATAL_FAILURE(TypeInto(kVolumeEdit, L"300"));
    ClickAt(m_window, kBuyButton);
    ASSERT_NO_FATAL_FAILURE(Confirm({L"买入开仓", L"86010(对手价)", L"300 手"}));
    // The front's error 31 with its own text, once, although the refusal comes as a response and as an error return.
    ASSERT_NO_FATAL_FAILURE(AnswerMessage(L"CTP:资金不足"));
    EXPECT_TRUE(HoldsFor([&] { return m_program->Window(kMessageTitle) == nullptr; }, 2000));
    const auto orders = Blocks(Trace(), "ReqOrderInsert");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(Field(orders[0].text, "VolumeTotalOriginal"), "300");
    EXPECT_TRUE(Blocks(Trace(), "OnRtnTrade").empty());
}

// Neither a price off the contract's tick nor one above the day's limit-up is the window's to refuse: each reaches
// the confirmation, goes out as it was typed, and the exchange's refusal comes back as the 委托失败 notice, whose
// reason is the order's status message.
TEST_F(TradeWindowProcessTest, PricesOffTheTickOrAboveLimitUpGoOutAsTypedAndTheExchangeSaysWhy) {
    ASSERT_NO_FATAL_FAILURE(LoadContract(L"cu2702", "cu2702"));
    double limitUp = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // A quote's block opens after its time on the same line.
            const std::string trace = Trace();
            const std::string open = "<OnRtnDepthMarketData>";
            for (size_t at = trace.find(open); at != std::string::npos; at = trace.find(open, at + 1)) {
                const std::string quote = trace.substr(at, trace.find("</OnRtnDepthMarketData>", at) - at);
                if (Field(quote, "InstrumentID") == "cu2702") {
                    limitUp = std::atof(Field(quote, "UpperLimitPrice").c_str());
                }
            }
            return limitUp > 0;
        },
        kStepTimeout))
        << "no quote of cu2702 in the trace";
    // cu moves by 10.
    const std::wstring aboveLimitUp = std::to_wstring(std::llround(limitUp) + 10);
    const struct {
        std::wstring price;
        std::wstring reason;
        const wchar_t* png;
    } cases[] = {
        {L"86005", L"报单价格不是最小变动价位的整数倍", L"window_off_tick_refused"},
        {aboveLimitUp, L"价格超过涨停板", L"window_above_limit_up_refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.price));
        const size_t inserts = Blocks(Trace(), "ReqOrderInsert").size();
        ASSERT_NO_FATAL_FAILURE(TypeInto(kPriceEdit, c.price));
        ASSERT_NO_FATAL_FAILURE(TypeInto(kVolumeEdit, L"1"));
        ClickAt(m_window, kBuyButton);
        ASSERT_NO_FATAL_FAILURE(Confirm({L"买入开仓", c.price + L"(限价)", L"1 手"}));
        std::vector<TraceBlock> sent;
        ASSERT_TRUE(WaitUntil(
            [&] {
                sent = Blocks(Trace(), "ReqOrderInsert");
                return sent.size() > inserts;
            },
            kStepTimeout))
            << "the order did not go out";
        EXPECT_EQ(Field(sent.back().text, "LimitPrice"), Utf8(c.price) + ".00000000") << "not sent unchanged";
        // The refusal's return, after the order.
        const std::string reason = Gbk(c.reason);
        EXPECT_TRUE(WaitUntil(
            [&] {
                for (const TraceBlock& order : Blocks(Trace(), "OnRtnOrder")) {
                    if (order.at > sent.back().at && Field(order.text, "OrderSubmitStatus") == "4" &&
                        Field(order.text, "StatusMsg").find(reason) != std::string::npos) {
                        return true;
                    }
                }
                return false;
            },
            kStepTimeout))
            << "no refused return saying " << Utf8(c.reason);
        HWND notice = WaitForPopup(L"委托失败");
        ASSERT_NE(notice, nullptr) << "no 委托失败 notice";
        Save(notice, c.png);
    }
    EXPECT_TRUE(Blocks(Trace(), "OnRtnTrade").empty());
}

TEST_F(TradeWindowProcessTest, WorkingOrdersAreCancelledFromTheListAlsoThoseOfTheRunBefore) {
    TraderProbe front("tcp://127.0.0.1:" + std::to_string(m_front->TradePort()));
    ASSERT_TRUE(front.Ready(kAccount, kPassword));
    ASSERT_NO_FATAL_FAILURE(LoadContract(L"cu2702", "cu2702"));
    for (const wchar_t* price : {L"85000", L"85010", L"85020"}) {
        SCOPED_TRACE(price);
        ASSERT_NO_FATAL_FAILURE(PlaceRestingBuy(price));
    }
    WaitForFront(front, [](const auto& orders) { return CountStatus(orders, '3') == 3; });
    // The list holds the three: cancel-all names their number. Declined, nothing goes.
    ASSERT_NO_FATAL_FAILURE(CancelAllOnceListed(3, IDCANCEL));
    EXPECT_TRUE(HoldsFor([&] { return CountStatus(FrontOrders(front), '3') == 3; }, 1500));
    Save(Frame(*m_program), L"window_working_orders");

    // A double-click on a row cancels that order at the front.
    DoubleClickAt(m_window, kFirstOrderRow);
    ASSERT_NO_FATAL_FAILURE(AnswerMessage(L"是否确认撤销合约为[cu2702]的报单?\r\n"));
    const auto firstRun = WaitForFront(
        front, [](const auto& orders) { return CountStatus(orders, '3') == 2 && CountStatus(orders, '5') == 1; });

    // A new run is a new session of the account: its list shows the two left working by the run before, and its
    // own orders count their OrderRefs from 1 again.
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NO_FATAL_FAILURE(LoadContract(L"cu2702", "cu2702"));
    for (const wchar_t* price : {L"85030", L"85040"}) {
        SCOPED_TRACE(price);
        ASSERT_NO_FATAL_FAILURE(PlaceRestingBuy(price));
    }
    const auto working = WaitForFront(front, [](const auto& orders) { return CountStatus(orders, '3') == 4; });
    std::set<std::string> sessions;
    std::map<std::string, int> refs;
    std::set<std::string> resting;
    for (const auto& [key, status] : working) {
        if (status == '3') {
            resting.insert(key);
            const size_t ref = key.rfind('/');
            sessions.insert(key.substr(0, ref));
            ++refs[key.substr(ref + 1)];
        }
    }
    EXPECT_EQ(sessions.size(), 2u) << "the working orders are of two sessions";
    EXPECT_TRUE(std::any_of(refs.begin(), refs.end(), [](const auto& ref) { return ref.second == 2; }))
        << "no OrderRef works in both sessions";

    ASSERT_NO_FATAL_FAILURE(CancelAllOnceListed(4, IDOK));
    const auto after = WaitForFront(front, [&](const auto& orders) {
        return CountStatus(orders, '5') == static_cast<int>(firstRun.size()) + 2 && CountStatus(orders, '3') == 0;
    });
    // Each cancel named its order's own session.
    std::set<std::string> cancels;
    for (const TraceBlock& action : Blocks(Trace(), "ReqOrderAction")) {
        cancels.insert(Field(action.text, "FrontID") + "/" + Field(action.text, "SessionID") + "/" +
                       Field(action.text, "OrderRef"));
    }
    EXPECT_EQ(cancels, resting);
    Save(Frame(*m_program), L"window_working_orders_cancelled");
}

TEST_F(TradeWindowProcessTest, QuotesMoveAgainAfterTheMarketDataReconnect) {
    ASSERT_NO_FATAL_FAILURE(LoadContract(L"cu2702", "cu2702"));
    // The last price changes on the screen within a few steps of the walk.
    const auto lastPriceMoves = [&] {
        const std::vector<DWORD> before = PixelsOf(m_window, kLastPriceLabel);
        for (int step = 0; step < 10; ++step) {
            if (m_front->Command("tick") != "ok") {
                return false;
            }
            if (WaitUntil([&] { return PixelsOf(m_window, kLastPriceLabel) != before; }, 1500)) {
                return true;
            }
        }
        return false;
    };
    ASSERT_FALSE(PixelsOf(m_window, kLastPriceLabel).empty());
    ASSERT_TRUE(lastPriceMoves()) << "the panel does not follow the market";

    const size_t subscriptions = Blocks(Trace(), "OnRspSubMarketData").size();
    ASSERT_EQ(m_front->Command("drop md").rfind("ok dropped ", 0), 0u);
    // Back with a new login and subscription of the market-data session.
    ASSERT_TRUE(WaitUntil([&] { return Blocks(Trace(), "OnRspSubMarketData").size() > subscriptions; }, kStepTimeout));
    // The front counts the dropped connection out when it has seen it close, which may come after the new one.
    EXPECT_TRUE(WaitUntil([&] { return m_front->Command("status").find("md_connections=1") != std::string::npos; },
                          kStepTimeout))
        << m_front->Command("status");
    EXPECT_TRUE(lastPriceMoves()) << "the panel stands still after the reconnect";
    Save(Frame(*m_program), L"window_after_md_reconnect");
}

} // namespace
