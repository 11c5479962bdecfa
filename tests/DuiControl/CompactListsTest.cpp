// The compact lists of positions, orders and fills of the trading window: built by its skin and shown below the
// panels of a taller window, fed by nothing in the program; what they show once handed records through the window's
// standby feeding operations, driven with real messages.
#include "PositionRecord.h"
#include "TradeRecord.h"
#include "OrderRecord.h"
#include "TradeWindowTesting.h"

#include "CCtpTradeDataMgr.h"
#include "CGlobalEnv.h"
#include "CPackager.h"
#include "ColorConfig.h"
#include "DTradeCtpDealList.h"
#include "DTradeCtpHangList.h"
#include "DTradeCtpPositionList.h"
#include "DialogProbe.h"
#include "DuiControlTesting.h"
#include "ExchangeNames.h"
#include "GuiTesting.h"
#include "QuoteColours.h"
#include "ResLoadColor.h"
#include "TextHelpers.h"
#include "TradeMessages.h"
#include "WindowCapture.h"
#include "tagMenuQuoteListParam.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>
#include <vector>

namespace {

using DialogProbe::Shows;

// What a row shows: label name → text, and the colours the test checks.
using RowTexts = std::map<std::wstring, std::wstring>;

// The volume is stored both as the total and as today's lots, so a test that needs earlier days'
// lots lowers TodayPosition afterwards. The cost is that of the whole position, not of a lot: 5
// lots opened at 86000 with a multiplier of 5 are passed as 5 * 86000.0 * 5 = 2,150,000.
CThostFtdcInvestorPositionField Position(const char* instrument, const char* exchange, char direction, int volume,
                                         double openCost) {
    return PositionRecord()
        .Instrument(instrument, exchange)
        .Side(direction)
        .Volume(volume)
        .TodayVolume(volume)
        .Costs(openCost, openCost);
}

// The order reference is 10 + volume + traded, so orders that differ in that sum get different
// keys under front 1 and session 77: volume 2 with nothing traded gives "12", volume 3 with 1
// traded gives "14". Two orders with the same sum share a reference. A contract other than m2705
// is put on SHFE, the unknown zz9999 too.
CThostFtdcOrderField Order(const char* instrument, char direction, char offset, char status, char submitStatus,
                           int volume, int traded) {
    return OrderRecord()
        .Instrument(instrument, std::string(instrument) == "m2705" ? "DCE" : "SHFE")
        .Key(1, 77, std::to_string(10 + volume + traded))
        .Inserted("20261216", "09:31:05")
        .StatusText(Gbk(L"未成交"))
        .Side(direction, offset)
        .Status(status, submitStatus)
        .Price(86010)
        .Volume(volume, traded);
}

// Price and volume are fixed at 86020 and 3 lots; what a fill test varies is the contract, the
// exchange, the side and the offset.
CThostFtdcTradeField Trade(const char* instrument, const char* exchange, char direction, char offset) {
    return TradeRecord().Instrument(instrument, exchange).Side(direction, offset).Price(86020).Volume(3);
}

// Shared setup of the list tests. Records go into the session through m_probe, Feed makes the
// window pass them to the lists, and the row helpers read back what the row controls show. Storing
// alone changes no row, which some tests use to let the rows fall behind the session.
class CompactListsTest : public TradeWindowTest {
protected:
    // The lists are looked up by their skin names. A name that is missing, or that belongs to a
    // control of another class, gives a null pointer, and the assertion then stops the test before
    // its body runs.
    void SetUp() override {
        TradeWindowTest::SetUp();
        // Taller than the window's own height: the strip of the compact lists shows below the panels.
        ShowTaller(1180, 305 + 300);
        ASSERT_TRUE(Control(L"compact_lists")->IsVisible());
        positions = dynamic_cast<DTradeCtpPositionList*>(Control(L"trade_position_list"));
        orders = dynamic_cast<DTradeCtpHangList*>(Control(L"trade_hang_list"));
        deals = dynamic_cast<DTradeCtpDealList*>(Control(L"trade_deal_list"));
        ASSERT_NE(positions, nullptr);
        ASSERT_NE(orders, nullptr);
        ASSERT_NE(deals, nullptr);
    }

