#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"
#include "CVerticalLayoutUI.h"
#include "DGridCtrl.h"
#include "DuiTestHelpers.h"
#include "TestSkinWindow.h"
#include "WindowCapture.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRecords = 10000;
constexpr int kColumns = 4;
constexpr DWORD kGridStyle = 0x50010020;

struct Record {
    int id;
    std::wstring name;
    int volume;
};

struct Received {
    std::wstring type;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    tagGridEvent event{};
};

// Every notification of the grid, with a copy of its event record while it is valid.
class GridRecorder : public INotifyUI {
public:
    void Notify(TNotifyUI& msg) override {
        if (msg.pSender == nullptr || msg.pSender->GetName() != L"grid" || msg.sType.Find(L"grid") != 0) {
            return;
        }
        Received r{msg.sType.str(), msg.wParam, msg.lParam, {}};
        const bool hasEvent = r.type != DUI_MSGTYPE_GRIDHEADERSORT && r.type != DUI_MSGTYPE_GRIDSPECIALCLICK;
        if (hasEvent && msg.lParam != 0) {
            r.event = *reinterpret_cast<const tagGridEvent*>(msg.lParam);
        }
        received.push_back(r);
    }
    std::vector<Received> received;
};

class GridTest : public ::testing::Test {
protected:
    void Open(int dpi, const wchar_t* barStyle) {
        PrepareSkinFolder();
        for (int i = 0; i < kRecords; ++i) {
            records.push_back({i + 1, L"合约" + std::to_wstring(i + 1), (i * 37) % 1000 - 500});
        }
        window = std::make_unique<TestSkinWindow>(L"Grid.xml", dpi);
        ASSERT_NE(window->CreatePopup(), nullptr);
        PumpPending();
        pm = window->GetPaintManager();
        CVerticalLayoutUI* host = window->Find<CVerticalLayoutUI>(L"host");
        ASSERT_NE(host, nullptr);
        // As the lists make it: attached first, created over the window, then added.
        grid = new DGridCtrl(0, 0, 0, 0);
        grid->SetManager(pm, host, false);
        ASSERT_TRUE(grid->Create(RECT{0, 0, 500, 300}, window->GetHWND(), 7, kGridStyle, 1, SB_BOTH));
        grid->SetName(L"grid");
        grid->GetVerticalScrollBar()->ApplyAttributeList(barStyle);
        grid->GetHorizontalScrollBar()->ApplyAttributeList(std::wstring(barStyle).replace(0, 5, L"height").c_str());
        host->Add(grid);
        grid->SetVirtualMode(TRUE);
        grid->SetListMode(TRUE);
        grid->SetGridLines(GRID_LINES_BOTH);
        grid->SetHoverRowHighlight(TRUE);
        grid->SetFrameFocusRow(TRUE);
        grid->SetCellDataCallback(&GridTest::CellData, this);
        grid->SetSortCallback(&GridTest::Sorted, this);
        grid->SetColumnCount(kColumns);
        SetRows(kRecords);
        for (int col = 0; col < kColumns; ++col) {
            SCOPED_TRACE(::testing::Message() << "col " << col);
            grid->SetColumnWidth(col, pm->ScaleValue(60));
            EXPECT_TRUE(grid->SetItemText(0, col, kTitles[col]));
        }
        grid->ResetScrollBars(FALSE, TRUE);
        pm->AddNotifier(&recorder);
        Repaint();
    }
    void TearDown() override {
        if (pm != nullptr) {
            pm->RemoveNotifier(&recorder);
        }
        if (window && IsWindow(window->GetHWND())) {
            DestroyWindow(window->GetHWND());
        }
        PumpPending();
    }

