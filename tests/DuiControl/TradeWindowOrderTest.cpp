/*
 * Follows an order from the trade window's edits to what is sent: the input is checked, a price
 * word or number becomes a price, the trader confirms, and the order goes out. A test stores
 * quotes, accounts or positions first, then acts inside RunAnswering, which answers the dialogs
 * and gathers their texts in an Answers. SentOrders gives what went out; it adds up within a test,
 * so looped cases compare it with a count taken before the click. Other tests cover the captions,
 * the close counter and the steps of price and volume.
 */
#include "TradeWindowTesting.h"

#include "CCtpTradeDataMgr.h"
#include "CtpPriceValue.h"
#include "DButtonDeal.h"
#include "DialogProbe.h"
#include "EditInput.h"
#include "GuiTesting.h"
#include "CEditCtrlUI.h"
#include "TextHelpers.h"
#include "TradeMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

namespace {

using DialogProbe::Shows;

TEST_F(TradeWindowTest, OrderInputIsCheckedBeforeAnythingIsSent) {
    StoreQuote("cu2702", 86000, 86010, 86005);
    struct Case {
        const wchar_t* code;
        const wchar_t* price;
        const wchar_t* volume;
        const wchar_t* message; // null: the input passes
    };
    const Case cases[] = {
        {L"", L"对手价", L"1", L"请输入合约代码"},
        {L"xx9999", L"对手价", L"1", L"请输入正确的合约代码"},
        {L"cu2702", L"", L"1", L"请输入委托价格"},
        {L"cu2702", L"abc", L"1", L"请输入正确的委托价格"},
        {L"cu2702", L"0", L"1", L"请输入正确的委托价格"},
        {L"cu2702", L"-86000", L"1", L"请输入正确的委托价格"},
        {L"cu2702", L"86000", L"", L"请输入委托数量"},
        {L"cu2702", L"86000", L"-2", L"委托数量应大于0"},
        {L"cu2702", L"86000", L"0", L"委托数量应大于0"},
        {L"cu2702", L"86000", L"0.00001", L"委托数量应大于0"},
        {L"cu2702", L"86000", L"0.5", L"委托数量应为整数"},
        {L"cu2702", L"86000", L"1e3", L"委托数量应为整数"},
        {L"cu2702", L"86000", L"abc", L"委托数量应大于0"},
        {L"cu2702", L"对手价", L"3", nullptr},
        {L"cu2702", L"86010", L" 2 ", nullptr},
    };
    // The case number in the trace is the distance of c from the start of the array, so c has to
    // stay a reference; a copy would not lie in the array.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        SetInputs(c.code, c.price, c.volume);
        Answers answers;
        bool valid = false;
        RunAnswering([&] { valid = m_window->ValidateOrderInput(); }, answers);
        EXPECT_EQ(valid, c.message == nullptr);
        if (c.message != nullptr) {
            EXPECT_TRUE(Shows(answers.messages, c.message));
        } else {
            EXPECT_TRUE(answers.messages.empty());
        }
    }
}

