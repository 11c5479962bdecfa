/*
 * Tests the list base class through a small TestList that keeps its rows in a vector and draws
 * them through a grid in virtual mode. The grid asks GetCellData for a cell when it needs one and
 * calls Sort on a header click, and both use the same Text function, so rows are ordered by what
 * the cells show. The free-standing tests check the comparison, the sort and the profit colours
 * without a window. The others call Open, which sets the skin, makes a window and adds the list; a
 * ScopedDpi has to stand before that call. The skin is shared by the whole process, so TearDown
 * puts the former one back.
 */
#include "DListBase.h"

#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"
#include "ColorStyle.h"
#include "ControlHostWindow.h"
#include "DGridCtrl.h"
#include "DialogMessages.h"
#include "DuiControlTesting.h"
#include "GlobalConfig.h"
#include "GlobalEnvTesting.h"
#include "GuiTesting.h"
#include "TradeFormat.h"
#include "PaintedControl.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

// A window with one empty layout, into which Open puts the list.
constexpr wchar_t kSkin[] = L"<Window size=\"460,200\"><VerticalLayout name=\"host\"/></Window>";
// These repeat the window size written in the skin text above and have to change with it.
constexpr int kWidth = 460;
constexpr int kHeight = 200;

// A COLORREF keeps red in its lowest byte, while the painted pixels are compared with red in the
// highest of the three. RGB(1, 2, 3) is 0x030201 and becomes 0x010203.
DWORD Rgb(COLORREF colour) {
    return (static_cast<DWORD>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// A list of the tests over rows of its own: code, floating profit, volume.
class TestList : public DListBase {
public:
    struct Row {
        CString code;
        double profit;
        int volume;
    };

    // Runs when the list joins a window, since it needs the paint manager for scaling. The columns
    // are set up before Refill, which counts on a finished grid.
    void DoInit() override {
        m_pGrid->SetName(L"TestListGrid");
        Add(m_pGrid);
        m_pGrid->SetGridLines(GRID_LINES_BOTH);
        m_pGrid->SetColumnCount(3);
        for (int col = 0; col < 3; ++col) {
            m_pGrid->SetColumnWidth(col, m_pManager->ScaleValue(120));
        }
        Refill();
    }
    // Brings the grid in line with rows and has to be called whenever their number changes. Row 0
    // is the header, so five records make six grid rows.
    void Refill() {
        m_pGrid->SetRowCount(static_cast<int>(rows.size()) + 1);
        m_pGrid->SetFixedRowCount(1);
        for (int row = 0; row <= static_cast<int>(rows.size()); ++row) {
            m_pGrid->SetRowHeight(row, m_pManager->ScaleValue(m_nRowHeight));
        }
        // Scroll bars and visible range depend on the row count and heights, so they are worked
        // out last.
        m_pGrid->ResetScrollBars(FALSE, TRUE);
        m_pGrid->CalcVisibleRange();
    }
    // One source for both display and sorting. The profit -1200.5 becomes "-1,200.50", with commas
    // and two decimals, and the comparison has to cope with that form.
    static CString Text(const Row& row, int col) {
        switch (col) {
        case 0:
            return row.code;
        case 1:
            return TradeFormatValueWithCommas(row.profit, 0, 2);
        default:
            return TradeFormatValue(row.volume, 1);
        }
    }
    // Answers for one cell at a time. Grid row 0 is the header, and grid row n shows rows[n - 1].
    bool GetCellData(tagGridCell* cell) override {
        static const wchar_t* const titles[] = {L"合约代码", L"浮动盈亏", L"手数"};
        if (cell->row == 0) {
            cell->text = titles[cell->col];
            cell->textColor = GlobalConfig::g_ClrGridHeaderTextNormal;
            // The header of the sorted column gets the pressed background, which marks it for the
            // user.
            cell->bkColor = cell->col == m_pGrid->GetSortColumn() ? GlobalConfig::g_ClrGridTitleBkPushed
                                                                  : GlobalConfig::g_ClrGridTitleBkNormal;
            return true;
        }
        const size_t index = static_cast<size_t>(cell->row - 1);
        // With five records, row 6 gives index 5 and is refused. The grid passes the refusal on to
        // whoever asked for the cell.
        if (index >= rows.size()) {
            return false;
        }
        // Added to the flags already in the cell, so the vertical centring and single line set by
        // the base remain.
        cell->format |= cell->col == 0 ? DT_LEFT : DT_RIGHT;
        cell->font = cell->col == 0 ? m_hTextFont : m_hNumberFont;
        cell->textColor = GlobalConfig::g_ClrGridTradeText;
        cell->text = Text(rows[index], cell->col);
        if (cell->col == 1) {
            // Comes after the ordinary text colour because it replaces it, and just in the profit
            // column.
            SignColor(cell, rows[index].profit);
        }
        return true;
    }
    bool Sort(int column, bool ascending) override {
        // Recorded before the rows move, so a test can see what the grid asked for as well as the
        // result.
        sorts.push_back({column, ascending});
        std::sort(rows.begin(), rows.end(), [column, ascending](const Row& a, const Row& b) {
            const int mode = column == 0 ? 0 : 1;
            // Descending order swaps the two arguments. Negating the result instead would make
            // equal rows come before each other, which std::sort does not allow.
            return ascending ? CompareCellText(Text(a, column), Text(b, column), mode)
                             : CompareCellText(Text(b, column), Text(a, column), mode);
        });
        return true;
    }
    HFONT HeaderFont() const { return m_hHeaderFont; }
    HFONT NumberFont() const { return m_hNumberFont; }

    std::vector<Row> rows;
    std::vector<std::pair<int, bool>> sorts;
};

// Counts the skin changes that reach the filters after the list.
class SkinChangeCounter : public IMessageFilterUI {
public:
    // Returns 0 and leaves the handled flag as it is, so counting does not keep the message from
    // others.
    LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool&) override {
        count += uMsg == WM_SKIN_CHANGED ? 1 : 0;
        return 0;
    }
    int count = 0;
};

class ListBaseTest : public ::testing::Test {
protected:
    void Open(int dpi, int skin) {
        // The skin comes first, because the list takes its colours from the globals while it is
        // initialised.
        ColorStyle::GetInstance()->ApplySkin(skin);
        m_window = std::make_unique<ControlHostWindow>(kSkin, dpi);
        ASSERT_NE(m_window->CreatePopup(), nullptr);
        m_list = new TestList;
        // The rows are filled before the list is added below, since adding it leads to DoInit,
        // which reads them. The texts mix upper and lower case and the profits mix signs, with a
        // zero.
        m_list->rows = {{L"ag2406", 300.0, 2},
                        {L"AU2406", -1200.5, 15},
                        {L"rb2410", -5.0, 3},
                        {L"AG2405", 1500.0, 120},
                        {L"cu2407", 0.0, 1}};
        // From here on the layout owns the list; m_list and m_grid just point to it and end with
        // it.
        m_window->Find<CVerticalLayoutUI>(L"host")->Add(m_list);
        m_grid = m_list->GetGrid();
        ASSERT_NE(m_grid, nullptr);
        // The counter stands behind the list in the filter order, so it sees a message just when
        // the list has let it pass.
        m_window->GetPaintManager()->AddMessageFilter(&m_counter);
        GuiTesting::Flush();
    }
    void TearDown() override {
        if (m_window && m_window->GetHWND() != nullptr) {
            // The filter is taken off while the window and its paint manager still exist.
            m_window->GetPaintManager()->RemoveMessageFilter(&m_counter);
            ::DestroyWindow(m_window->GetHWND());
        }
        ColorStyle::GetInstance()->ApplySkin(m_skinBefore);
    }
    HWND Window() const { return m_window->GetHWND(); }
    POINT CentreOfCell(int row, int col) {
        RECT rc{};
        EXPECT_TRUE(m_grid->GetCellRect(row, col, rc));
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void ClickCell(int row, int col) {
        // SendMessage returns after the window has handled the message, so a test can check the
        // result of the click at once.
        const POINT pt = CentreOfCell(row, col);
        ::SendMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::SendMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    std::vector<CString> Column(int col) {
        std::vector<CString> texts;
        // Starts at 1 to leave out the header. The texts come through the grid, so this checks
        // what the user would see and not the vector.
        for (int row = 1; row < m_grid->GetRowCount(); ++row) {
            tagGridCell cell;
            m_grid->GetCell(row, col, cell);
            texts.push_back(cell.text.GetData());
        }
        return texts;
    }

    EnvironmentFixture m_env;
    // Read while the fixture is constructed, before Open applies another skin.
    const int m_skinBefore = ColorStyle::GetInstance()->GetSkin();
    std::unique_ptr<ControlHostWindow> m_window;
    TestList* m_list = nullptr;
    DGridCtrl* m_grid = nullptr;
    SkinChangeCounter m_counter;
};

TEST(ListBaseCompare, CellTextsSortAsTextAsSignedNumbersAndAsDisplayValues) {
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        int mode;
        bool before;
    };
    // Mode 0 compares as text without regard to case, mode 1 as numbers without the commas, mode 2
    // as display values with units. In mode 2, 1.5万 is 15,000 and lies above 9,999, and -2亿 lies
    // below -1万. Equal values give false in both directions, as a sort needs. An unknown mode,
    // here 3 and -1, calls nothing smaller, so it leaves no order at all.
    const Case cases[] = {
        {L"ag2406", L"AU2406", 0, true},
        {L"AG2405", L"ag2406", 0, true},
        {L"ag2406", L"AG2405", 0, false},
        {L"ag2406", L"AG2406", 0, false},
        {L"900", L"1,200", 1, true},
        {L"1,200", L"900", 1, false},
        // A loss sorts below a gain and below a smaller loss.
        {L"-5", L"3", 1, true},
        {L"3", L"-5", 1, false},
        {L"-1,200.50", L"-900", 1, true},
        {L"-900", L"-1,200.50", 1, false},
        {L"9", L"10", 1, true},
        {L"--", L"0.01", 1, true},
        // Zero is one number, whatever its sign; the smallest loss is below it, the largest gain above all.
        {L"-0", L"0", 1, false},
        {L"0", L"-0", 1, false},
        {L"-0.001", L"0", 1, true},
        {L"-1e300", L"-1e-300", 1, true},
        {L"1e300", L"1,000", 1, false},
        {L"9,999", L"1.5万", 2, true},
        {L"-2亿", L"-1万", 2, true},
        {L"12.5%", L"3%", 2, false},
        {L"-0.5%", L"0.25%", 2, true},
        {L"1", L"2", 3, false},
        {L"1", L"2", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "first " << c.first << " second " << c.second << " mode " << c.mode << " before " << c.before);
        EXPECT_EQ(DListBase::CompareCellText(c.first, c.second, c.mode), c.before)
            << "mode " << c.mode << ": " << std::wstring(c.first) << " vs " << std::wstring(c.second);
    }
}

// Short codes and times, long texts, Chinese ones, letters that fold to ASCII and some alike but for their case.
const wchar_t* const kMixedTexts[] = {L"",
                                      L"a",
                                      L"A",
                                      L"ab",
                                      L"aB",
                                      L"abc",
                                      L"20261216 09:00:01",
                                      L"20261216 09:00:01x",
                                      L"20261216 09:00:01X",
                                      L"20261216 09:00:01xy",
                                      L"20261216 09:00:01xZ",
                                      L"20261216 09:00:02",
                                      L"沪铜2702",
                                      L"沪银2702",
                                      L"\u00c9",
                                      L"\u00e9",
                                      L"\u0130",
                                      L"i",
                                      L"\uff2b",
                                      L"\uff4b",
                                      L"\u212a",
                                      L"k",
                                      L"K2",
                                      L"zz9999",
                                      L"ZZ9999",
                                      L"~"};

// As text, the cells compare as the runtime's _wcsicoll does in its C locale.
TEST(ListBaseCompare, TextsCompareAsTheRuntimeComparesThemIgnoringCase) {
    // Goes through all 26 * 26 pairs, a text with itself included, so both directions of a pair
    // are checked.
    for (const wchar_t* first : kMixedTexts) {
        for (const wchar_t* second : kMixedTexts) {
            EXPECT_EQ(DListBase::CompareCellText(first, second, 0), _wcsicoll(first, second) < 0)
                << std::wstring(first) << " vs " << std::wstring(second);
        }
    }
}

// A sort of such texts, either way, is a stable sort by _wcsicoll.
TEST(ListBaseCompare, ASortOfTextsIsAStableSortByTheRuntimesComparison) {
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        std::vector<std::wstring> sorted(std::begin(kMixedTexts), std::end(kMixedTexts));
        // Reversing puts "A" before "a" and "ZZ9999" before "zz9999". A sort that keeps equal
        // texts in order must leave them so.
        std::reverse(sorted.begin(), sorted.end());
        std::vector<std::wstring> expected = sorted;
        std::stable_sort(expected.begin(), expected.end(), [ascending](const std::wstring& a, const std::wstring& b) {
            // Descending again swaps the arguments. Sorting upwards and turning the result round
            // would also turn round the equal texts.
            return ascending ? _wcsicoll(a.c_str(), b.c_str()) < 0 : _wcsicoll(b.c_str(), a.c_str()) < 0;
        });
        DListBase::SortByCellText(
            sorted, [](const std::wstring& text) { return CString(text.c_str()); }, 0, ascending);
        // The strings are compared exactly, with case, so two equal texts that changed places are
        // noticed.
        EXPECT_EQ(sorted, expected);
    }
}

// Each record's text is made once; rows with equal texts keep their order in both directions, so that a refresh
// that sorts the same rows again never swaps two of them.
TEST(ListBaseCompare, ASortByCellTextKeepsEqualTextsInTheirOrderAndCountsEveryTextOnce) {
    struct Row {
        const wchar_t* text;
        // Tells rows with the same text apart after the sort.
        int id;
    };
    struct Case {
        int mode;
        bool ascending;
        std::vector<int> ids;
    };
    // Ids 1 and 5 share a text, as do 2 and 4. By number, ascending, -5 leads with ids 2 and 4,
    // then 900 with 3, then 1,200 with 1 and 5; descending reverses the groups but keeps 1 before
    // 5 and 2 before 4.
    const std::vector<Row> rows = {{L"1,200", 1}, {L"-5", 2}, {L"900", 3}, {L"-5", 4}, {L"1,200", 5}};
    const Case cases[] = {
        {1, true, {2, 4, 3, 1, 5}},
        {1, false, {1, 5, 3, 2, 4}},
        // As text "-5" comes first, then "1,200" before "900".
        {0, true, {2, 4, 1, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.ascending ? " ascending" : " descending"));
        std::vector<Row> sorted = rows;
        int texts = 0;
        DListBase::SortByCellText(
            sorted,
            [&texts](const Row& row) {
                // Counts the calls. Five rows must give five, though a sort compares some rows
                // several times.
                ++texts;
                return CString(row.text);
            },
            c.mode, c.ascending);
        std::vector<int> ids;
        for (const Row& row : sorted) {
            ids.push_back(row.id);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(texts, static_cast<int>(rows.size()));
    }
}

TEST(ListBaseSignColor, TheDeadBandKeepsTinyValuesNeutralAndSelectedCellsTakeThePressedShades) {
    // The table below copies the colour globals when it is built, so the skin has to be set before
    // it.
    ColorStyle::GetInstance()->ApplySkin(1);
    using namespace GlobalConfig;
    struct Case {
        double value;
        bool selected;
        COLORREF colour;
    };
    // The limit is 0.00001. At exactly that size a value is still neutral, and 0.0000101 is red
    // or, with a minus, green. Selection changes the shade of gains and losses, but zero keeps the
    // neutral colour when selected.
    const Case cases[] = {
        {0.00001, false, g_ClrPankouDataValueText}, {-0.00001, false, g_ClrPankouDataValueText},
        {0.0, true, g_ClrPankouDataValueText},      {0.0000101, false, g_ClrQuoteHighlightTextRed},
        {0.0000101, true, g_ClrQuoteRedPress},      {-0.0000101, false, g_ClrQuoteHighlightTextGreen},
        {-0.0000101, true, g_ClrQuoteGreenPress},   {1500.0, false, g_ClrQuoteHighlightTextRed},
        {-1200.5, true, g_ClrQuoteGreenPress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value << " selected " << c.selected);
        EXPECT_EQ(DListBase::SignColor(c.value, c.selected), c.colour) << c.value << " " << c.selected;
        tagGridCell cell;
        // The hot state is set in both cases, which shows that the shade depends on the selected
        // bit alone.
        cell.state = c.selected ? UISTATE_SELECTED | UISTATE_HOT : UISTATE_HOT;
        // This form reads the selection from the cell's state and writes the text colour; both
        // forms must agree.
        DListBase::SignColor(&cell, c.value);
        EXPECT_EQ(cell.textColor, c.colour) << c.value;
    }
    // If the pressed and the normal red were equal, the selected rows of the table would prove
    // nothing.
    EXPECT_NE(g_ClrQuoteRedPress, g_ClrQuoteHighlightTextRed);
}

TEST_F(ListBaseTest, InitGivesTheGridTheListModeTheTerminalsLooksAndTheCellCallback) {
    const ScopedDpi dpi(100, 100, DPI_MODE_NONE);
    Open(100, 1);
    // In virtual mode the grid holds no cell contents of its own and gets them from GetCellData.
    EXPECT_TRUE(m_grid->GetVirtualMode());
    EXPECT_TRUE(m_grid->GetListMode());
    EXPECT_FALSE(m_grid->GetSwapColumnByUser());
    EXPECT_EQ(m_grid->GetParent(), m_list);
    EXPECT_EQ(m_list->GetColumnWidthFactor(), 1.0f);
    EXPECT_EQ(m_grid->GetCellBkColor(), GlobalConfig::g_ClrGridItemBkNormal);
    EXPECT_EQ(m_grid->GetSelectedRowBkColor(), GlobalConfig::g_ClrGridSelectedLineBk_Trade);
    EXPECT_EQ(m_grid->GetGridLineColor(), GlobalConfig::g_ClrFrameLine);
    EXPECT_NE(m_list->HeaderFont(), nullptr);
    EXPECT_NE(m_list->NumberFont(), nullptr);
    ASSERT_NE(m_grid->GetVerticalScrollBar(), nullptr);
    ASSERT_NE(m_grid->GetHorizontalScrollBar(), nullptr);
    EXPECT_EQ(m_grid->GetVerticalScrollBar()->GetFixedWidth(), 12);
    EXPECT_EQ(m_grid->GetHorizontalScrollBar()->GetFixedHeight(), 12);

    // The header is centred on one line with the base's margin; data cells keep the column's own alignment.
    tagGridCell header;
    ASSERT_TRUE(m_grid->GetCell(0, 1, header));
    // The mask picks the alignment bits, so other flags in the format do not disturb the
    // comparison.
    EXPECT_EQ(header.format & (DT_CENTER | DT_VCENTER | DT_SINGLELINE), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_EQ(header.margin, 4);
    EXPECT_EQ(header.text, L"浮动盈亏");
    tagGridCell data;
    ASSERT_TRUE(m_grid->GetCell(2, 1, data));
    // The right bit is set and the centre bit is not, so the header's centring has not spread to
    // the data cells.
    EXPECT_EQ(data.format & (DT_CENTER | DT_RIGHT), static_cast<UINT>(DT_RIGHT));
    EXPECT_EQ(data.format & (DT_VCENTER | DT_SINGLELINE), static_cast<UINT>(DT_VCENTER | DT_SINGLELINE));
    // Grid row 2 is the second record, AU2406 with -1200.5. Being a loss, it is also expected in
    // green.
    EXPECT_EQ(data.text, L"-1,200.50");
    EXPECT_EQ(data.textColor, GlobalConfig::g_ClrQuoteHighlightTextGreen);
    tagGridCell beyond;
    EXPECT_FALSE(m_grid->GetCell(6, 1, beyond)) << "only five rows";
}

TEST_F(ListBaseTest, AHeaderClickSortsTheListByTheGridsColumnAndDirectionWithTheSignKept) {
    const ScopedDpi dpi(100, 100, DPI_MODE_NONE);
    Open(100, 1);
    // The first click on a column sorts upwards and a second one on the same column turns the
    // order round. A click on another column starts upwards again.
    ClickCell(0, 1);
    ASSERT_EQ(m_list->sorts.size(), 1u);
    EXPECT_EQ(m_list->sorts[0], std::make_pair(1, true));
    // A comparison that dropped the sign would put -1,200.50 near the end, next to 1,500.00.
    EXPECT_EQ(Column(1), (std::vector<CString>{L"-1,200.50", L"-5.00", L"0.00", L"300.00", L"1,500.00"}));
    ClickCell(0, 1);
    EXPECT_EQ(m_list->sorts[1], std::make_pair(1, false));
    EXPECT_EQ(Column(1), (std::vector<CString>{L"1,500.00", L"300.00", L"0.00", L"-5.00", L"-1,200.50"}));
    ClickCell(0, 2);
    // As text, "120" and "15" would come before "2".
    EXPECT_EQ(Column(2), (std::vector<CString>{L"1", L"2", L"3", L"15", L"120"})) << "counts sort as numbers";
    ClickCell(0, 0);
    // Case is ignored, so AG2405 and ag2406 stand together and before AU2406.
    EXPECT_EQ(Column(0), (std::vector<CString>{L"AG2405", L"ag2406", L"AU2406", L"cu2407", L"rb2410"}));
}

TEST_F(ListBaseTest, TheSkinChangeRepaintsInTheNewColoursAndLeavesTheMessageToTheOthers) {
    const ScopedDpi dpi(100, 100, DPI_MODE_NONE);
    Open(100, 1);
    m_grid->SetFocusRow(2);
    // A copy, because the global changes with the skin below.
    const COLORREF darkBk = GlobalConfig::g_ClrGridItemBkNormal;
    ::UpdateWindow(Window());
    const RECT& pos = m_grid->GetPos();
    // A point near the lower edge, below the last row, where the grid paints its plain background.
    const POINT empty{pos.left + 10, pos.bottom - 5};
    EXPECT_EQ(PaintedControl(*m_list, kWidth, kHeight).At(empty.x, empty.y), Rgb(darkBk));
    EXPECT_FALSE(SaveWindowPng(Window(), L"listbase_grid_dark").empty());

    // Changing the skin updates the global colours. The grid keeps colours of its own, which are
    // renewed when the list receives the message.
    ColorStyle::GetInstance()->ApplySkin(2);
    ::SendMessageW(Window(), WM_SKIN_CHANGED, 0, 0);
    EXPECT_EQ(m_counter.count, 1) << "the list leaves the message unhandled";
    // Makes sure the two skins differ here, or the checks after it could pass without a change.
    EXPECT_NE(GlobalConfig::g_ClrGridItemBkNormal, darkBk);
    EXPECT_EQ(m_grid->GetCellBkColor(), GlobalConfig::g_ClrGridItemBkNormal);
    EXPECT_EQ(m_grid->GetTextBkColor(), GlobalConfig::g_ClrGridItemBkNormal);
    EXPECT_EQ(m_grid->GetSelectedRowBkColor(), GlobalConfig::g_ClrGridSelectedLineBk_Trade);
    ::UpdateWindow(Window());
    EXPECT_EQ(PaintedControl(*m_list, kWidth, kHeight).At(empty.x, empty.y), Rgb(GlobalConfig::g_ClrGridItemBkNormal));
    EXPECT_FALSE(SaveWindowPng(Window(), L"listbase_grid_white").empty());
}

TEST_F(ListBaseTest, At150PercentTheScrollBarsAndColumnsFollowTheScale) {
    const ScopedDpi dpi(150, 150, DPI_MODE_SYSTEM);
    Open(150, 1);
    // The columns are narrowed at this scale, where the factor is 1.0 at 100 percent.
    EXPECT_EQ(m_list->GetColumnWidthFactor(), 0.85f);
    // The 12 of the 100 percent case times 1.5.
    EXPECT_EQ(m_grid->GetVerticalScrollBar()->GetFixedWidth(), 18);
    EXPECT_EQ(m_grid->GetHorizontalScrollBar()->GetFixedHeight(), 18);
    // Twenty more rows, so that the list is taller than the window and needs its vertical bar. The
    // sign alternates: i = 2 gives 75 and i = 3 gives -112.5.
    for (int i = 0; i < 20; ++i) {
        m_list->rows.push_back({L"IF2412", (i % 2 ? -1.0 : 1.0) * i * 37.5, i});
    }
    // The grid learns of the new rows here, along with their heights and the scroll range.
    m_list->Refill();
    ::UpdateWindow(Window());
    ASSERT_TRUE(m_grid->GetVerticalScrollBar()->IsVisible());
    EXPECT_EQ(m_grid->GetVerticalScrollBar()->GetPos().right - m_grid->GetVerticalScrollBar()->GetPos().left, 18);
    m_grid->SetFocusRow(3);
    // Marks the header for the picture without sorting the rows, as Sort is not called.
    m_grid->SetSortColumn(1);
    ::UpdateWindow(Window());
    EXPECT_FALSE(SaveWindowPng(Window(), L"listbase_grid_dark_150").empty());
}

TEST_F(ListBaseTest, ADestroyedListIsNoLongerAFilter) {
    const ScopedDpi dpi(100, 100, DPI_MODE_NONE);
    Open(100, 1);
    // Removing the list from its layout destroys it, so m_list and m_grid must not be used after
    // this line.
    m_window->Find<CVerticalLayoutUI>(L"host")->Remove(m_list);
    ::SendMessageW(Window(), WM_SKIN_CHANGED, 0, 0);
    // The message still reached the counter once. A list left among the filters would have been
    // called after its end.
    EXPECT_EQ(m_counter.count, 1);
}

} // namespace
