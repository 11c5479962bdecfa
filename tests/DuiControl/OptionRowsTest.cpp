/*
 * Drives lists of selectable text rows, and rows with number spinners, inside a real popup window
 * built from a small skin, and checks what they report. The first fixture runs at two scales: its
 * rows push each selection into a shared vector, while input tests post mouse and key messages,
 * flush them and then read control state and notification counts. The second fixture runs at 100
 * only and sends spinner commands through the list to its selected row. Each test builds its own
 * rows, and positions are read only after a layout pass.
 */
#include "DTradeLayout.h"
#include "DTradeSetLayout.h"

#include "CEditCtrlUI.h"
#include "CScrollBarUI.h"
#include "ControlHostWindow.h"
#include "DuiControlTesting.h"
#include "GuiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The heights matter: 210 holds exactly seven rows of 30, which the scroll bar test relies on. The
// second list exists to show that groups are independent of each other.
constexpr wchar_t kSkin[] = L"<Window size=\"300,400\"><VerticalLayout>"
                            L"<DTradeSetLayout name=\"list_a\" dpi_height=\"210\"/>"
                            L"<DTradeSetLayout name=\"list_b\" dpi_height=\"90\"/><Control/>"
                            L"</VerticalLayout></Window>";

// One call of a row's select callback, in the order the calls came; previous is empty when nothing
// in that group was selected before.
struct Selection {
    std::wstring group;
    std::wstring text;
    std::wstring previous;
};

class OptionRowsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ::SetCursorPos(2000, 1300);
        // The test parameter is the scale in percent, so expected pixel values in this fixture go
        // through Scale or the list's own row height.
        m_window = std::make_unique<ControlHostWindow>(kSkin, GetParam());
        ASSERT_NE(m_window->CreatePopup(), nullptr);
        m_listA = m_window->Find<DTradeSetLayout>(L"list_a");
        m_listB = m_window->Find<DTradeSetLayout>(L"list_b");
        // A fatal failure here makes GoogleTest skip the test body, so the tests use both lists
        // without checking them again. TearDown still runs.
        ASSERT_NE(m_listA, nullptr);
        ASSERT_NE(m_listB, nullptr);
    }
    // The native window goes first, while its host object is still alive; the object itself is
    // freed afterwards with the fixture's members.
    void TearDown() override { ::DestroyWindow(m_window->GetHWND()); }

    int Scale(int value) const { return m_window->GetPaintManager()->ScaleValue(value); }
    HWND Window() const { return m_window->GetHWND(); }

    // A text row as the chooser makes it, reporting its selections here.
    DTradeLayout* AddRow(DTradeSetLayout* list, const wchar_t* text, const wchar_t* value = L"") {
        // Nothing in the fixture deletes the row once it is added to the list; the returned
        // pointer is only for looking at it.
        auto* row = new DTradeLayout;
        list->Add(row);
        row->SetFixedHeight(list->GetRowHeight());
        // The list's name serves as the group, so selecting in one list leaves the other list's
        // selection alone.
        row->SetOptionGroup(list->GetName());
        row->AddItem(text, value, DTradeLayout::kTextItem, DT_LEFT, RECT{0, 0, Scale(220), Scale(20)},
                     POINT{Scale(12), Scale(5)}, L"");
        // The callback captures the fixture, so it must not run after the fixture is gone.
        row->SetSelectCallback([this](const CDuiString& group, const CDuiString& rowText, const CDuiString& previous) {
            m_selections.push_back({group.str(), rowText.str(), previous.str()});
        });
        return row;
    }
    // Texts start again from "0" on each call: adding 7 rows and then 1 gives two rows with the
    // text "0".
    void AddRows(DTradeSetLayout* list, int count) {
        for (int i = 0; i < count; ++i) {
            AddRow(list, std::to_wstring(i).c_str());
        }
    }
    void Layout() { m_window->GetPaintManager()->UpdateLayout(); }

    std::unique_ptr<ControlHostWindow> m_window;
    DTradeSetLayout* m_listA = nullptr;
    DTradeSetLayout* m_listB = nullptr;
    std::vector<Selection> m_selections;
};