// What the trader types or pastes into the real edits is either what the confirmation offers and what goes out,
// or refused with a word before anything is shown: never turned into another number. A price off the tick or
// beyond the day's limits, and more lots than the exchange takes at once, go out as typed: the exchange refuses
// them and says why.
TEST_F(TradeWindowTest, TypedAndPastedInputGoesOutAsTypedOrIsRefused) {
    StoreAccount("000001");
    // cu2702: tick 10, limits 80000 to 92000, at most 500 lots a limit order.
    StoreQuote("cu2702", 86000, 86010, 86005);
    // The code is entered once for all cases; the loop resets only the price and the volume.
    TypeCode(L"cu2702");
    // The members with defaults matter only for confirmed cases, so refused rows leave them out.
    // The default for shown fits the volume rows: their price stays 对手价, which for a buy is the
    // ask, 86010.
    struct Case {
        const wchar_t* edit;
        const wchar_t* input;
        bool paste;
        const wchar_t* kept;    // the edit's text afterwards
        const wchar_t* balloon; // the edit's refusal, or null
        const wchar_t* message; // the order's refusal, or null when it is confirmed
        int lots = 0;           // sent
        double price = 0;
        const wchar_t* shown = L"86010(对手价)"; // the confirmation's price
    };
    // The cases keep only a pointer into this string, so it must outlive them. Its 300 characters
    // exceed the limits of both edits, 5 for the volume and 255 for the price.
    const std::wstring nines(300, L'9');
    // Typing and pasting meet the length limit differently. Typed 123456 loses its sixth character
    // and 12345 lots go out; a paste that is too long is refused as a whole, so the edit stays
    // empty and the order is refused for want of a volume or price.
    const Case cases[] = {
        {L"numberEdit", L"-5", false, L"-5", nullptr, L"委托数量应大于0"},
        {L"numberEdit", L"0.5", false, L"0.5", nullptr, L"委托数量应为整数"},
        {L"numberEdit", L"1e9", false, L"1e9", nullptr, L"委托数量应为整数"},
        {L"numberEdit", L"abc", false, L"abc", nullptr, L"委托数量应大于0"},
        {L"numberEdit", L"1000000000", true, L"", L"粘贴的内容超过5个字符，未粘贴", L"请输入委托数量"},
        {L"numberEdit", nines.c_str(), true, L"", L"粘贴的内容超过5个字符，未粘贴", L"请输入委托数量"},
        {L"numberEdit", L"123456", false, L"12345", L"此处最多可输入5个字符", nullptr, 12345, 86010},
        {L"numberEdit", L"501", false, L"501", nullptr, nullptr, 501, 86010},
        {L"numberEdit", L"500", false, L"500", nullptr, nullptr, 500, 86010},
        {L"numberEdit", L"05", false, L"05", nullptr, nullptr, 5, 86010},
        {L"numberEdit", L"3", true, L"3", nullptr, nullptr, 3, 86010},
        {L"priceEdit", L"86125", false, L"86125", nullptr, nullptr, 1, 86125, L"86125(限价)"},
        {L"priceEdit", L"86125.5", false, L"86125.5", nullptr, nullptr, 1, 86125.5, L"86125.5(限价)"},
        {L"priceEdit", L"1.5", false, L"1.5", nullptr, nullptr, 1, 1.5, L"1.5(限价)"},
        {L"priceEdit", L"92030", false, L"92030", nullptr, nullptr, 1, 92030, L"92030(限价)"},
        {L"priceEdit", L"79990", true, L"79990", nullptr, nullptr, 1, 79990, L"79990(限价)"},
        {L"priceEdit", L"1e9", false, L"1e9", nullptr, nullptr, 1, 1e9, L"1000000000(限价)"},
        {L"priceEdit", L"abc", false, L"abc", nullptr, L"请输入正确的委托价格"},
        {L"priceEdit", nines.c_str(), true, L"", L"粘贴的内容超过255个字符，未粘贴", L"请输入委托价格"},
        {L"priceEdit", L"86020", false, L"86020", nullptr, nullptr, 1, 86020, L"86020(限价)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Both edits get valid values first, then the one under test is emptied. The other
        // therefore cannot cause a refusal, and the price rows go out with 1 lot.
        SetEdit(L"priceEdit", L"对手价");
        SetEdit(L"numberEdit", L"1");
        auto* edit = static_cast<CEditCtrlUI*>(Control(c.edit));
        edit->SetText(L"");
        // The characters and the paste go to the native edit's window, so the control gets the
        // focus and the pending messages are handled before its handle is asked for.
        edit->SetFocus();
        GuiTesting::Flush();
        HWND native = edit->GetNativeEditHWND();
        ASSERT_NE(native, nullptr);
        if (c.paste) {
            PutOnClipboard(native, c.input);
            SendMessageW(native, WM_PASTE, 0, 0);
        } else {
            // One WM_CHAR per character passes through the edit's own input handling as typing
            // does; SetText would not show which character is turned away.
            for (const wchar_t* p = c.input; *p != L'\0'; ++p) {
                SendMessageW(native, WM_CHAR, *p, 1);
            }
        }
        EXPECT_EQ(Text(c.edit), c.kept);
        if (c.balloon != nullptr) {
            EXPECT_EQ(ShownBalloonText(), c.balloon);
        }
        Manager().SetFocus(nullptr);
        GuiTesting::Flush();
        const size_t before = SentOrders().size();
        Answers answers;
        RunAnswering([&] { Click(L"order_trade_buy"); }, answers);
        const auto sent = SentOrders();
        if (c.message != nullptr) {
            EXPECT_TRUE(Shows(answers.messages, c.message));
            // An empty confirmation shows that the refusal came before the trader was asked
            // anything.
            EXPECT_TRUE(answers.confirmation.empty());
            EXPECT_EQ(sent.size(), before);
            continue;
        }
        EXPECT_TRUE(answers.messages.empty());
        EXPECT_TRUE(Shows(answers.confirmation, std::to_wstring(c.lots) + L" 手"));
        EXPECT_TRUE(Shows(answers.confirmation, c.shown));
        // Exactly one new order must exist before back() is read; otherwise the checks below would
        // look at the order of an earlier case, or at none.
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().VolumeTotalOriginal, c.lots);
        EXPECT_DOUBLE_EQ(sent.back().LimitPrice, c.price);
    }
}