    void SetRows(int count) {
        grid->SetRowCount(count + 1);
        grid->SetFixedRowCount(1);
        for (int row = 0; row <= count; ++row) {
            grid->SetRowHeight(row, pm->ScaleValue(20));
        }
        grid->ResetScrollBars(FALSE, TRUE);
        grid->CalcVisibleRange();
    }
    void Repaint() {
        InvalidateRect(window->GetHWND(), nullptr, FALSE);
        UpdateWindow(window->GetHWND());
    }
    POINT CentreOf(int row, int col) {
        RECT rc{};
        EXPECT_TRUE(grid->GetCellRect(row, col, rc));
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void Send(UINT message, WPARAM wParam, POINT pt) {
        SendMessageW(window->GetHWND(), message, wParam, MAKELPARAM(pt.x, pt.y));
    }
    void Click(POINT pt) {
        Send(WM_MOUSEMOVE, 0, pt);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, pt);
        Send(WM_LBUTTONUP, 0, pt);
    }
    void Key(UINT key) { SendMessageW(window->GetHWND(), WM_KEYDOWN, key, 0); }
    std::vector<Received> Of(const wchar_t* type) const {
        std::vector<Received> result;
        for (const Received& r : recorder.received) {
            if (r.type == type) {
                result.push_back(r);
            }
        }
        return result;
    }

    static bool CellData(tagGridCell* cell, void* context) {
        auto* self = static_cast<GridTest*>(context);
        self->asked.insert({cell->row, cell->col});
        if (cell->row == 0) {
            cell->format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
            return true;
        }
        const size_t index = static_cast<size_t>(cell->row - 1);
        if (index >= self->records.size()) {
            return false;
        }
        const Record& record = self->records[index];
        cell->format = (cell->col == 1 ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE;
        cell->margin = 4;
        cell->textColor = record.volume < 0 ? RGB(0, 160, 60) : RGB(230, 30, 30);
        switch (cell->col) {
        case 0:
            cell->text = std::to_wstring(record.id);
            if (record.id % 2 == 0) {
                cell->mask |= GRIDCELL_MASK_OPTION;
            }
            break;
        case 1:
            cell->text = record.name;
            break;
        case 2:
            cell->text = std::to_wstring(record.volume);
            break;
        default:
            cell->text = L"详情";
            cell->mask |= GRIDCELL_MASK_HOVERTEXT;
            if (self->icon != nullptr) {
                cell->mask |= GRIDCELL_MASK_IMAGE;
                cell->image = self->icon.get();
                cell->imageX = 2;
            }
            break;
        }
        return true;
    }
    static bool Sorted(void* context) {
        auto* self = static_cast<GridTest*>(context);
        self->sorts.push_back({self->grid->GetSortColumn(), self->grid->GetSortAscending() != FALSE});
        return true;
    }

    static constexpr const wchar_t* kTitles[kColumns] = {L"序号", L"名称", L"数量", L"操作"};
    std::vector<Record> records;
    std::unique_ptr<TestSkinWindow> window;
    CPaintManagerUI* pm = nullptr;
    DGridCtrl* grid = nullptr;
    GridRecorder recorder;
    std::set<std::pair<int, int>> asked;
    std::vector<std::pair<int, bool>> sorts;
    std::unique_ptr<Gdiplus::Image> icon;
};

constexpr const wchar_t* kBar100 = L"width=\"12\" showbutton1=\"false\" showbutton2=\"false\"";
constexpr const wchar_t* kBar150 = L"width=\"18\" showbutton1=\"false\" showbutton2=\"false\"";

TEST_F(GridTest, AsksOnlyForTheCellsItShowsAndScrollsOverTenThousandRows) {
    Open(100, kBar100);
    CScrollBarUI* bar = grid->GetVerticalScrollBar();
    ASSERT_TRUE(bar->IsVisible());
    // 10,000 rows of 20 px under a 20 px header in 230 px: ten or eleven rows on screen, never more.
    asked.clear();
    Repaint();
    std::set<int> rows;
    for (const auto& cell : asked) {
        rows.insert(cell.first);
    }
    EXPECT_EQ(*rows.begin(), 0);
    EXPECT_LE(rows.size(), 12u);
    EXPECT_LE(*rows.rbegin(), 11);
    EXPECT_EQ(grid->GetVisibleRange().minRow, 1);

    // One page down shows the rows after the last whole one; the end shows the last record.
    grid->PageDown();
    asked.clear();
    Repaint();
    const GridCellRange page = grid->GetVisibleRange();
    EXPECT_GT(page.minRow, 9);
    EXPECT_LT(page.minRow, 12);
    for (const auto& cell : asked) {
        EXPECT_TRUE(cell.first == 0 || (cell.first >= page.minRow && cell.first <= page.maxRow)) << cell.first;
    }
    grid->SetScrollPos(SIZE{0, bar->GetScrollRange()});
    asked.clear();
    Repaint();
    EXPECT_EQ(grid->GetVisibleRange().maxRow, kRecords);
    EXPECT_TRUE(asked.count({kRecords, 1}));
    EXPECT_FALSE(asked.count({kRecords - 20, 1}));
    tagGridCell last;
    ASSERT_TRUE(grid->GetCell(kRecords, 1, last));
    EXPECT_EQ(last.text, L"合约10000");
    EXPECT_EQ(grid->GetCellFromPt(CentreOf(kRecords, 2)), (GridCellID{kRecords, 2}));
    EXPECT_FALSE(SaveWindowPng(window->GetHWND(), L"duilib_grid_end").empty());
}

TEST_F(GridTest, HeaderClicksSortThroughTheCallbackAndTurnTheDirection) {
    Open(100, kBar100);
    Click(CentreOf(0, 2));
    Click(CentreOf(0, 2));
    Click(CentreOf(0, 1));
    EXPECT_EQ(sorts, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}, {1, true}}));
    EXPECT_EQ(grid->GetRelativeSortColumn(), 1);
    // A header click is a click on row 0 as well; it selects no row.
    const auto clicks = Of(DUI_MSGTYPE_GRIDITEMCLICK);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[2].event.row, 0);
    EXPECT_EQ(clicks[2].event.col, 1);
    EXPECT_EQ(grid->GetFocusRow(), -1);
    // Pressing on one header and letting go on another sorts nothing.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(0, 0));
    Send(WM_LBUTTONUP, 0, CentreOf(0, 3));
    EXPECT_EQ(sorts.size(), 3u);
}