TEST_P(OptionRowsTest, SelectingARowClearsTheOneBeforeAndPassesItsText) {
    DTradeLayout* first = AddRow(m_listA, L"中金所", L"CFFEX");
    DTradeLayout* second = AddRow(m_listA, L"上期所", L"SHFE");
    DTradeLayout* other = AddRow(m_listB, L"沪铜", L"cu");
    m_listA->SelectIndex(0);
    m_listB->SelectIndex(0);
    m_listA->SelectIndex(1);
    // Only indexes 0 and 1 exist. The call must report nothing and keep the selection, which is
    // why three selections are expected from four calls.
    m_listA->SelectIndex(7);
    ASSERT_EQ(m_selections.size(), 3u);
    EXPECT_EQ(m_selections[0].group, L"list_a");
    EXPECT_EQ(m_selections[0].text, L"中金所");
    EXPECT_EQ(m_selections[0].previous, L"");
    // Another group's selection is its own.
    EXPECT_EQ(m_selections[1].group, L"list_b");
    EXPECT_EQ(m_selections[1].previous, L"");
    EXPECT_EQ(m_selections[2].text, L"上期所");
    EXPECT_EQ(m_selections[2].previous, L"中金所");
    EXPECT_FALSE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    EXPECT_TRUE(other->IsSelected());
    EXPECT_EQ(m_listA->GetSelectedText(), L"上期所");
    EXPECT_EQ(m_listA->GetSelectedValue(), L"SHFE");
    // The row has a single item, so index 1 is past its end and reads as an empty text.
    EXPECT_EQ(second->GetItemText(1), L"");
    m_listA->Reset();
    EXPECT_EQ(m_listA->GetCount(), 0);
    EXPECT_EQ(m_listA->GetSelectedText(), L"");
}

TEST_P(OptionRowsTest, AClickSelectsAndADoubleClickOrReturnActivates) {
    AddRows(m_listA, 3);
    DTradeLayout* row = m_listA->GetRowAt(1);
    Layout();
    // The centre is taken from the laid-out position, so Layout has to come before it.
    const POINT at = CentreOf(row);
    GuiTesting::PostClick(Window(), at);
    GuiTesting::Flush();
    EXPECT_TRUE(row->IsSelected());
    EXPECT_EQ(m_window->CountOf(L"itemactivate", row), 0);
    // A double click reaches a window as down, up, double click, up. Only the double click may
    // activate: the count goes from 0 to 1 although the sequence also holds a plain click.
    const LPARAM point = MAKELPARAM(at.x, at.y);
    ::PostMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::PostMessageW(Window(), WM_LBUTTONUP, 0, point);
    ::PostMessageW(Window(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    ::PostMessageW(Window(), WM_LBUTTONUP, 0, point);
    GuiTesting::Flush();
    EXPECT_EQ(m_window->CountOf(L"itemactivate", row), 1);
    GuiTesting::PostKey(Window(), VK_RETURN);
    GuiTesting::Flush();
    // The counts add up over the test, so 2 means that Return added one activation.
    EXPECT_EQ(m_window->CountOf(L"itemactivate", row), 2);
}

TEST_P(OptionRowsTest, TheEighthRowBringsTheScrollBarWithOneRowOfRange) {
    AddRows(m_listA, 7);
    Layout();
    CScrollBarUI* bar = m_listA->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(m_listA->GetRowHeight(), Scale(30));
    AddRows(m_listA, 1);
    // Checked before any layout: adding the row must itself update the bar. Eight rows need 240 at
    // 100 %, 210 are there, so the range is 30.
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetScrollRange(), Scale(30));
    EXPECT_EQ(bar->GetLineSize(), 1);
    // Laid out, the list agrees: seven rows fit, the eighth is below.
    Layout();
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetScrollRange(), Scale(30));
    // Index 7 is the eighth row; its top lies exactly on the list's lower edge.
    EXPECT_EQ(m_listA->GetRowAt(7)->GetPos().top, m_listA->GetPos().top + 7 * Scale(30));
}