// With bid 86000, ask 86010 and last 86005, 排队价 takes the order's own side: 86000 for a buy, 86010
// for a sell. 对手价 takes the opposite side, and a close follows its direction: SellClose gets
// 86000, BuyClose 86010. 市价 becomes a day limit, 92000 for a buy and 80000 for a sell. A typed
// number stands for itself.
TEST_F(TradeWindowTest, PriceWordsTakeTheirSideOfTheBook) {
    TypeCode(L"cu2702");
    StoreQuote("cu2702", 86000, 86010, 86005);
    struct Case {
        const wchar_t* word;
        OrderKind kind;
        double price;
        const wchar_t* display;
    };
    const Case cases[] = {
        {L"排队价", OrderKind::BuyOpen, 86000, L"86000(排队价)"}, {L"排队价", OrderKind::SellOpen, 86010, nullptr},
        {L"对手价", OrderKind::BuyOpen, 86010, L"86010(对手价)"}, {L"对手价", OrderKind::SellClose, 86000, nullptr},
        {L"对手价", OrderKind::BuyClose, 86010, nullptr},         {L"市价", OrderKind::BuyOpen, 92000, nullptr},
        {L"市价", OrderKind::SellOpen, 80000, nullptr},           {L"最新价", OrderKind::SellOpen, 86005, nullptr},
        {L"86020", OrderKind::SellOpen, 86020, L"86020(限价)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        CString display;
        EXPECT_DOUBLE_EQ(m_window->ResolveOrderPrice(c.word, c.kind, display), c.price);
        // A null display means that the case checks the price alone.
        if (c.display != nullptr) {
            EXPECT_EQ(std::wstring(display.GetString()), c.display);
        }
    }
    // An empty side of the book is no price to buy or sell at.
    StoreQuote("cu2702", 86000, DBL_MAX, 86005);
    CString display;
    // DBL_MAX marks the ask as empty. A buy at 对手价 needs the ask and gets no valid price, while a
    // sell takes the bid, which is still 86000.
    EXPECT_FALSE(IsValidPrice(m_window->ResolveOrderPrice(L"对手价", OrderKind::BuyOpen, display)));
    EXPECT_TRUE(IsValidPrice(m_window->ResolveOrderPrice(L"对手价", OrderKind::SellOpen, display)));
}

TEST_F(TradeWindowTest, ABuyGoesOutAtTheConfirmedPriceAndVolume) {
    StoreAccount("000001");
    StoreQuote("cu2702", 86000, 86010, 86005);
    SetInputs(L"cu2702", L"对手价", L"3");
    Answers answers;
    RunAnswering([&] { Click(L"order_trade_buy"); }, answers);
    EXPECT_TRUE(Shows(answers.confirmation, L"86010(对手价)"));
    EXPECT_TRUE(Shows(answers.confirmation, L"买入开仓"));
    const auto orders = SentOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_STREQ(orders[0].InstrumentID, "cu2702");
    EXPECT_DOUBLE_EQ(orders[0].LimitPrice, 86010);
    EXPECT_EQ(orders[0].VolumeTotalOriginal, 3);
    // In both fields the character '0' is what counts: in Direction it means buy, in
    // CombOffsetFlag it means open.
    EXPECT_EQ(orders[0].Direction, '0');
    EXPECT_EQ(orders[0].CombOffsetFlag[0], '0');

    // A cancelled confirmation sends nothing.
    answers = Answers{};
    answers.confirm = false;
    RunAnswering([&] { Click(L"order_trade_sell"); }, answers);
    // The sell takes the bid where the buy took the ask, so the same word in the price edit now
    // shows 86000.
    EXPECT_TRUE(Shows(answers.confirmation, L"86000(对手价)"));
    // The one order counted is the buy sent above.
    EXPECT_EQ(SentOrders().size(), 1u);
}

// The front lost and another account logged in while the confirmation stayed open: what it showed is not what would
// go out, so nothing does. A new login of the same account still sends what was confirmed.
TEST_F(TradeWindowTest, AConfirmationOutlivingItsAccountSendsNothing) {
    StoreAccount("000001");
    StoreQuote("cu2702", 86000, 86010, 86005);
    SetInputs(L"cu2702", L"86010", L"2");
    struct Case {
        const char* loggedInMeanwhile;
        size_t sent;
    };
    const Case cases[] = {{"000003", 0}, {"000001", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loggedInMeanwhile);
        // The case before may have left another account logged in, so each case starts again from
        // the account it is to confirm with.
        SetIdentity("000001");
        const size_t before = SentOrders().size();
        Answers answers;
        // The hook changes the login while the confirmation is open, after its text was made and
        // before it is answered. That is why the confirmation shows 000001 in both cases.
        answers.whileConfirming = [&] { SetIdentity(c.loggedInMeanwhile); };
        RunAnswering([&] { Click(L"order_trade_buy"); }, answers);
        EXPECT_TRUE(Shows(answers.confirmation, L"000001"));
        const auto orders = SentOrders();
        // This has to be an ASSERT: in the case that sends, back() below needs the new order to
        // exist.
        ASSERT_EQ(orders.size(), before + c.sent);
        if (c.sent == 0) {
            EXPECT_TRUE(Shows(answers.messages, L"交易账号已变更，该委托未发送，请重新下单"));
        } else {
            EXPECT_TRUE(answers.messages.empty());
            EXPECT_STREQ(orders.back().InvestorID, "000001");
        }
    }
}

// A front lost while the confirmation is open leaves no login to send on: OK then sends nothing and says that the
// connection is lost, not that the account changed.
TEST_F(TradeWindowTest, AConfirmationOutlivingItsLoginSendsNothing) {
    StoreAccount("000001");
    StoreQuote("cu2702", 86000, 86010, 86005);
    SetInputs(L"cu2702", L"86010", L"2");
    SetIdentity("000001");
    struct Case {
        bool frontLostMeanwhile;
        size_t sent;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.frontLostMeanwhile ? "front lost" : "front kept");
        // The first case leaves the session not ready, so it is made ready again before each
        // click; otherwise the second case would not start with a login to lose or keep.
        m_probe->SetSessionReady(true);
        const size_t before = SentOrders().size();
        Answers answers;
        answers.whileConfirming = [&] { m_probe->SetSessionReady(!c.frontLostMeanwhile); };
        RunAnswering([&] { Click(L"order_trade_buy"); }, answers);
        EXPECT_TRUE(Shows(answers.confirmation, L"000001"));
        EXPECT_EQ(SentOrders().size(), before + c.sent);
        // Compares two truths: the message about the lost connection must appear when nothing was
        // sent and must be absent when the order went out.
        EXPECT_EQ(Shows(answers.messages, L"与交易服务器的连接已断开，该操作未发送，请重新登录后再试"), c.sent == 0);
        EXPECT_FALSE(Shows(answers.messages, L"交易账号已变更，该委托未发送，请重新下单"));
    }
}