    // The window in a host of that size, filling it as the main frame makes it.
    void ShowTaller(int width, int height) {
        // This makes the window anew, so control pointers taken before the call belong to the
        // earlier one. A test that calls it again looks its lists up by name instead of using the
        // fixture's pointers.
        CreateWindowInHost(width, height);
        SetWindowPos(m_window->GetHWND(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        GuiTesting::Flush();
    }
    // Hands the records over one by one, as the answers to a CTP query arrive, with the flag set
    // on the last: three records pass false, false, true. An empty vector makes no call at all, so
    // it cannot be used to clear the session's positions.
    void StoreRawPositions(const std::vector<CThostFtdcInvestorPositionField>& records) {
        for (size_t i = 0; i < records.size(); ++i) {
            m_probe->StorePositions(&records[i], i + 1 == records.size());
        }
    }
    // Same protocol as for positions. A later call stands for a new answer that replaces the
    // earlier list: storing two orders after three leaves two.
    void StoreOrderList(const std::vector<CThostFtdcOrderField>& records) {
        for (size_t i = 0; i < records.size(); ++i) {
            m_probe->StoreOrders(&records[i], i + 1 == records.size());
        }
    }
    void StoreTradeList(const std::vector<CThostFtdcTradeField>& records) {
        for (size_t i = 0; i < records.size(); ++i) {
            m_probe->StoreTrades(&records[i], i + 1 == records.size());
        }
    }
    // The window's standby operations hand the lists the session's records, and the paint places the rows.
    void Feed() {
        // The refreshes work on m_window, so this also serves a window made later in the test. The
        // flush has to come last: clicks and position checks need rows that are already placed.
        m_window->RefreshPositionList();
        m_window->RefreshHangList();
        m_window->RefreshDealList();
        GuiTesting::Flush();
    }

    // Finds the row control that stands for a record index. The position of a control among the
    // list's children is not that index, since row controls are reused for other records, so each
    // visible control is asked which index it shows. The result is null when no visible row shows
    // the index.
    static CControlUI* RowShowing(DListEx* list, int index) {
        for (int i = 0; i < list->GetCount(); ++i) {
            CControlUI* row = list->GetItemAt(i);
            if (row->IsVisible() && list->GetIndexOfItem(row) == index) {
                return row;
            }
        }
        return nullptr;
    }
    // Every row repeats the same label names, so the search starts at the row and not at the
    // window's root. The cast is unchecked: the name must be that of a label. A missing row and a
    // missing label both give null.
    CLabelUI* RowLabel(DListEx* list, int index, const wchar_t* name) {
        CControlUI* row = RowShowing(list, index);
        return row != nullptr ? static_cast<CLabelUI*>(Manager().FindSubControlByName(row, name)) : nullptr;
    }
    // Checks just the labels named in the map; the others in the row may hold anything. A missing
    // label ends this helper through ASSERT_NE, but the calling test goes on.
    void ExpectRow(DListEx* list, int index, const RowTexts& expected) {
        SCOPED_TRACE(testing::Message() << "row " << index);
        for (const auto& [name, text] : expected) {
            SCOPED_TRACE(name);
            CLabelUI* label = RowLabel(list, index, name.c_str());
            ASSERT_NE(label, nullptr) << Narrow(name);
            EXPECT_EQ(std::wstring(label->GetText().GetData()), text) << Narrow(name);
        }
    }
    // Returns 0 when the row or the label is missing, so the comparison with an expected colour
    // fails instead of the test crashing.
    DWORD ColourOf(DListEx* list, int index, const wchar_t* name) {
        CLabelUI* label = RowLabel(list, index, name);
        return label != nullptr ? label->GetTextColor() : 0;
    }
    // A point on the row's first label: the row is wider than the part of its list on screen.
    LPARAM PointOnRow(DListEx* list, int index) {
        // EXPECT_NE is used because a fatal gtest assertion cannot stand in a function that
        // returns a value. The explicit null check then keeps the code below from reading a row
        // that is not there.
        CControlUI* row = RowShowing(list, index);
        EXPECT_NE(row, nullptr);
        if (row == nullptr) {
            return 0;
        }
        const RECT& rc = row->GetPos();
        // Client coordinates: 20 pixels in from the row's left edge and halfway down. The middle
        // of the row's width could lie outside the visible part of the list.
        return MAKELPARAM(rc.left + 20, (rc.top + rc.bottom) / 2);
    }
    // The sequence Windows sends for a double-click: down, up, double-click, up. The point is
    // worked out once, before the first message, so all four go to the same place even if the
    // first click makes the list move its rows.
    void DoubleClickRow(DListEx* list, int index) {
        const LPARAM at = PointOnRow(list, index);
        SendMessageW(m_window->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(m_window->GetHWND(), WM_LBUTTONUP, 0, at);
        SendMessageW(m_window->GetHWND(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(m_window->GetHWND(), WM_LBUTTONUP, 0, at);
    }
    void ClickRow(DListEx* list, int index) {
        const LPARAM at = PointOnRow(list, index);
        SendMessageW(m_window->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(m_window->GetHWND(), WM_LBUTTONUP, 0, at);
    }
    // Turns a wide text into UTF-8 for the failure messages, by way of GBK. The comparisons
    // themselves use the wide text.
    static std::string Narrow(const std::wstring& text) { return GbkToUtf8(WideToGbk(text).c_str()); }

    // Set once in SetUp and not updated by ShowTaller or CreateWindowInHost, so they are good for
    // the window SetUp made.
    DTradeCtpPositionList* positions = nullptr;
    DTradeCtpHangList* orders = nullptr;
    DTradeCtpDealList* deals = nullptr;
};

// The lists stand by: the window's refresh and a taller window show them, but nothing hands them a record.
TEST_F(CompactListsTest, ShowWhenTheWindowIsMadeTallerAndStayEmpty) {
    // Replaces the taller window of SetUp by one of 305 pixels, which has no room for the strip
    // under the panels.
    CreateWindowInHost(1180, 305);
    EXPECT_FALSE(Control(L"compact_lists")->IsVisible());
    // The session holds one record of each kind before the window grows. The zero counts below
    // therefore show that nothing passes records on, not that there were none to pass.
    StoreRawPositions({Position("cu2702", "SHFE", '2', 2, 2 * 86000.0 * 5)});
    StoreOrderList({Order("cu2702", '0', '0', '3', '3', 2, 0)});
    StoreTradeList({Trade("cu2702", "SHFE", '0', '0')});
    // Host and window are resized separately, to 505 pixels each; the extra 200 go to the strip.
    SetWindowPos(m_host, nullptr, 0, 0, 1180, 305 + 200, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(m_window->GetHWND(), nullptr, 0, 0, 1180, 305 + 200, SWP_NOZORDER | SWP_NOACTIVATE);
    // The refresh timer's message is sent directly, so a full refresh has run by the time of the
    // checks without waiting for the timer.
    SendMessageW(m_window->GetHWND(), WM_TIMER, DTradeCTP::kRefreshTimer, 0);
    GuiTesting::Flush();
    EXPECT_TRUE(Control(L"compact_lists")->IsVisible());
    // The panels keep their height.
    EXPECT_EQ(Control(L"trade_panel")->GetPos().bottom, Control(L"compact_lists")->GetPos().top);
    // Looks each list up by name, because the window was made again after SetUp filled the
    // fixture's pointers.
    const auto count = [this](const wchar_t* name) { return dynamic_cast<DListEx*>(Control(name))->GetItemCount(); };
    EXPECT_EQ(count(L"trade_position_list"), 0);
    EXPECT_EQ(count(L"trade_hang_list"), 0);
    EXPECT_EQ(count(L"trade_deal_list"), 0);
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), L"CompactListsStandingBy").empty());
    // Handed the records, they show one row each.
    Feed();
    EXPECT_EQ(count(L"trade_position_list"), 1);
    EXPECT_EQ(count(L"trade_hang_list"), 1);
    EXPECT_EQ(count(L"trade_deal_list"), 1);
}

TEST_F(CompactListsTest, PositionRowsShowTheirOwnRecords) {
    CThostFtdcInstrumentField copper{};
    // The profits expected below are worked out with multipliers of 5 and 10. Asserting them first
    // makes a change in the test contracts fail here and not as a puzzling profit text.
    ASSERT_TRUE(m_probe->GetInstrument("cu2702", copper));
    ASSERT_EQ(copper.VolumeMultiple, 5);
    CThostFtdcInstrumentField meal{};
    ASSERT_TRUE(m_probe->GetInstrument("m2705", meal));
    ASSERT_EQ(meal.VolumeMultiple, 10);
    CThostFtdcInstrumentField option{};
    ASSERT_TRUE(m_probe->GetInstrument("cu2702C82000", option));

    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("m2705", 2949, 2951, 2950);
    StoreQuote("cu2702C82000", 3990, 4010, 4000);
    // Five lots opened at 86000 with the last price at 86100 gain 5 × 100 × 5 = 2500, which is
    // 1.25% of the margin of 200000. Three of the five lots are today's, which leaves 2 from
    // earlier days.
    auto today = Position("cu2702", "SHFE", '2', 5, 5 * 86000.0 * 5);
    // Closing a long position is a sale, so its frozen lots are counted on the short side: 5 - 2
    // leaves 3 to close.
    today.ShortFrozen = 2;
    today.TodayPosition = 3;
    today.UseMargin = 200000;
    // The same contract and side as the record before, but dated as history. The two must stay
    // separate rows with their own average prices, 86000 and 85800.
    auto history = Position("cu2702", "SHFE", '2', 2, 2 * 85800.0 * 5);
    history.PositionDate = '2';
    history.TodayPosition = 0;
    history.UseMargin = 80000;
    auto shortOption = Position("cu2702C82000", "SHFE", '3', 2, 2 * 4396.0 * option.VolumeMultiple);
    shortOption.UseMargin = 30000;
    // A position cost far from the open cost shows which of the two the profit is taken from. The
    // expected text uses the open cost; a profit based on a cost of 1 would be a large loss.
    shortOption.PositionCost = 1;
    // The mirror of the long case. Its frozen lots are on the long side, since closing a short
    // buys: 5 - 1 = 4 can be closed. The gain is 5 × (2980 - 2950) × 10 = 1500, or 10% of the
    // margin of 15000.
    auto shortFutures = Position("m2705", "DCE", '3', 5, 5 * 2980.0 * 10);
    shortFutures.LongFrozen = 1;
    shortFutures.UseMargin = 15000;
    // With no lots an average price would mean dividing by zero, so the row has to show a
    // placeholder instead.
    auto closed = Position("cu2702", "SHFE", '3', 0, 0);
    StoreRawPositions({today, history, shortOption, shortFutures, closed});
    Feed();
    // One row a record handed in, the position closed for the day too.
    ASSERT_EQ(positions->GetItemCount(), 5);

    // The exchange's name is read from the program's own table, so the test checks that the row
    // uses the table and not the wording in it.
    const std::wstring shfe = ExchangeNameMap::Lookup(L"SHFE").GetString();
    ExpectRow(positions, 0,
              {{L"item_label_name", L"沪铜2702"},
               {L"item_label_code", L"cu2702"},
               {L"item_label_direction", L"多"},
               {L"item_label_num", L"5"},
               {L"item_label_canuse", L"3"},
               {L"item_label_openavg", L"86000.00"},
               {L"item_label_profit", L"2500.00"},
               {L"item_label_profit_percent", L"1.25%"},
               {L"item_label_yestoday_position", L"2"},
               {L"item_label_today_position", L"3"},
               {L"item_label_today_avable", L"3"},
               {L"item_label_toubao", L"投机"},
               {L"item_label_market_name", shfe},
               {L"item_label_market_type", L"期货"}});
    EXPECT_EQ(ColourOf(positions, 0, L"item_label_direction"), RiseColour());
    EXPECT_EQ(ColourOf(positions, 0, L"item_label_profit"), RiseColour());
    // Earlier days' lots on SHFE: nothing of today's.
    ExpectRow(positions, 1,
              {{L"item_label_yestoday_position", L"2"},
               {L"item_label_today_position", L"0"},
               {L"item_label_today_avable", L"0"},
               {L"item_label_openavg", L"85800.00"}});
    // A short option is an obligation; it gains as the premium falls, taken on its margin.
    const double optionProfit = 2 * 4396.0 * option.VolumeMultiple - 2 * 4000.0 * option.VolumeMultiple;
    // The texts are formatted from the contract's multiplier, which this test does not pin. With a
    // multiplier of 5 the profit is 2 × (4396 - 4000) × 5 = 3960.00, and 13.20% of the margin of
    // 30000.
    CString optionText, optionPercent;
    optionText.Format(L"%.2f", optionProfit);
    optionPercent.Format(L"%.2f%%", optionProfit / 30000 * 100);
    ExpectRow(positions, 2,
              {{L"item_label_direction", L"义务"},
               {L"item_label_profit", optionText.GetString()},
               {L"item_label_profit_percent", optionPercent.GetString()},
               {L"item_label_market_type", L"期权"}});
    // The direction takes its colour from the side held, so a short option is in the fall colour
    // although the position is in profit.
    EXPECT_EQ(ColourOf(positions, 2, L"item_label_direction"), FallColour());
    // A short position that the market moved down 30 is 1500 up, in the rise colour.
    ExpectRow(positions, 3,
              {{L"item_label_direction", L"空"},
               {L"item_label_canuse", L"4"},
               {L"item_label_profit", L"1500.00"},
               {L"item_label_profit_percent", L"10.00%"},
               {L"item_label_market_name", ExchangeNameMap::Lookup(L"DCE").GetString()}});
    // The two colours in a row are independent: the profit's follows its sign, the direction's
    // follows the side. A short position in profit shows both colours at once.
    EXPECT_EQ(ColourOf(positions, 3, L"item_label_profit"), RiseColour());
    EXPECT_EQ(ColourOf(positions, 3, L"item_label_direction"), FallColour());
    // Closed, it has no lots and no average price.
    ExpectRow(positions, 4,
              {{L"item_label_direction", L"空"},
               {L"item_label_num", L"0"},
               {L"item_label_canuse", L"0"},
               {L"item_label_openavg", L"--"}});
}

// Floating profits of a million and more keep their cents. A 32-bit float holds 24 bits: 1,234,567.89 becomes
// 1,234,567.875 ("1234567.88"), and a market value or open cost of ten million and more loses its cents before the
// subtraction (the profit would read "1234568.00").
TEST_F(CompactListsTest, LargeFloatingProfitsKeepTheirCents) {
    // The sums beside the cases hold only for these multipliers, so all three are asserted before
    // a case runs.
    CThostFtdcInstrumentField crude{};
    ASSERT_TRUE(m_probe->GetInstrument("sc2703", crude));
    ASSERT_EQ(crude.VolumeMultiple, 1000);
    CThostFtdcInstrumentField copper{};
    ASSERT_TRUE(m_probe->GetInstrument("cu2702", copper));
    ASSERT_EQ(copper.VolumeMultiple, 5);
    CThostFtdcInstrumentField option{};
    ASSERT_TRUE(m_probe->GetInstrument("cu2702C82000", option));
    ASSERT_EQ(option.VolumeMultiple, 5);
    StoreQuote("sc2703", 482.2, 482.4, 482.3);
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("cu2702C82000", 3990, 4010, 4000);
    // Each case pairs a position with the exact profit text. They cover long and short, gain and
    // loss, a futures contract and an option, because cents lost in either the market value or the
    // open cost would show in the last digits.
    const struct {
        CThostFtdcInvestorPositionField record;
        const wchar_t* profit;
    } cases[] = {
        // Long 50 × 482.3 × 1000 = 24,115,000 against 22,880,432.11: 1,234,567.89 up.
        {Position("sc2703", "INE", '2', 50, 22880432.11), L"1234567.89"},
        // Short 60 × 482.3 × 1000 = 28,938,000 against 30,172,567.89 taken in: 1,234,567.89 up.
        {Position("sc2703", "INE", '3', 60, 30172567.89), L"1234567.89"},
        // Long 40 × 86100 × 5 = 17,220,000 against 18,454,567.89: 1,234,567.89 down.
        {Position("cu2702", "SHFE", '2', 40, 18454567.89), L"-1234567.89"},
        // Short 30 × 482.3 × 1000 = 14,469,000 against 14,593,500.37: 124,500.37 up.
        {Position("sc2703", "INE", '3', 30, 14593500.37), L"124500.37"},
        // Long option 100 × 4000 × 5 = 2,000,000 against a premium of 765,432.11: 1,234,567.89 up.
        {Position("cu2702C82000", "SHFE", '2', 100, 765432.11), L"1234567.89"},
    };
    // Each case stores a list of one record in place of the previous one, so row 0 shows the
    // current case.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        StoreRawPositions({c.record});
        Feed();
        ExpectRow(positions, 0, {{L"item_label_profit", c.profit}});
        // The expected colour is read from the text itself: a leading minus sign means a loss.
        EXPECT_EQ(ColourOf(positions, 0, L"item_label_profit"), c.profit[0] == L'-' ? FallColour() : RiseColour());
    }
}

TEST_F(CompactListsTest, AReusedPositionRowShowsItsNewRecordOrNothing) {
    StoreQuote("cu2702", 86090, 86110, 86100);
    // One lot opened at 86000 with the last price at 86100 and a multiplier of 5 gives the 500.00
    // expected below.
    auto copper = Position("cu2702", "SHFE", '2', 1, 86000.0 * 5);
    copper.UseMargin = 40000;
    StoreRawPositions({copper});
    Feed();
    ExpectRow(positions, 0, {{L"item_label_code", L"cu2702"}, {L"item_label_profit", L"500.00"}});
    // The same row control now stands for a contract the session does not know: nothing of the copper is left.
    StoreRawPositions({Position("zz9999", "XYZ", '2', 4, 1000)});
    Feed();
    // The row itself must still be there. A record of an unknown contract keeps its place in the
    // list and just shows empty labels, so row indices keep matching the session's records.
    ASSERT_NE(RowShowing(positions, 0), nullptr);
    for (const wchar_t* name : {L"item_label_name", L"item_label_code", L"item_label_direction", L"item_label_num",
                                L"item_label_profit", L"item_label_market_name", L"item_label_market_type"}) {
        ExpectRow(positions, 0, {{name, L""}});
    }
    // A contract without a quote has no profit to show.
    StoreRawPositions({Position("m2705", "DCE", '2', 3, 3 * 2980.0 * 10)});
    // No quote for m2705 is stored in this test. The fields that come from the record alone are
    // still filled; the two that need a last price show "--", which cannot be mistaken for a
    // profit of zero.
    Feed();
    ExpectRow(positions, 0,
              {{L"item_label_code", L"m2705"},
               {L"item_label_num", L"3"},
               {L"item_label_profit", L"--"},
               {L"item_label_profit_percent", L"--"}});
}

TEST_F(CompactListsTest, OrderRowsShowStatusVolumesAndTheirColourClass) {
    // An order status of '5' is a cancelled order in CTP, and the submit status tells why: '4'
    // means the insertion was rejected, so the row reads 废单. The next order has the same status
    // with another submit status and reads 撤单.
    auto rejected = Order("cu2702", '0', '0', '5', '4', 2, 0);
    // Replaces the text every record gets from Order, so the description column shows a message
    // that belongs to this order alone.
    SetFieldText(rejected.StatusMsg, Gbk(L"已撤单报单被拒绝SHFE:价格超过涨停板"));
    // Three lots with one traded: the remaining two are cancelled, so item_label_yiche shows 2 and
    // item_label_keche, the volume still open to cancel, shows 0.
    auto cancelled = Order("cu2702", '0', '0', '5', '1', 3, 1);
    auto closing = Order("cu2702", '1', '1', '3', '3', 1, 0);
    // Ten lots with four traded and the order still working: 6 can be cancelled and none have
    // been.
    auto partial = Order("m2705", '1', '0', '1', '3', 10, 4);
    auto unknown = Order("zz9999", '0', '0', '3', '3', 1, 0);
    StoreOrderList({rejected, cancelled, closing, partial, unknown});
    Feed();
    ASSERT_EQ(orders->GetItemCount(), 5);
    ExpectRow(orders, 0,
              {{L"item_label_time", L"09:31:05"},
               {L"item_label_name", L"沪铜2702"},
               {L"item_label_code", L"cu2702"},
               {L"item_label_state", L"废单"},
               {L"item_label_direction", L"买入开仓"},
               {L"item_label_price", L"86010.00"},
               {L"item_label_num", L"2"},
               {L"item_label_keche", L"0"},
               {L"item_label_deal", L"0"},
               {L"item_label_yiche", L"2"},
               {L"item_label_toubao", L"投机"},
               {L"item_label_market", ExchangeNameMap::Lookup(L"SHFE").GetString()},
               {L"item_label_desp", L"已撤单报单被拒绝SHFE:价格超过涨停板"}});
    EXPECT_EQ(ColourOf(orders, 0, L"item_label_direction"), RiseColour()) << "a rejected order keeps its colour";
    ExpectRow(orders, 1, {{L"item_label_state", L"撤单"}, {L"item_label_keche", L"0"}, {L"item_label_yiche", L"2"}});
    // A cancelled order loses the colour of its side, unlike the rejected one above it, although
    // both have order status '5'.
    EXPECT_EQ(ColourOf(orders, 1, L"item_label_direction"), NeutralColour());
    ExpectRow(orders, 2, {{L"item_label_state", L"未成交"}, {L"item_label_direction", L"卖出平仓"}});
    // A closing order takes the closing colour in place of the colour of its side; the opening
    // sale in the next row has the fall colour.
    EXPECT_EQ(ColourOf(orders, 2, L"item_label_direction"), CloseColour());
    ExpectRow(orders, 3,
              {{L"item_label_state", L"部分成交"},
               {L"item_label_direction", L"卖出开仓"},
               {L"item_label_num", L"10"},
               {L"item_label_keche", L"6"},
               {L"item_label_deal", L"4"},
               {L"item_label_yiche", L"0"}});
    EXPECT_EQ(ColourOf(orders, 3, L"item_label_direction"), FallColour());
    // A row of an order whose contract the session does not hold shows nothing.
    ExpectRow(orders, 4, {{L"item_label_code", L""}, {L"item_label_state", L""}, {L"item_label_num", L""}});
}

// The cancel request has to carry the key of the clicked order. The third order therefore differs
// from the other two in contract, session and reference, so a request built from another row would
// not match.
TEST_F(CompactListsTest, DoubleClickingAWorkingOrderAsksAndCancelsThatOrder) {
    auto first = Order("cu2702", '0', '0', '3', '3', 1, 0);
    auto second = Order("cu2702", '1', '0', '3', '3', 2, 0);
    auto third = Order("m2705", '0', '0', '3', '3', 3, 0);
    SetFieldText(third.OrderRef, "31");
    third.SessionID = 78;
    StoreOrderList({first, second, third});
    Feed();
    Answers answers;
    // The double-click raises a question that waits for an answer, so it runs inside RunAnswering,
    // which replies and records the texts shown. The flush is inside too, so that work posted by
    // the click is also covered.
    RunAnswering(
        [&] {
            DoubleClickRow(orders, 2);
            GuiTesting::Flush();
        },
        answers);
    EXPECT_TRUE(Shows(answers.messages, L"是否确认撤销合约为[m2705]的报单?\r\n"));
    // Asserted before the request is read: Last needs at least one recorded call.
    ASSERT_EQ(m_api.Count("ReqOrderAction"), 1);
    const auto action = m_api.Last<CThostFtdcInputOrderActionField>("ReqOrderAction");
    // Front 1 comes from the Order helper; session 78 and reference "31" are the values set on the
    // third order above.
    EXPECT_EQ(action.FrontID, 1);
    EXPECT_EQ(action.SessionID, 78);
    EXPECT_STREQ(action.OrderRef, "31");
}

// The rows are a copy made at the last refresh, so a row index may no longer mean the same order
// in the session. A double-click must not cancel whatever has moved to that index, nor read past
// the end of a shorter list.
TEST_F(CompactListsTest, ADoubleClickOnARowTheSessionNoLongerHasThereAsksNothing) {
    auto first = Order("cu2702", '0', '0', '3', '3', 1, 0);
    auto second = Order("cu2702", '1', '0', '3', '3', 2, 0);
    auto third = Order("m2705", '0', '0', '3', '3', 3, 0);
    StoreOrderList({first, second, third});
    Feed();
    // The session's list changed after the last refresh: index 2 is gone, index 1 is now the m2705 order.
    StoreOrderList({first, third});
    // Feed is deliberately not called between the second store and the click: the list still shows
    // three rows while the session holds two orders.
    Answers answers;
    RunAnswering(
        [&] {
            DoubleClickRow(orders, 2);
            GuiTesting::Flush();
        },
        answers);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(m_api.Count("ReqOrderAction"), 0);
    // The rows caught up with the session instead.
    ASSERT_EQ(orders->GetItemCount(), 2);
    // No refresh was asked for by the test, so it was the double-click that brought the rows up to
    // date: m2705 has moved from index 2 to index 1.
    ExpectRow(orders, 1, {{L"item_label_code", L"m2705"}});
}

// Offset '3' is a close of today's lots, which must read 卖出平今 and not as a plain close. The third
// fill names an exchange the name table does not know.
TEST_F(CompactListsTest, FillRowsShowDirectionOffsetAndExchange) {
    StoreTradeList(
        {Trade("cu2702", "SHFE", '1', '3'), Trade("cu2702", "SHFE", '0', '0'), Trade("m2705", "XYZ", '0', '0')});
    Feed();
    ASSERT_EQ(deals->GetItemCount(), 3);
    ExpectRow(deals, 0,
              {{L"item_label_time", L"10:02:33"},
               {L"item_label_name", L"沪铜2702"},
               {L"item_label_code", L"cu2702"},
               {L"item_label_direction", L"卖出平今"},
               {L"item_label_price", L"86020.00"},
               {L"item_label_num", L"3"},
               {L"item_label_toubao", L"投机"},
               {L"item_label_market", ExchangeNameMap::Lookup(L"SHFE").GetString()}});
    EXPECT_EQ(ColourOf(deals, 0, L"item_label_direction"), CloseColour());
    ExpectRow(deals, 1, {{L"item_label_direction", L"买入开仓"}});
    EXPECT_EQ(ColourOf(deals, 1, L"item_label_direction"), RiseColour());
    // The contract is still recognised, so the code is shown; the unknown exchange leaves just the
    // market label empty.
    ExpectRow(deals, 2, {{L"item_label_code", L"m2705"}, {L"item_label_market", L""}});
    // A double-click on a fill does nothing.
    Answers answers;
    // On the orders list the same gesture asks to cancel. Here both an empty message list and no
    // cancel request are expected.
    RunAnswering(
        [&] {
            DoubleClickRow(deals, 0);
            GuiTesting::Flush();
        },
        answers);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(m_api.Count("ReqOrderAction"), 0);
}

TEST_F(CompactListsTest, ARowClickSelectsItsPositionBeforeTheWindowLoadsIt) {
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("m2705", 2949, 2951, 2950);
    // The second position is a short of 2 lots at 2980 with a multiplier of 10, which gives the
    // cost of 59600.
    StoreRawPositions({Position("cu2702", "SHFE", '2', 1, 86000.0 * 5), Position("m2705", "DCE", '3', 2, 59600)});
    Feed();
    // Loads the other contract first, so that finding m2705 in the window afterwards can only come
    // from the click.
    TypeCode(L"cu2702");
    ClickRow(positions, 1);
    GuiTesting::Flush();
    EXPECT_EQ(positions->GetSelectedRow(), 1);
    // Contract and direction are both checked, since a contract can be held long and short at the
    // same time and the code alone would not tell which position was selected.
    EXPECT_EQ(std::wstring(m_probe->GetSelectedPosition()->InstrumentID.GetString()), L"m2705");
    EXPECT_EQ(m_probe->GetSelectedPosition()->PosiDirection, '3');
    EXPECT_EQ(m_window->GetCurrentCode(), "m2705");
    // The selection is drawn as the row's background, so the clicked row has the selected colour
    // and its neighbour keeps the plain one.
    EXPECT_EQ(RowShowing(positions, 1)->GetBkColor(), DTradeCtpCompactList::CurrentRowLook().selected);
    EXPECT_EQ(RowShowing(positions, 0)->GetBkColor(), DTradeCtpCompactList::CurrentRowLook().background);
}

// The quick close of the positions list through its menu entries, confirmed and sent or refused with a reason.
TEST_F(CompactListsTest, QuickCloseSendsTheClosableVolumeAtThePriceOfTheWord) {
    StoreAccount("000001");
    // The fields from operation on have defaults, so a refused case can end after its message.
    struct Case {
        const char* instrument;
        char direction;
        int position;
        int frozen;
        const wchar_t* word;
        double bid, ask, last;
        const wchar_t* message; // null: confirmed and sent
        const wchar_t* operation = nullptr;
        const wchar_t* priceText = nullptr;
        double price = 0;
        int volume = 0;
    };
    // To close a long, 对手价 takes the bid of 86090 and 排队价 the ask of 86110. 市价 goes out as a limit
    // order well beyond the quote: 80000 for a sale, 3190 for a purchase. The volume is the
    // position less its frozen lots, 5 - 2 = 3; a result of 0 (5 - 5) or below (2 - 3) is refused.
    // DBL_MAX is how CTP marks a price that does not exist, and the close is refused when the
    // chosen word needs that price.
    const Case cases[] = {
        {"cu2702", '2', 5, 2, L"市价", 86090, 86110, 86100, nullptr, L"卖出平仓", L"80000.00(市价)", 80000, 3},
        {"cu2702", '2', 5, 0, L"对手价", 86090, 86110, 86100, nullptr, L"卖出平仓", L"86090.00(对手价)", 86090, 5},
        {"cu2702", '2', 5, 0, L"排队价", 86090, 86110, 86100, nullptr, L"卖出平仓", L"86110.00(排队价)", 86110, 5},
        {"m2705", '3', 4, 1, L"最新价", 2949, 2951, 2950, nullptr, L"买入平仓", L"2950.00(最新价)", 2950, 3},
        {"m2705", '3', 4, 0, L"市价", 2949, 2951, 2950, nullptr, L"买入平仓", L"3190.00(市价)", 3190, 4},
        {"cu2702", '2', 5, 5, L"市价", 86090, 86110, 86100, L"没有该合约的持仓可平！"},
        {"cu2702", '2', 2, 3, L"对手价", 86090, 86110, 86100, L"没有该合约的持仓可平！"},
        {"m2705", '3', 4, 0, L"对手价", 2949, DBL_MAX, 2950, L"对手价暂无有效价格，平仓委托未发出"},
        {"m2705", '3', 4, 0, L"最新价", 2949, 2951, DBL_MAX, L"最新价暂无有效价格，平仓委托未发出"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Every case stores its own quote, so the missing prices of one case cannot reach the
        // next.
        StoreQuote(c.instrument, c.bid, c.ask, c.last);
        // The reference on the next statement picks the frozen field opposite to the side held:
        // closing a long freezes lots on the short side, closing a short on the long side.
        auto record = Position(c.instrument, std::string(c.instrument) == "m2705" ? "DCE" : "SHFE", c.direction,
                               c.position, 1000);
        (c.direction == '2' ? record.ShortFrozen : record.LongFrozen) = c.frozen;
        StoreRawPositions({record});
        Feed();
        // The sent orders pile up over the cases, so each case looks only at those after this
        // count.
        const size_t sentBefore = SentOrders().size();
        Answers answers;
        RunAnswering(
            [&] {
                // The right-click comes first because it fixes the position the menu acts on; the
                // command text names the action and the price word but no contract.
                positions->OnItemRightClick(0);
                // The command is the parent entry's text, a comma and the chosen word, for example
                // "平仓,>,市价".
                positions->OnCloseMenuCommand(L"平仓,>," + std::wstring(c.word));
            },
            answers);
        const std::vector<CThostFtdcInputOrderField> sent = SentOrders();
        // A refused close must stop before the question: a message, no confirmation and no new
        // order.
        if (c.message != nullptr) {
            EXPECT_TRUE(Shows(answers.messages, c.message));
            EXPECT_TRUE(answers.confirmation.empty());
            EXPECT_EQ(sent.size(), sentBefore);
            continue;
        }
        EXPECT_TRUE(answers.messages.empty());
        EXPECT_TRUE(Shows(answers.confirmation, c.operation));
        EXPECT_TRUE(Shows(answers.confirmation, c.priceText));
        EXPECT_TRUE(Shows(answers.confirmation, std::to_wstring(c.volume) + L" 手"));
        // A close may be split over several orders, so the volumes are added up and only the total
        // is compared, while price, side and offset are checked on each order.
        int volume = 0;
        for (size_t i = sentBefore; i < sent.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "i " << i);
            EXPECT_EQ(sent[i].LimitPrice, c.price);
            // Closing reverses the side: a long position ('2') is sold ('1'), a short one is
            // bought back ('0').
            EXPECT_EQ(sent[i].Direction, c.direction == '2' ? '1' : '0');
            // Offset '0' would open a new position. Which of the closing offsets is used is left
            // open here.
            EXPECT_NE(sent[i].CombOffsetFlag[0], '0');
            volume += sent[i].VolumeTotalOriginal;
        }
        EXPECT_EQ(volume, c.volume);
    }
}

TEST_F(CompactListsTest, QuickCloseSendsNothingWhenTheConfirmationIsCancelledOrTheEntryIsUnknown) {
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreRawPositions({Position("cu2702", "SHFE", '2', 2, 1000)});
    Feed();
    Answers cancelled;
    // The question is answered with no. It must have been asked, which the confirmation text
    // shows, and yet nothing may be sent.
    cancelled.confirm = false;
    RunAnswering(
        [&] {
            positions->OnItemRightClick(0);
            positions->OnCloseMenuCommand(L"平仓,>,市价");
        },
        cancelled);
    EXPECT_FALSE(cancelled.confirmation.empty());
    // Four texts that are close to a valid entry: a word the menu does not offer, no word at all,
    // another parent entry, and a valid entry with a trailing comma. None may even reach the
    // confirmation.
    for (const wchar_t* text : {L"平仓,>,限价", L"平仓,>", L"反手,>,市价", L"平仓,>,市价,"}) {
        SCOPED_TRACE(text);
        Answers answers;
        RunAnswering([&] { positions->OnCloseMenuCommand(text); }, answers);
        EXPECT_TRUE(answers.confirmation.empty());
    }
    // Covers both parts of the test, the declined confirmation and the unknown entries.
    EXPECT_TRUE(SentOrders().empty());
}

// The rows can change while the menu is open, so the menu has to remember the position itself and
// not the row's index. The test opens it on the copper position, moves that position to another
// row and then chooses an entry.
TEST_F(CompactListsTest, TheMenuClosesThePositionItWasOpenedOnAfterTheRowsMoved) {
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("m2705", 2949, 2951, 2950);
    const auto copper = Position("cu2702", "SHFE", '2', 2, 1000);
    const auto meal = Position("m2705", "DCE", '3', 4, 1000);
    StoreRawPositions({copper});
    Feed();
    // The menu as the terminal shows it: its record is kept in the environment, and its entry reports back.
    positions->OnItemRightClick(0);
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    ASSERT_NE(env, nullptr);
    // Fetches the stored menu under the name that is also the title of its popup window.
    IUnknown* context =
        env->AccessContext(L"CONTEXT_MENU_WEB_KLINE", L"CONTEXT_MENU_WEB_KLINE", __FILE__, __LINE__, nullptr);
    env->Release();
    auto* box = CPackager<tagMenuQuoteListParam>::FromUnknown(context);
    // The pointer is checked before use because the conversion gives null if the context is not a
    // boxed menu record.
    ASSERT_NE(box, nullptr);
    // A copy is taken so that the menu, its callback included, can still be used after the context
    // is released on the next statement.
    const tagMenuQuoteListParam menu = box->GetData();
    context->Release();
    EXPECT_EQ(std::wstring(menu.strMenuName.GetString()), L"CONTEXT_MENU_WEB_KLINE");
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(std::wstring(menu.items[0].strText.GetString()), L"平仓,>");
    std::vector<std::wstring> words;
    // The order of the words matters beyond their looks: the keyboard test below reaches 市价 by
    // moving to the second one. Each word carries its parent's text, which the command needs as
    // its first part.
    for (const tagMenuQuoteListItem& child : menu.items[0].children) {
        words.emplace_back(child.strText.GetString());
        EXPECT_EQ(std::wstring(child.strParentText.GetString()), L"平仓,>");
    }
    EXPECT_EQ(words, (std::vector<std::wstring>{L"对手价", L"市价", L"排队价", L"最新价"}));
    // Closes the popup if one has come up, so that it does not stay open for the rest of the test.
    // The callback is called directly from the copied record and needs no window.
    if (HWND popup = GuiTesting::FindThreadWindow(L"CONTEXT_MENU_WEB_KLINE")) {
        ::PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    GuiTesting::Flush();
    // A refresh puts another position in the row before the entry is chosen.
    StoreRawPositions({meal, copper});
    // Row 0 is now the short m2705 position and copper has moved to row 1. A close that went by
    // the row index would buy m2705 back instead of selling copper.
    Feed();
    Answers answers;
    RunAnswering([&] { menu.itemCallback(L"平仓,>,对手价", 0); }, answers);
    const std::vector<CThostFtdcInputOrderField> sent = SentOrders();
    ASSERT_FALSE(sent.empty());
    // The contract, the sale and the copper bid of 86090 together show that the position under the
    // right-click was closed.
    EXPECT_STREQ(sent[0].InstrumentID, "cu2702");
    EXPECT_EQ(sent[0].Direction, '1');
    EXPECT_EQ(sent[0].LimitPrice, 86090);
}

// The menu was opened on a position of the account logged in then. After another investor's login the rows show
// that investor's positions, which may hold the same contract and side: the entry closes none of them. The same
// investor logged in again closes its lots.
TEST_F(CompactListsTest, AMenuEntryChosenAfterAnotherInvestorsLoginClosesNothing) {
    StoreQuote("cu2702", 86090, 86110, 86100);
    struct Case {
        const char* loggedInMeanwhile;
        bool sent;
    };
    // The second case is the counterpart: the same steps with the first investor logged in again
    // do send an order, so the refusal in the first case comes from the changed account and not
    // from the refresh or the new login.
    const Case cases[] = {{"000002", false}, {"000001", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loggedInMeanwhile);
        // Each round starts as the first investor, whatever the round before left logged in.
        SetIdentity("000001");
        StoreRawPositions(
            {PositionRecord().Account("9999", "000001").Instrument("cu2702", "SHFE").Side('2').Volume(5)});
        Feed();
        positions->OnItemRightClick(0);
        if (HWND popup = GuiTesting::FindThreadWindow(L"CONTEXT_MENU_WEB_KLINE")) {
            ::PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        GuiTesting::Flush();
        SetIdentity(c.loggedInMeanwhile);
        // The same contract and side with 2 lots in place of 5. The contract and side alone
        // therefore cannot tell the two investors' positions apart, and the volume sent shows
        // which record was used.
        StoreRawPositions(
            {PositionRecord().Account("9999", c.loggedInMeanwhile).Instrument("cu2702", "SHFE").Side('2').Volume(2)});
        Feed();
        // Orders from earlier rounds stay in the list, so the volume is added up from here.
        const size_t before = SentOrders().size();

        Answers answers;
        RunAnswering([&] { positions->OnCloseMenuCommand(L"平仓,>,对手价"); }, answers);

        // The message and the confirmation exclude each other: a refused entry explains itself and
        // asks nothing, an accepted one asks and gives no such message.
        EXPECT_EQ(Shows(answers.messages, L"交易账号已变更，该委托未发送，请重新下单"), !c.sent);
        EXPECT_EQ(answers.confirmation.empty(), !c.sent);
        const std::vector<CThostFtdcInputOrderField> sent = SentOrders();
        int volume = 0;
        for (size_t i = before; i < sent.size(); ++i) {
            volume += sent[i].VolumeTotalOriginal;
        }
        // Two lots, not the five held when the menu was opened: the close takes its volume from
        // the position as it is when the entry is chosen.
        EXPECT_EQ(volume, c.sent ? 2 : 0);
    }
}

// Goes through the real popup from the right-click to the order, where the tests above call the
// command or the callback themselves.
TEST_F(CompactListsTest, TheTerminalMenuChosenWithTheKeysClosesThePosition) {
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreRawPositions({Position("cu2702", "SHFE", '2', 2, 1000)});
    Feed();
    Answers answers;
    RunAnswering(
        [&] {
            positions->OnItemRightClick(0);
            HWND popup = nullptr;
            // The popup may not exist yet when the right-click returns, so messages are pumped
            // until its window is found. If it never appears, the assertion leaves the lambda and
            // no keys go to a null window.
            ASSERT_TRUE(GuiTesting::Pump(
                [&] { return (popup = GuiTesting::FindThreadWindow(L"CONTEXT_MENU_WEB_KLINE")) != nullptr; }));
            // The entry, its submenu, the second word ("市价"), chosen.
            for (UINT key : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}) {
                // Down selects the entry, Right opens its submenu with the first word selected,
                // Down moves to the second and Return chooses it.
                GuiTesting::PostKey(popup, key);
            }
            // Choosing the entry only starts the close; the confirmation still has to be answered.
            // Pumping goes on until an order is recorded, and the result is not checked here
            // because the assertions after the lambda do that.
            GuiTesting::Pump([&] { return !SentOrders().empty(); });
        },
        answers);
    EXPECT_TRUE(Shows(answers.confirmation, L"80000.00(市价)"));
    ASSERT_FALSE(SentOrders().empty());
    EXPECT_EQ(SentOrders()[0].LimitPrice, 80000);
}

// A row's cells lie under their headers at every DPI choice: the headers are the skin's, scaled by the window, and
// the cells are made by the list, so both must take the window's percentage.
TEST_F(CompactListsTest, CellsLineUpWithTheirHeadersAtEveryScale) {
    struct Case {
        int system, user, mode;
    };
    // In every case the system's and the user's percentages differ, so cells or headers scaled by
    // the wrong one no longer line up.
    const Case cases[] = {{150, 100, DPI_MODE_SYSTEM}, {100, 150, DPI_MODE_USER}, {150, 125, DPI_MODE_USER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << "% user " << c.user << "% mode " << c.mode);
        // Set before the window is made, since skin and rows take their scale from it, and undone
        // at the end of each round.
        const ScopedDpi scaled(c.system, c.user, c.mode);
        // 605 is the unscaled height SetUp uses, 305 for the panels and 300 for the strip, so the
        // strip is visible at each scale.
        const SIZE size = DTradeCTP::ScaledSize(DTradeCTP::kDefaultWidth, 605);
        ShowTaller(size.cx, size.cy);
        StoreRawPositions({Position("cu2702", "SHFE", '2', 5, 5 * 86000.0 * 5)});
        StoreOrderList({Order("cu2702", '0', '0', '3', '3', 2, 0)});
        StoreTradeList({Trade("cu2702", "SHFE", '0', '0')});
        Feed();
        const std::pair<const wchar_t*, const wchar_t*> lists[] = {{L"position_container", L"trade_position_list"},
                                                                   {L"hang_container", L"trade_hang_list"},
                                                                   {L"deal_container", L"trade_deal_list"}};
        for (const auto& [containerName, listName] : lists) {
            SCOPED_TRACE(listName);
            // The header is the first child of the list's container, and its titles are in the
            // same order as a row's cells.
            auto* header = static_cast<CContainerUI*>(static_cast<CContainerUI*>(Control(containerName))->GetItemAt(0));
            auto* row = static_cast<CContainerUI*>(RowShowing(dynamic_cast<DListEx*>(Control(listName)), 0));
            ASSERT_NE(row, nullptr);
            // Must hold before the loop, which uses one index for both the cells and the titles.
            ASSERT_EQ(row->GetCount(), header->GetCount());
            for (int i = 0; i < header->GetCount(); ++i) {
                SCOPED_TRACE(testing::Message() << "column " << i);
                const RECT cell = row->GetItemAt(i)->GetPos();
                const RECT title = header->GetItemAt(i)->GetPos();
                // Offsets are measured from the row's and the header's own left edges, so the
                // comparison is about the columns and not about where the two stand in the window.
                EXPECT_EQ(cell.left - row->GetPos().left, title.left - header->GetPos().left);
                EXPECT_EQ(cell.right - cell.left, title.right - title.left);
            }
        }
    }
}

// Both skins at 100 % and 150 %, rows in every list: the PNGs are there to be looked at.
class CompactListsLooks : public CompactListsTest, public testing::WithParamInterface<std::tuple<int, int>> {};

// Skin and scale are set before the window is made, so that it is built with them. The test itself
// checks only that each picture could be saved.
TEST_P(CompactListsLooks, ShownWithRows) {
    const auto [skin, percent] = GetParam();
    const ScopedSkinColour colours(skin);
    const ScopedDpi scaled(percent, 100, DPI_MODE_SYSTEM);
    // The size is scaled in whole pixels: at 150 % the window is 1770 by 757, the half pixel of
    // 757.5 being dropped.
    ShowTaller(1180 * percent / 100, 505 * percent / 100);
    ResLoadColor::SetControlColor(skin, &Manager());
    StoreQuote("cu2702", 86090, 86110, 86100);
    StoreQuote("m2705", 2949, 2951, 2950);
    auto copper = Position("cu2702", "SHFE", '2', 5, 5 * 86000.0 * 5);
    copper.UseMargin = 200000;
    copper.ShortFrozen = 1;
    auto meal = Position("m2705", "DCE", '3', 5, 5 * 2980.0 * 10);
    meal.UseMargin = 15000;
    // The closed position is included so that the pictures also show a row with the placeholder
    // for its average price.
    StoreRawPositions({copper, meal, Position("cu2702", "SHFE", '3', 0, 0)});
    // One order working, one partly traded and one rejected, so that several states and colours
    // can be seen together.
    StoreOrderList({Order("cu2702", '0', '0', '3', '3', 2, 0), Order("cu2702", '1', '1', '1', '3', 5, 2),
                    Order("m2705", '0', '0', '5', '4', 1, 0)});
    StoreTradeList({Trade("cu2702", "SHFE", '0', '0'), Trade("cu2702", "SHFE", '1', '3')});
    Feed();
    // The selected row has its own background, and the click puts it into the picture. The list is
    // looked up by name because the window was made again in this test.
    ClickRow(dynamic_cast<DTradeCtpPositionList*>(Control(L"trade_position_list")), 0);
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    // Gives every combination its own file name, for example CompactLists_skin2_150, so that the
    // runs do not overwrite each other's pictures.
    const std::wstring suffix = L"_skin" + std::to_wstring(skin) + L"_" + std::to_wstring(percent);
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), (L"CompactLists" + suffix).c_str()).empty());
    // The columns further right of each list, as its horizontal scroll bar shows them.
    for (const wchar_t* name : {L"position_container", L"hang_container", L"deal_container"}) {
        // The end of the horizontal range is the furthest the container scrolls, which brings its
        // last columns into view; the vertical position is set to 0.
        auto* container = static_cast<CContainerUI*>(Control(name));
        container->SetScrollPos(SIZE{container->GetScrollRange().cx, 0});
    }
    InvalidateRect(m_window->GetHWND(), nullptr, TRUE);
    GuiTesting::Flush();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), (L"CompactListsScrolled" + suffix).c_str()).empty());
}

// Two skins times two scales make four runs, each saving one picture unscrolled and one scrolled.
INSTANTIATE_TEST_SUITE_P(SkinsAndScales, CompactListsLooks,
                         testing::Combine(testing::Values(1, 2), testing::Values(100, 150)));

} // namespace