TEST_P(OptionRowsTest, KeysAndTheWheelScrollByWholeRows) {
    AddRows(m_listA, 10);
    Layout();
    const int top = m_listA->GetPos().top;
    const int rowHeight = m_listA->GetRowHeight();
    DTradeLayout* first = m_listA->GetRowAt(0);
    GuiTesting::PostClick(Window(), CentreOf(first));
    GuiTesting::Flush();
    // Two lines of 15 pixels make a row at 100 %; the rows move only by whole rows.
    GuiTesting::PostKey(Window(), VK_DOWN);
    GuiTesting::Flush();
    EXPECT_EQ(m_listA->GetVerticalScrollBar()->GetScrollPos(), 15);
    // The division is an integer one: 15 / 30, or 15 / 45 at 150 %, is 0, so the bar has moved but
    // the rows have not.
    EXPECT_EQ(first->GetPos().top, top - (15 / rowHeight) * rowHeight);
    // More presses than needed, to reach the end stop: 21 × 15 = 315, while ten rows in a space
    // for seven leave a range of 90, or 135 at 150 %.
    for (int i = 0; i < 20; ++i) {
        GuiTesting::PostKey(Window(), VK_DOWN);
    }
    GuiTesting::Flush();
    EXPECT_EQ(m_listA->GetVerticalScrollBar()->GetScrollPos(), 3 * rowHeight);
    EXPECT_EQ(m_listA->GetFirstVisibleRow(), 3);
    EXPECT_EQ(first->GetPos().top, top - 3 * rowHeight);
    m_listA->ScrollByLines(VK_UP, 100);
    EXPECT_EQ(m_listA->GetFirstVisibleRow(), 0);
    EXPECT_EQ(first->GetPos().top, top);
    // A wheel message carries screen coordinates, unlike the button messages, which carry client
    // ones. The negative delta turns the wheel towards the user and scrolls down.
    POINT screen = CentreOf(first);
    ::ClientToScreen(Window(), &screen);
    ::PostMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                   MAKELPARAM(screen.x, screen.y));
    GuiTesting::Flush();
    EXPECT_GT(m_listA->GetVerticalScrollBar()->GetScrollPos(), 1) << "a notch is more than a pixel";
}

INSTANTIATE_TEST_SUITE_P(Dpi, OptionRowsTest, ::testing::Values(100, 150),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// A row with a lots spinner and, when asked, an order spinner, as the settings rows build it.
class SpinnerRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = std::make_unique<ControlHostWindow>(kSkin, 100);
        ASSERT_NE(m_window->CreatePopup(), nullptr);
        m_list = m_window->Find<DTradeSetLayout>(L"list_a");
    }
    void TearDown() override { ::DestroyWindow(m_window->GetHWND()); }

    // The order of the AddItem calls fixes the item indexes: 0 is the name, 1 the lots and 2 the
    // order value, present only on request. Sizes are plain pixels because this fixture runs at
    // 100.
    DTradeLayout* AddSpinnerRow(bool withOrder) {
        auto* row = new DTradeLayout(true);
        m_list->Add(row);
        row->SetFixedHeight(30);
        row->SetOptionGroup(L"list_a");
        row->AddItem(L"螺纹", L"rb", DTradeLayout::kTextItem, DT_LEFT, RECT{0, 0, 80, 20}, POINT{12, 5}, L"");
        row->AddItem(L"1", L"", DTradeLayout::kLotsItem, DT_CENTER, RECT{90, 3, 170, 27}, POINT{0, 0},
                     L"numberonly=\"true\" maxchar=\"3\"");
        if (withOrder) {
            row->AddItem(L"-1", L"", DTradeLayout::kOrderItem, DT_CENTER, RECT{180, 3, 260, 27}, POINT{0, 0}, L"");
        }
        return row;
    }

    std::unique_ptr<ControlHostWindow> m_window;
    DTradeSetLayout* m_list = nullptr;
};