// The first click comes before any quote is stored, so 对手价 has nothing to stand on. A price word
// without a price must stop the order before the confirmation.
TEST_F(TradeWindowTest, NoOrderGoesOutWithoutARealPrice) {
    SetInputs(L"cu2702", L"对手价", L"1");
    Answers answers;
    RunAnswering([&] { Click(L"order_trade_buy"); }, answers);
    EXPECT_TRUE(Shows(answers.messages, L"对手价暂无有效价格，请输入限价后再下单"));

    // This quote has a bid and a last price but no ask. A buy at 对手价 is still refused: neither of
    // the other two prices is taken in place of the missing side.
    StoreQuote("cu2702", 86000, DBL_MAX, 86005);
    answers = Answers{};
    RunAnswering([&] { Click(L"order_trade_buy"); }, answers);
    EXPECT_TRUE(Shows(answers.messages, L"对手价暂无有效价格，请输入限价后再下单"));
    EXPECT_TRUE(answers.confirmation.empty());
    EXPECT_TRUE(SentOrders().empty());
}

// Before the contract's first quote a typed number is still a limit price of its own and goes out at it; a price
// word has nothing to take its price from.
TEST_F(TradeWindowTest, ALimitPriceTypedBeforeTheFirstQuoteGoesOutAtItsNumber) {
    // This test stores no quote, which is the state it is about; adding one would let the two
    // price words pass.
    StoreAccount("000001");
    struct Case {
        const wchar_t* price;
        const wchar_t* shown; // null: refused with message
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"86020", L"86020(限价)", nullptr},
        {L"86025.5", L"86025.5(限价)", nullptr},
        {L"对手价", nullptr, L"对手价暂无有效价格，请输入限价后再下单"},
        {L"最新价", nullptr, L"最新价暂无有效价格，请输入限价后再下单"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        SetInputs(L"cu2702", c.price, L"2");
        const size_t before = SentOrders().size();
        Answers answers;
        RunAnswering([&] { Click(L"order_trade_buy"); }, answers);
        const auto sent = SentOrders();
        if (c.shown == nullptr) {
            EXPECT_TRUE(Shows(answers.messages, c.message));
            EXPECT_TRUE(answers.confirmation.empty());
            EXPECT_EQ(sent.size(), before);
            continue;
        }
        EXPECT_TRUE(answers.messages.empty());
        EXPECT_TRUE(Shows(answers.confirmation, c.shown));
        ASSERT_EQ(sent.size(), before + 1);
        // The expected price is read from the typed text itself, so 86025.5 must go out as
        // 86025.5, neither rounded nor moved to a tick.
        EXPECT_DOUBLE_EQ(sent.back().LimitPrice, _wtof(c.price));
        EXPECT_EQ(sent.back().VolumeTotalOriginal, 2);
    }
}