TEST_F(GridTest, TheFocusRowFollowsClicksAndTheArrowKeysAndStaysInView) {
    Open(100, kBar100);
    Click(CentreOf(3, 1));
    EXPECT_EQ(grid->GetFocusRow(), 3);
    EXPECT_EQ(grid->GetFocusCell(), (GridCellID{3, 1}));
    Key(VK_DOWN);
    EXPECT_EQ(grid->GetFocusRow(), 4);
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(grid->GetFocusRow(), 1) << "the header is not a row to focus";
    const auto moves = Of(DUI_MSGTYPE_GRIDITEMCLICK);
    ASSERT_EQ(moves.size(), 5u) << "the last key up at the first row moves nothing";
    EXPECT_EQ(moves[0].event.code, GRID_CODE_CLICK);
    EXPECT_EQ(moves[1].event.code, GRID_CODE_KEY_FOCUS);
    EXPECT_EQ(moves[1].event.row, 4);
    EXPECT_EQ(moves[1].event.col, 1);
    EXPECT_EQ(moves[4].event.row, 1);
    for (int i = 0; i < 30; ++i) {
        Key(VK_DOWN);
    }
    EXPECT_EQ(grid->GetFocusRow(), 31);
    EXPECT_EQ(grid->GetVisibleRange().maxRow, 31) << "the keys scroll the focus row into view";
    RECT rc{};
    grid->GetCellRect(31, 0, rc);
    EXPECT_LE(rc.bottom, grid->GetPos().bottom);
    grid->SetFocusRow(0);
    EXPECT_EQ(grid->GetFocusRow(), -1);
    grid->SetFocusRow(5);
    SetRows(3);
    EXPECT_EQ(grid->GetFocusRow(), -1) << "a focus row beyond the rows goes";
    EXPECT_FALSE(SaveWindowPng(window->GetHWND(), L"duilib_grid_focus").empty());
}

struct NotifyCase {
    const char* name;
    int row;
    int col;
    UINT message;
    const wchar_t* type;
    int code;
};