TEST_F(SpinnerRowTest, LotsAndOrderValuesStayWithinTheirLimits) {
    struct Case {
        bool withOrder;
        bool order; // the order spinner's edit, else the lots spinner's
        const wchar_t* before;
        const wchar_t* command;
        const wchar_t* after;
    };
    // Lots stay within 1 to 999, or 1 to 99 when the row also has an order spinner. Order values
    // stay within -99 to -1, and a typed positive number turns negative before the limit applies:
    // 7 gives -7, 150 gives -99, 0 gives -1.
    const Case cases[] = {
        {false, false, L"1", L"_tradeset_minus", L"1"},
        {false, false, L"5", L"_tradeset_lot_minus", L"4"},
        {false, false, L"0", L"_tradeset_minus_wheel", L"1"},
        {false, false, L"999", L"_tradeset_plus", L"999"},
        {false, false, L"998", L"_tradeset_plus", L"999"},
        {true, false, L"99", L"_tradeset_plus", L"99"},
        {false, false, L"0", L"_tradeset_edit", L"1"},
        {false, false, L"150", L"_tradeset_edit", L"150"},
        {true, false, L"150", L"_tradeset_edit", L"99"},
        {true, true, L"-1", L"_tradeset_order_plus", L"-1"},
        {true, true, L"-5", L"_tradeset_order_plus_wheel", L"-4"},
        {true, true, L"-99", L"_tradeset_order_minus", L"-99"},
        {true, true, L"-3", L"_tradeset_order_minus", L"-4"},
        {true, true, L"150", L"_tradeset_order_edit", L"-99"},
        {true, true, L"7", L"_tradeset_order_edit", L"-7"},
        {true, true, L"0", L"_tradeset_order_edit", L"-1"},
    };
    for (const Case& c : cases) {
        // The case number is the distance from the array's start, so c has to stay a reference
        // into the array and not become a copy.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        m_list->Reset();
        DTradeLayout* row = AddSpinnerRow(c.withOrder);
        // Commands go to the list and act on its selected row, so the row is selected before one
        // is dispatched.
        row->Select(true);
        CEditCtrlUI* edit = c.order ? row->GetOrderEdit() : row->GetLotsEdit();
        ASSERT_NE(edit, nullptr);
        // Puts in the starting value directly, including ones outside the limits such as 0 or 150,
        // so that the command has something to correct.
        edit->SetText(c.before);
        m_list->DispatchSpinnerCommand(c.command);
        EXPECT_EQ(edit->GetText(), c.after);
        if (wcscmp(c.command, L"_tradeset_edit") == 0 || wcscmp(c.command, L"_tradeset_order_edit") == 0) {
            // The checked value is what the row shows once its spinner hides.
            EXPECT_EQ(row->GetItemText(c.order ? 2 : 1), c.after);
        }
    }
}

TEST_F(SpinnerRowTest, SpinnersShowOnlyOnTheSelectedRowAndOnlyItTakesCommands) {
    DTradeLayout* lotsOnly = AddSpinnerRow(false);
    DTradeLayout* both = AddSpinnerRow(true);
    ASSERT_EQ(lotsOnly->GetOrderEdit(), nullptr);
    // Visibility is read from the edit's parent, which is what is shown and hidden with the
    // selection.
    EXPECT_FALSE(lotsOnly->GetLotsEdit()->GetParent()->IsVisible());
    lotsOnly->Select(true);
    EXPECT_TRUE(lotsOnly->GetLotsEdit()->GetParent()->IsVisible());
    // A command for a spinner the row does not have does nothing.
    m_list->DispatchSpinnerCommand(L"_tradeset_order_plus");
    m_list->DispatchSpinnerCommand(L"_tradeset_plus");
    // From 1 to 2 is a single step, so the order command before it left the lots untouched.
    EXPECT_EQ(lotsOnly->GetLotsEdit()->GetText(), L"2");
    EXPECT_EQ(both->GetLotsEdit()->GetText(), L"1");
    // Both rows carry the same option group, so selecting this one deselects the other and hides
    // its spinner without a call on that row.
    both->Select(true);
    EXPECT_FALSE(lotsOnly->GetLotsEdit()->GetParent()->IsVisible());
    EXPECT_TRUE(both->GetOrderEdit()->GetParent()->IsVisible());
    // The edits bear the names of the commands that check a typed value, the same strings the
    // limits test dispatches.
    EXPECT_EQ(both->GetLotsEdit()->GetName(), L"_tradeset_edit");
    EXPECT_EQ(both->GetOrderEdit()->GetName(), L"_tradeset_order_edit");
    EXPECT_EQ(both->GetLotsEdit()->GetTag(), 1u);
}

} // namespace