TEST_F(TradeWindowTest, ACloseNeverSendsMoreThanIsClosable) {
    // No position is stored yet, so the close is refused outright, with no order sent.
    StoreQuote("cu2702", 86000, 86010, 86005);
    SetInputs(L"cu2702", L"对手价", L"1");
    Answers answers;
    RunAnswering([&] { Click(L"order_trade_closePosition"); }, answers);
    EXPECT_TRUE(Shows(answers.messages, L"没有该合约的持仓可平！"));
    EXPECT_TRUE(SentOrders().empty());

    // Long 2: one lot of today, one of earlier days. Closing 5 asks; OK closes the 2 that are there.
    StorePositions({{"cu2702", "SHFE", '2', '1', 1, 430000}, {"cu2702", "SHFE", '2', '2', 1, 430000}});
    SetInputs(L"cu2702", L"对手价", L"5");
    answers = Answers{};
    RunAnswering([&] { Click(L"order_trade_closePosition"); }, answers);
    EXPECT_TRUE(Shows(answers.messages, L"本机显示现有2手持仓可用，是否按照本机显示手数发委托？"));
    EXPECT_TRUE(Shows(answers.confirmation, L"卖出平仓"));
    EXPECT_TRUE(Shows(answers.confirmation, L"2 手"));
    // The lots are added up over all orders sent, because the close may go out as more than one
    // order: one lot is of today and one of earlier days. What must hold is the sum, 2, not the
    // number of orders.
    int closed = 0;
    for (const CThostFtdcInputOrderField& order : SentOrders()) {
        EXPECT_EQ(order.Direction, '1');
        // Closing a long is a sell, so 对手价 means the bid here.
        EXPECT_DOUBLE_EQ(order.LimitPrice, 86000);
        closed += order.VolumeTotalOriginal;
    }
    EXPECT_EQ(closed, 2);

    // Cancel on the question sends nothing more.
    const size_t before = SentOrders().size();
    answers = Answers{};
    // This answers the question about the 2 lots with Cancel. It is a separate switch from
    // confirm, which answers the confirmation; here the confirmation must not even open.
    answers.answerOk = false;
    RunAnswering([&] { Click(L"order_trade_closePosition"); }, answers);
    EXPECT_TRUE(answers.confirmation.empty());
    EXPECT_EQ(SentOrders().size(), before);
}