TEST_F(GridTest, EachMouseActionSendsItsNotificationWithItsEventRecord) {
    Open(100, kBar100);
    const NotifyCase cases[] = {
        {"click", 2, 1, WM_LBUTTONDOWN, DUI_MSGTYPE_GRIDITEMCLICK, GRID_CODE_CLICK},
        {"double click", 4, 2, WM_LBUTTONDBLCLK, DUI_MSGTYPE_GRIDITEMDBCLICK, GRID_CODE_DBLCLICK},
        {"right click", 5, 0, WM_RBUTTONDOWN, DUI_MSGTYPE_GRIDITEMRCLICK, GRID_CODE_RCLICK},
        {"right click on the header", 0, 2, WM_RBUTTONDOWN, DUI_MSGTYPE_GRIDITEMRCLICK, GRID_CODE_RCLICK},
        {"link cell", 6, 3, WM_LBUTTONDOWN, DUI_MSGTYPE_GRIDHOVERTEXTCLICK, GRID_CODE_HOVERTEXT},
    };
    for (const NotifyCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.received.clear();
        const POINT pt = CentreOf(c.row, c.col);
        Send(WM_MOUSEMOVE, 0, pt);
        Send(c.message, c.message == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON, pt);
        Send(c.message == WM_RBUTTONDOWN ? WM_RBUTTONUP : WM_LBUTTONUP, 0, pt);
        ASSERT_EQ(recorder.received.size(), 1u);
        const Received& r = recorder.received[0];
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.event.ctrlId, 7);
        EXPECT_EQ(r.event.code, c.code);
        EXPECT_EQ(r.event.row, c.row);
        EXPECT_EQ(r.event.col, c.col);
        EXPECT_EQ(r.wParam, static_cast<WPARAM>(c.row));
        if (c.row > 0) {
            EXPECT_EQ(grid->GetFocusRow(), c.row);
        }
        PumpPending();
    }
}

TEST_F(GridTest, TheIconOfACellAndTheSpecialButtonReportTheirClicks) {
    Open(100, kBar100);
    icon = std::make_unique<Gdiplus::Image>((PrepareSkinFolder() + L"test_image.png").c_str());
    ASSERT_EQ(icon->GetLastStatus(), Gdiplus::Ok);
    Repaint();
    RECT cell{};
    grid->GetCellRect(2, 3, cell);
    // The icon sits 2 px into the cell, 16 px square; the rest of the cell is the link.
    Click(POINT{cell.left + 8, (cell.top + cell.bottom) / 2});
    Click(POINT{cell.right - 6, (cell.top + cell.bottom) / 2});
    ASSERT_EQ(recorder.received.size(), 2u);
    EXPECT_EQ(recorder.received[0].type, DUI_MSGTYPE_GRIDICONCLICK);
    EXPECT_EQ(recorder.received[0].event.code, GRID_CODE_ICON);
    EXPECT_EQ(recorder.received[0].event.row, 2);
    EXPECT_EQ(recorder.received[1].type, DUI_MSGTYPE_GRIDHOVERTEXTCLICK);

    // The link button follows the last row.
    SetRows(3);
    grid->SetSpecialButtonModel(GRID_SPECIAL_AFTER_LAST_ROW);
    grid->SetSpecialButtonText(L"查看历史委托");
    pm->UpdateLayout();
    Repaint();
    const RECT special = grid->GetSpecialButtonRect();
    RECT lastRow{};
    grid->GetCellRect(3, 0, lastRow);
    EXPECT_EQ(special.top, lastRow.bottom);
    EXPECT_GT(special.right, special.left);
    recorder.received.clear();
    Click(POINT{(special.left + special.right) / 2, (special.top + special.bottom) / 2});
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(recorder.received[0].type, DUI_MSGTYPE_GRIDSPECIALCLICK);
    EXPECT_EQ(recorder.received[0].wParam, static_cast<WPARAM>(GRID_SPECIAL_BUTTON_ID));
    // Row 2 shows record 2, which carries the option mark in its top-left corner; row 1 has none.
    RECT marked{};
    RECT plain{};
    grid->GetCellRect(2, 0, marked);
    grid->GetCellRect(1, 0, plain);
    const ClientPixels pixels = CaptureClient(window->GetHWND());
    EXPECT_EQ(pixels.At(marked.left + 1, marked.top + 1), 0xFD6B3Au);
    EXPECT_NE(pixels.At(plain.left + 1, plain.top + 1), 0xFD6B3Au);
    EXPECT_FALSE(SaveWindowPng(window->GetHWND(), L"duilib_grid_icon_special").empty());
    grid->SetRowCount(1);
    icon.reset();
}

TEST_F(GridTest, DraggedHeadersMoveTheirColumnButNeverBeforeTheFixedOnes) {
    Open(100, kBar100);
    grid->SetColumnWidth(3, 50);
    grid->SetSortColumn(2);
    auto drag = [this](int from, int to) {
        const POINT start = CentreOf(0, from);
        const POINT end = CentreOf(0, to);
        Send(WM_MOUSEMOVE, 0, start);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, start);
        Send(WM_MOUSEMOVE, MK_LBUTTON, POINT{(start.x + end.x) / 2, end.y});
        Send(WM_MOUSEMOVE, MK_LBUTTON, end);
        Send(WM_LBUTTONUP, 0, end);
    };
    // Without the user's swapping a drag is a press elsewhere: nothing moves.
    drag(3, 1);
    EXPECT_TRUE(Of(DUI_MSGTYPE_GRIDHEADERSORT).empty());

    grid->SetSwapColumnByUser(TRUE);
    grid->SetColumnCantMoveCount(1);
    drag(3, 0);
    const auto moves = Of(DUI_MSGTYPE_GRIDHEADERSORT);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].wParam, 3u);
    EXPECT_EQ(moves[0].lParam, 1) << "the first column stays first";
    EXPECT_EQ(grid->GetColumnWidth(1), 50);
    tagGridCell header;
    grid->GetCell(0, 1, header);
    EXPECT_EQ(header.text.str(), L"操作");
    EXPECT_EQ(grid->GetSortColumn(), 3) << "the sort column moved one place on";
    EXPECT_TRUE(sorts.empty()) << "a drag sorts nothing";

    drag(0, 2);
    EXPECT_EQ(Of(DUI_MSGTYPE_GRIDHEADERSORT).size(), 1u) << "the first column does not move";
}

TEST_F(GridTest, TheSummaryRowStaysAtTheBottomWhileTheRowsScroll) {
    Open(100, kBar100);
    // Header, 99 rows and the summary row 100.
    SetRows(100);
    grid->SetSummaryRow(TRUE);
    grid->ResetScrollBars(FALSE, TRUE);
    const RECT& client = grid->GetPos();
    RECT summary{};
    ASSERT_TRUE(grid->GetCellRect(100, 0, summary));
    EXPECT_EQ(summary.bottom, client.bottom);
    grid->SetScrollPos(SIZE{0, 500});
    RECT scrolled{};
    grid->GetCellRect(100, 0, scrolled);
    EXPECT_EQ(scrolled.top, summary.top);
    EXPECT_EQ(grid->GetCellFromPt(POINT{20, summary.top + 5}).row, 100);
    EXPECT_EQ(grid->GetVerticalScrollBar()->GetScrollRange(), 99 * 20 - (client.bottom - client.top - 40));
    grid->SetScrollPos(SIZE{0, grid->GetVerticalScrollBar()->GetScrollRange()});
    RECT lastRow{};
    grid->GetCellRect(99, 0, lastRow);
    EXPECT_EQ(grid->GetVisibleRange().maxRow, 99);
    EXPECT_EQ(lastRow.bottom, summary.top) << "the last row ends where the summary row begins";
    Repaint();
    EXPECT_FALSE(SaveWindowPng(window->GetHWND(), L"duilib_grid_summary").empty());
    // Few rows: the summary row follows the last one.
    SetRows(3);
    grid->ResetScrollBars(TRUE, TRUE);
    RECT second{};
    RECT total{};
    grid->GetCellRect(2, 0, second);
    grid->GetCellRect(3, 0, total);
    EXPECT_EQ(total.top, second.bottom);
}