// The window's sender itself refuses a close of a side that has nothing closable, before any question: never a
// question about 0 lots.
TEST_F(TradeWindowTest, TheSenderRefusesACloseOfASideWithNothingClosable) {
    // The sender is called directly below, without the close button, so its own check is what
    // refuses.
    StoreAccount("000001");
    StoreQuote("cu2702", 86000, 86010, 86005);
    TypeCode(L"cu2702");
    struct Case {
        std::vector<PositionRow> rows;
        OrderKind kind;
        int sent; // 0: refused
    };
    const Case cases[] = {
        // Short only: no long to sell.
        {{{"cu2702", "SHFE", '3', '2', 2, 860000}}, OrderKind::SellClose, 0},
        // Long 3 of earlier days, every lot held by a working close.
        {{{"cu2702", "SHFE", '2', '2', 3, 1290000, 0, 3}}, OrderKind::SellClose, 0},
        {{{"cu2702", "SHFE", '3', '2', 2, 860000}}, OrderKind::BuyClose, 1},
    };
    // In the second case all 3 long lots are held by a working close, which leaves 3 - 3 = 0 to
    // sell. The third case shows that the check looks at the right side: a short of 2 lets a
    // BuyClose of 1 through.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        StorePositions(c.rows);
        const size_t before = SentOrders().size();
        Answers answers;
        RunAnswering([&] { m_window->SendOrderWithConfirm(L"cu2702", L"对手价", L"1", c.kind); }, answers);
        EXPECT_EQ(SentOrders().size() - before, static_cast<size_t>(c.sent));
        if (c.sent == 0) {
            EXPECT_TRUE(Shows(answers.messages, L"没有该合约的持仓可平！"));
            // The question about the lots at hand must not appear with any number, so only the
            // start of its text is compared.
            EXPECT_TRUE(std::none_of(answers.messages.begin(), answers.messages.end(),
                                     [](const std::wstring& text) { return text.starts_with(L"本机显示现有"); }));
            EXPECT_TRUE(answers.confirmation.empty());
        }
    }
}