// A grid of its own, as the positions list makes one: its last column takes no hits and draws no line at its
// right edge, nothing may be dropped on it, and it paints something of its own over the grid.
class LastColumnGrid : public DGridCtrl {
public:
    GridCellID GetCellFromPt(POINT pt) override {
        GridCellID cell = DGridCtrl::GetCellFromPt(pt);
        if (cell.col == GetColumnCount() - 1) {
            cell.col = -1;
        }
        return cell.col < 0 ? GridCellID{} : cell;
    }
    void DrawVerticalLine(HDC hDC, int nCol, int x, int top, int bottom) override {
        if (nCol != GetColumnCount() - 1) {
            DGridCtrl::DrawVerticalLine(hDC, nCol, x, top, bottom);
        }
    }
    GridCellRange GetTitleDragFixedCellRange(RECT* rect) override {
        GridCellRange range = DGridCtrl::GetTitleDragFixedCellRange(rect);
        range.maxCol = std::min(range.maxCol, GetColumnCount() - 2);
        return range;
    }
    void OnDrawExtern(HDC hDC) override {
        ++externPaints;
        RECT header{};
        GetCellRect(0, GetColumnCount() - 1, header);
        header.right = header.left + 6;
        ::SetBkColor(hDC, RGB(0, 0, 255));
        ::ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &header, nullptr, 0, nullptr);
    }
    bool OnLButtonDown(UINT nFlags, POINT pt) override {
        DGridCtrl::OnLButtonDown(nFlags, pt);
        pressedOnHeader = InLastHeader(pt);
        return true;
    }
    bool OnLButtonUp(UINT nFlags, POINT pt) override {
        DGridCtrl::OnLButtonUp(nFlags, pt);
        if (pressedOnHeader && InLastHeader(pt)) {
            SendMessageToParent(0, GetColumnCount() - 1, GRID_CODE_ICON, 0);
        }
        pressedOnHeader = false;
        return true;
    }
    bool OnMouseMove(UINT nFlags, POINT pt) override {
        if (InLastHeader(pt)) {
            ShowTip(L"列表设置", pt);
            return true;
        }
        HideTip();
        return DGridCtrl::OnMouseMove(nFlags, pt);
    }
    bool InLastHeader(POINT pt) {
        RECT header{};
        GetCellRect(0, GetColumnCount() - 1, header);
        return PtInRect(&header, pt) != FALSE;
    }
    int externPaints = 0;
    bool pressedOnHeader = false;
};