// A position chosen in the list and then closed (a reverse closes it and opens the other side) is no choice any
// more: the close takes the side that is held. A chosen side still held stays the one closed, also with nothing
// closable on it.
TEST_F(TradeWindowTest, ACloseFollowsTheChosenPositionOnlyWhileItIsHeld) {
    StoreAccount("000001");
    StoreQuote("m2705", 2947, 2949, 2948);
    struct Case {
        std::vector<PositionRow> after; // the positions once the chosen short has traded
        const wchar_t* closeCounter;
        // Zero here is the number 0, not the character '0', which stands for a buy and is the
        // direction expected in the second case.
        char sentDirection; // 0: nothing sent
    };
    // The short is chosen each time. Once it is gone, the close turns to the long of 5 and sells.
    // With 3 short lots left it buys those back, although a long is held too. With these 3 all
    // held by a working close the counter shows 0 and the close is refused; it does not turn to
    // the long instead.
    const Case cases[] = {
        {{{"m2705", "DCE", '2', '1', 5, 147450}}, L"可平≤5手", '1'},
        {{{"m2705", "DCE", '2', '1', 5, 147450}, {"m2705", "DCE", '3', '2', 3, 88500}}, L"可平≤3手", '0'},
        {{{"m2705", "DCE", '2', '1', 5, 147450}, {"m2705", "DCE", '3', '2', 3, 88500, 0, 3}}, L"可平≤0手", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Each case starts from a single short of 5 and chooses it anew, so neither the positions
        // nor the choice of the case before carry over.
        StorePositions({{"m2705", "DCE", '3', '2', 5, 147500}});
        std::vector<FUTURES::MoxCCHZCXRes_FT30014> positions;
        CCtpTradeDataMgr::GetInstance()->GetPositionList(positions);
        ASSERT_EQ(positions.size(), 1u);
        // The choice is kept in the data manager; the message sent next tells the window of it.
        // SendMessageW returns after the window has handled it, so the edits set afterwards are
        // not overwritten by that handling.
        CCtpTradeDataMgr::GetInstance()->SetSelectedPosition(positions.front());
        ::SendMessageW(m_window->GetHWND(), WM_TRADE_SELECT_POSITION, 0, 0);
        SetEdit(L"priceEdit", L"对手价");
        SetEdit(L"numberEdit", L"1");

        StorePositions(c.after);
        // The counter is read only after this refresh, which brings it in line with the positions
        // just replaced.
        m_window->RefreshQuotePanel();
        EXPECT_EQ(Text(L"order_eCounter_closePosition"), c.closeCounter);
        const size_t before = SentOrders().size();
        Answers answers;
        RunAnswering([&] { Click(L"order_trade_closePosition"); }, answers);
        if (c.sentDirection == 0) {
            EXPECT_TRUE(Shows(answers.messages, L"没有该合约的持仓可平！"));
            EXPECT_EQ(SentOrders().size(), before);
            continue;
        }
        ASSERT_EQ(SentOrders().size(), before + 1);
        EXPECT_EQ(SentOrders().back().Direction, c.sentDirection);
        EXPECT_EQ(SentOrders().back().VolumeTotalOriginal, 1);
    }
}

TEST_F(TradeWindowTest, CaptionsAndCountersFollowThePositions) {
    struct Case {
        std::vector<PositionRow> rows;
        const wchar_t* code;
        const wchar_t* buy;
        const wchar_t* sell;
        const wchar_t* closeLine1; // null: the close price
        const wchar_t* closeCounter;
    };
    // A button's caption depends on the side held: with a long only, buying is 加多 and selling is
    // 锁仓; with a short only it is the other way round. With both sides held each button adds to
    // its own side, and nothing is closable until one is chosen. The option code in the last case
    // gets the plain words 买入 and 卖出.
    const Case cases[] = {
        {{}, L"cu2702", L"买多", L"卖空", L"无持仓", L"可平≤0手"},
        {{{"cu2702", "SHFE", '2', '1', 2, 860000}}, L"cu2702", L"加多", L"锁仓", nullptr, L"可平≤2手"},
        {{{"cu2702", "SHFE", '3', '1', 3, 860000}}, L"cu2702", L"锁仓", L"加空", nullptr, L"可平≤3手"},
        {{{"cu2702", "SHFE", '2', '1', 2, 860000}, {"cu2702", "SHFE", '3', '1', 1, 430000}},
         L"cu2702",
         L"加多",
         L"加空",
         L"锁仓状态",
         L"可平≤0手"},
        {{}, L"cu2702C82000", L"买入", L"卖出", L"无持仓", L"可平≤0手"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        StorePositions(c.rows);
        const std::string code = WideToGbk(c.code);
        StoreQuote(code.c_str(), 86000, 86010, 86005);
        TypeCode(c.code);
        m_window->RefreshQuotePanel();
        m_window->RefreshQuotePanel();
        EXPECT_EQ(std::wstring(Button(L"order_trade_buy")->GetText2().GetData()), c.buy);
        EXPECT_EQ(std::wstring(Button(L"order_trade_sell")->GetText2().GetData()), c.sell);
        if (c.closeLine1 != nullptr) {
            EXPECT_EQ(std::wstring(Button(L"order_trade_closePosition")->GetText1().GetData()), c.closeLine1);
        } else {
            EXPECT_EQ(std::wstring(Button(L"order_trade_closePosition")->GetText1().GetData()), L"86000");
        }
        EXPECT_EQ(Text(L"order_eCounter_closePosition"), c.closeCounter);
        // The counter can be used exactly when it offers at least one lot.
        EXPECT_EQ(Control(L"order_eCounter_closePosition")->IsEnabled(), std::wstring(c.closeCounter) != L"可平≤0手");
    }
    // Both sides held and nothing selected: the close asks for a choice.
    SetInputs(L"cu2702", L"对手价", L"1");
    // Takes the case with both sides held by its index, so a case put in front of it would change
    // what is tested here.
    StorePositions(cases[3].rows);
    m_window->RefreshQuotePanel();
    Answers answers;
    RunAnswering([&] { Click(L"order_trade_closePosition"); }, answers);
    EXPECT_TRUE(Shows(answers.messages, L"请在右侧的持仓中选择要平仓的合约，再进行平仓操作。"));
    EXPECT_TRUE(SentOrders().empty());
}

TEST_F(TradeWindowTest, StepsOfPriceAndVolume) {
    StoreQuote("cu2702", 86000, 86010, 86005);
    TypeCode(L"cu2702");
    m_window->RefreshQuotePanel();
    // The first step on a price word starts from the last price, as a limit price.
    EXPECT_EQ(m_window->StepPrice(true), 1);
    // The last price 86005 plus one tick of 10 gives 86015; the result is not moved to a multiple
    // of the tick.
    EXPECT_EQ(Text(L"priceEdit"), L"86015");
    // A full step down from 5 would give -5, so the price stops at 0.
    SetEdit(L"priceEdit", L"5");
    Click(L"minusPrice");
    EXPECT_EQ(Text(L"priceEdit"), L"0");

    struct Case {
        const wchar_t* start;
        bool up;
        const wchar_t* result;
    };
    // Down from 1 gives 0, which the input check refuses; a negative number steps to 0.
    for (const Case& c :
         {Case{L"9999", true, L"9999"}, Case{L"2", false, L"1"}, Case{L"1", false, L"0"}, Case{L"0", false, L"0"},
          Case{L"-3", false, L"0"}, Case{L"-3", true, L"0"}, Case{L"4", true, L"5"}}) {
        SCOPED_TRACE(testing::Message() << c.start << " step " << (c.up ? "up" : "down"));
        SetEdit(L"numberEdit", c.start);
        // StepVolume answers 1 also when the text stays as it was, as with 9999 up or 0 down, so
        // its result does not tell whether the volume changed.
        EXPECT_EQ(m_window->StepVolume(c.up), 1);
        EXPECT_EQ(Text(L"numberEdit"), c.result);
    }
    // The plus button does not give what StepVolume gives for a negative number: from -3 it goes
    // to 1, where StepVolume(true) goes to 0.
    for (const Case& c : {Case{L"1", false, L"0"}, Case{L"0", false, L"0"}, Case{L"-3", true, L"1"}}) {
        SCOPED_TRACE(testing::Message() << c.start << (c.up ? " plusNumber" : " minusNumber"));
        SetEdit(L"numberEdit", c.start);
        Click(c.up ? L"plusNumber" : L"minusNumber");
        EXPECT_EQ(Text(L"numberEdit"), c.result);
    }
    // The button also goes past 9999, where StepVolume stops; 10000 still fits the edit's five
    // characters.
    SetEdit(L"numberEdit", L"9999");
    Click(L"plusNumber");
    EXPECT_EQ(Text(L"numberEdit"), L"10000");
}

} // namespace