TEST(GridHooks, ASubclassDecidesHitsLinesDropsAndDrawsOverTheGrid) {
    PrepareSkinFolder();
    TestSkinWindow window(L"Grid.xml", 100);
    ASSERT_NE(window.CreatePopup(), nullptr);
    PumpPending();
    CPaintManagerUI* pm = window.GetPaintManager();
    GridRecorder recorder;
    // The recorder goes before the window's notifications do, however the test ends.
    struct Closing {
        TestSkinWindow& window;
        GridRecorder& recorder;
        ~Closing() {
            window.GetPaintManager()->RemoveNotifier(&recorder);
            DestroyWindow(window.GetHWND());
            PumpPending();
        }
    } closing{window, recorder};
    auto* grid = new LastColumnGrid;
    grid->SetManager(pm, window.Find<CVerticalLayoutUI>(L"host"), false);
    ASSERT_TRUE(grid->Create(RECT{0, 0, 300, 200}, window.GetHWND(), 3, kGridStyle, 1, SB_BOTH));
    grid->SetName(L"grid");
    window.Find<CVerticalLayoutUI>(L"host")->Add(grid);
    grid->SetListMode(TRUE);
    grid->SetGridLines(GRID_LINES_BOTH);
    grid->SetGridLineColor(RGB(255, 0, 0));
    grid->SetSwapColumnByUser(TRUE);
    grid->SetRowCount(4);
    grid->SetFixedRowCount(1);
    grid->SetColumnCount(4);
    grid->ResetScrollBars(FALSE, TRUE);
    pm->AddNotifier(&recorder);
    InvalidateRect(window.GetHWND(), nullptr, FALSE);
    UpdateWindow(window.GetHWND());
    EXPECT_GT(grid->externPaints, 0);
    RECT last{};
    RECT third{};
    grid->GetCellRect(1, 3, last);
    grid->GetCellRect(1, 2, third);
    const ClientPixels pixels = CaptureClient(window.GetHWND());
    EXPECT_EQ(pixels.At(third.right - 1, third.top + 5), 0xFF0000u) << "the grid's own line";
    EXPECT_NE(pixels.At(last.right - 1, last.top + 5), 0xFF0000u) << "none after the last column";
    RECT header{};
    grid->GetCellRect(0, 3, header);
    EXPECT_EQ(pixels.At(header.left + 2, header.top + 5), 0x0000FFu) << "painted after the grid";

    auto at = [](POINT pt) { return MAKELPARAM(pt.x, pt.y); };
    const POINT inLast{(last.left + last.right) / 2, (last.top + last.bottom) / 2};
    SendMessageW(window.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at(inLast));
    SendMessageW(window.GetHWND(), WM_LBUTTONUP, 0, at(inLast));
    EXPECT_TRUE(recorder.received.empty()) << "the last column is no cell";
    EXPECT_EQ(grid->GetFocusRow(), -1);
    const POINT onHeader{header.left + 10, (header.top + header.bottom) / 2};
    SendMessageW(window.GetHWND(), WM_MOUSEMOVE, 0, at(onHeader));
    ASSERT_NE(pm->GetTooltipWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(pm->GetTooltipWindow())) << "the subclass's own tip";
    SendMessageW(window.GetHWND(), WM_MOUSEMOVE, 0, at(inLast));
    EXPECT_FALSE(IsWindowVisible(pm->GetTooltipWindow()));
    SendMessageW(window.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at(onHeader));
    SendMessageW(window.GetHWND(), WM_LBUTTONUP, 0, at(onHeader));
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(recorder.received[0].type, DUI_MSGTYPE_GRIDICONCLICK);
    EXPECT_EQ(recorder.received[0].event.ctrlId, 3);
    EXPECT_EQ(recorder.received[0].event.col, 3);

    // A column dragged onto the last one lands before it.
    RECT first{};
    grid->GetCellRect(0, 1, first);
    const POINT start{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
    SendMessageW(window.GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at(start));
    SendMessageW(window.GetHWND(), WM_MOUSEMOVE, MK_LBUTTON, at(inLast));
    SendMessageW(window.GetHWND(), WM_MOUSEMOVE, MK_LBUTTON, at(onHeader));
    SendMessageW(window.GetHWND(), WM_LBUTTONUP, 0, at(onHeader));
    ASSERT_EQ(recorder.received.size(), 2u);
    EXPECT_EQ(recorder.received[1].type, DUI_MSGTYPE_GRIDHEADERSORT);
    EXPECT_EQ(recorder.received[1].wParam, 1u);
    EXPECT_EQ(recorder.received[1].lParam, 2);
}

class GridDpiTest : public GridTest, public ::testing::WithParamInterface<int> {};

TEST_P(GridDpiTest, ScrollBarsTakeTheirStyleAndTheWheelScrollsByRows) {
    const int dpi = GetParam();
    Open(dpi, dpi == 100 ? kBar100 : kBar150);
    CScrollBarUI* vertical = grid->GetVerticalScrollBar();
    CScrollBarUI* horizontal = grid->GetHorizontalScrollBar();
    const RECT& pos = grid->GetPos();
    const int thickness = dpi == 100 ? 12 : 18;
    ASSERT_TRUE(vertical->IsVisible());
    EXPECT_EQ(vertical->GetPos().right - vertical->GetPos().left, thickness);
    EXPECT_EQ(vertical->GetPos().right, pos.right);
    EXPECT_FALSE(horizontal->IsVisible()) << "four columns fit";
    const int rowHeight = pm->ScaleValue(20);
    const int view = (pos.bottom - pos.top) - rowHeight;
    EXPECT_EQ(vertical->GetScrollRange(), kRecords * rowHeight - view);

    POINT screen = CentreOf(3, 1);
    ClientToScreen(window->GetHWND(), &screen);
    SendMessageW(window->GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(vertical->GetScrollPos(), rowHeight);
    EXPECT_EQ(grid->GetVisibleRange().minRow, 2);

    // Wider columns than the grid bring the horizontal bar, which scrolls the columns but not the header's rows.
    grid->SetColumnWidth(1, pm->ScaleValue(400));
    grid->ResetScrollBars(FALSE, TRUE);
    ASSERT_TRUE(horizontal->IsVisible());
    EXPECT_EQ(horizontal->GetPos().bottom - horizontal->GetPos().top, thickness);
    const int left = CentreOf(0, 2).x;
    grid->SetScrollPos(SIZE{100, vertical->GetScrollPos()});
    EXPECT_EQ(CentreOf(0, 2).x, left - 100);
    Repaint();
    EXPECT_FALSE(SaveWindowPng(window->GetHWND(), (L"duilib_grid_scrollbars_" + std::to_wstring(dpi)).c_str()).empty());
}

INSTANTIATE_TEST_SUITE_P(Dpi, GridDpiTest, ::testing::Values(100, 150));

TEST(VerticalSeparator, DraggingItResizesTheLayoutAndLettingGoSendsDragFinish) {
    PrepareSkinFolder();
    TestSkinWindow window(L"Separator.xml", 100);
    ASSERT_NE(window.CreatePopup(), nullptr);
    PumpPending();
    auto* upper = window.Find<CVerticalLayoutUI>(L"upper");
    CControlUI* inner = window.Find<CControlUI>(L"inner");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->GetSepHeight(), 5);
    EXPECT_EQ(inner->GetPos().bottom - inner->GetPos().top, 95) << "the strip is the layout's own";
    const HWND hwnd = window.GetHWND();
    auto at = [](int x, int y) { return MAKELPARAM(x, y); };

    // A press on a child drags nothing.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(100, 50));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(100, 80));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at(100, 80));
    EXPECT_EQ(window.CountOf(DUI_MSGTYPE_DRAGFINISH, L"upper"), 0);

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(100, 97));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(100, 120));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(100, 137));
    EXPECT_EQ(upper->GetFixedHeight(), 140);
    // Laid out at once: the one listening to "dragfinish" reads the new height from the layout.
    EXPECT_EQ(upper->GetPos().bottom, 140);
    EXPECT_EQ(window.Find<CControlUI>(L"lower")->GetPos().top, 140);
    EXPECT_EQ(window.CountOf(DUI_MSGTYPE_DRAGFINISH, L"upper"), 0) << "only when let go";
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at(100, 137));
    EXPECT_EQ(window.CountOf(DUI_MSGTYPE_DRAGFINISH, L"upper"), 1);
    window.GetPaintManager()->UpdateLayout();
    EXPECT_EQ(upper->GetPos().bottom, 140);

    // The maximum holds the drag.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(100, 137));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(100, 290));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at(100, 290));
    EXPECT_EQ(upper->GetFixedHeight(), 200);
    EXPECT_EQ(window.CountOf(DUI_MSGTYPE_DRAGFINISH, L"upper"), 2);

    // Without a separator the strip is gone and nothing drags.
    upper->SetSepHeight(0);
    window.GetPaintManager()->UpdateLayout();
    EXPECT_EQ(inner->GetPos().bottom, 200);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at(100, 198));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, at(100, 150));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at(100, 150));
    EXPECT_EQ(upper->GetFixedHeight(), 200);
    EXPECT_EQ(window.CountOf(DUI_MSGTYPE_DRAGFINISH, L"upper"), 2);
    DestroyWindow(hwnd);
    PumpPending();
}

} // namespace
