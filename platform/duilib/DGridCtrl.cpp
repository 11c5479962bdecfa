/*
 * Draws and drives a grid of text cells as one Duilib control. Row heights, column widths and
 * stored texts are the model; setters change it, mark the running sums of row or column edges
 * stale and mostly ask for a repaint. RowTop, ColLeft and SpanAt turn those sums and the scroll
 * position into pixels and back, so painting and hit testing share one geometry. GetCell supplies
 * cell contents to both, from the stored texts and, in virtual mode, a callback. DoEvent hands
 * input to the mouse and key handlers, which update focus, hover and press state and notify
 * through the manager. Row and column indices count the fixed ones first.
 */
#include "DGridCtrl.h"

#include "CPaintManagerUI.h"
#include "CRenderEngine.h"
#include "CScrollBarUI.h"

#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Pixel sizes before the manager's ScaleValue. The constructor takes the row height and column
// width unscaled, because no manager is attached to the control at that point.
constexpr int kDefaultRowHeight = 23;
constexpr int kDefaultColumnWidth = 80;
constexpr int kIconSize = 16;
constexpr int kOptionMarkSize = 6;
constexpr int kDragThreshold = 4;
constexpr COLORREF kOptionMarkColour = RGB(253, 107, 58);
constexpr wchar_t kArrowUp[] = L"\x25B2";
constexpr wchar_t kArrowDown[] = L"\x25BC";

// One solid rectangle: an opaque ExtTextOut fills without a brush.
void Fill(HDC hDC, const RECT& rc, COLORREF colour) {
    // Empty or inverted rectangles draw nothing, so callers can pass the strips of zero-width
    // columns or of a grid without a header unchecked.
    if (rc.right <= rc.left || rc.bottom <= rc.top) {
        return;
    }
    ::SetBkColor(hDC, colour);
    ::ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

// The four edges lie inside the rectangle and are one pixel thick, so a frame does not touch the
// neighbouring rows.
void Frame(HDC hDC, const RECT& rc, COLORREF colour) {
    Fill(hDC, RECT{rc.left, rc.top, rc.right, rc.top + 1}, colour);
    Fill(hDC, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, colour);
    Fill(hDC, RECT{rc.left, rc.top, rc.left + 1, rc.bottom}, colour);
    Fill(hDC, RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, colour);
}

// The index i of the span [tops[i], tops[i + 1]) that holds y among spans first .. last, or -1 outside them.
int SpanAt(const std::vector<int>& tops, int first, int last, int y) {
    // tops needs an entry at last + 1, the end edge of the last span. The first test also keeps an
    // empty range, such as a grid with no fixed rows, from indexing the vector.
    if (last < first || y < tops[static_cast<size_t>(first)] || y >= tops[static_cast<size_t>(last + 1)]) {
        return -1;
    }
    // The search looks for the first edge beyond y, and the span before that edge holds y. With
    // tops 0, 20, 40, 60, spans 1 to 2 and y = 40, it finds 60 at index 3 and answers 2. A span of
    // zero height is passed over, since its two edges are equal.
    const auto begin = tops.begin() + first + 1;
    const auto end = tops.begin() + last + 2;
    return static_cast<int>(std::upper_bound(begin, end, y) - tops.begin()) - 1;
}

// Where a moved column's neighbours go when the column at from is taken out and put in at to.
int MovedIndex(int index, int from, int to) {
    // Taking column 1 out and putting it in at 3 sends 1 to 3, 2 to 1 and 3 to 2; going from 3 to
    // 1 sends 3 to 1, 1 to 2 and 2 to 3. Columns outside that stretch keep their index.
    if (index == from) {
        return to;
    }
    if (from < to && index > from && index <= to) {
        return index - 1;
    }
    if (to < from && index >= to && index < from) {
        return index + 1;
    }
    return index;
}

// The part of the text rectangle the text covers, by its alignment.
RECT TextExtent(HDC hDC, const tagGridCell& cell, const RECT& text) {
    // DT_CALCRECT measures with the font selected in hDC, so the caller must select the cell's
    // font first.
    RECT measured{0, 0, 0, 0};
    ::DrawTextW(hDC, cell.text, cell.text.GetLength(), &measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    // Text wider than its rectangle is cut off when drawn, so the extent is limited to the
    // rectangle too. Text 30 wide, centred in 0 to 100, gives 35 to 65.
    const int width = std::min<int>(measured.right, text.right - text.left);
    int left = text.left;
    // DT_LEFT is zero and cannot be tested as a bit; it is what remains when neither of the other
    // two is set.
    if ((cell.format & DT_RIGHT) != 0) {
        left = text.right - width;
    } else if ((cell.format & DT_CENTER) != 0) {
        left = text.left + (text.right - text.left - width) / 2;
    }
    // The bottom is the top plus the full height, so an odd height loses no pixel: height 15
    // around middle 50 gives 43 to 58.
    const int middle = (text.top + text.bottom) / 2;
    return RECT{left, middle - measured.bottom / 2, left + width, middle - measured.bottom / 2 + measured.bottom};
}

} // namespace

// Negative fixed counts become 0, and the totals are raised to at least the fixed counts. The edge
// lookups depend on this: fixed rows and columns may not outnumber the rows and columns there are.
DGridCtrl::DGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : m_nFixedRows(std::max(0, nFixedRows)), m_nFixedCols(std::max(0, nFixedCols)) {
    m_rowHeights.assign(static_cast<size_t>(std::max(nRows, m_nFixedRows)), kDefaultRowHeight);
    m_colWidths.assign(static_cast<size_t>(std::max(nCols, m_nFixedCols)), kDefaultColumnWidth);
}

DGridCtrl::~DGridCtrl() = default;

LPCTSTR DGridCtrl::GetClass() const {
    return L"GridCtrlUI";
}

LPVOID DGridCtrl::GetInterface(LPCTSTR pstrName) {
    // The lookup name is not the one GetClass returns, and the match is case-sensitive. The result
    // is a DGridCtrl pointer passed as void, so it must be cast back to exactly that type.
    if (pstrName != nullptr && wcscmp(pstrName, L"GridCtrl") == 0) {
        return this;
    }
    return CContainerUI::GetInterface(pstrName);
}

UINT DGridCtrl::GetControlFlags() const {
    // UIFLAG_SETCURSOR asks the manager for the cursor events that OnSetCursor answers. The tab
    // stop follows the keyboard setting, which Create takes from WS_TABSTOP.
    return UIFLAG_SETCURSOR | (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0);
}

// Makes no window of its own: the control must already belong to a manager, and hParentWnd must be
// the window that manager paints. Otherwise nothing is changed and the answer is FALSE.
BOOL DGridCtrl::Create(const RECT& rect, HWND hParentWnd, UINT nID, DWORD dwStyle, int nWheelRows, int nScrollBars) {
    if (m_pManager == nullptr || m_pManager->GetPaintWindow() != hParentWnd || !::IsWindow(hParentWnd)) {
        return FALSE;
    }
    m_nID = nID;
    m_nWheelRows = std::max(1, nWheelRows);
    SetVisible((dwStyle & WS_VISIBLE) != 0);
    SetKeyboardEnabled((dwStyle & WS_TABSTOP) != 0);
    // These are the Win32 scroll bar constants, where SB_HORZ is 0, so passing 0 asks for a
    // horizontal bar and not for none.
    EnableScrollBar(nScrollBars == SB_VERT || nScrollBars == SB_BOTH, nScrollBars == SB_HORZ || nScrollBars == SB_BOTH);
    // Comes after the scroll bars are enabled, because SetPos works out their ranges and the
    // visible cells.
    SetPos(rect, false);
    return TRUE;
}

void DGridCtrl::SetVirtualMode(BOOL bVirtual) {
    m_bVirtualMode = bVirtual;
    Invalidate();
}

void DGridCtrl::SetListMode(BOOL bList) {
    m_bListMode = bList;
    Invalidate();
}

void DGridCtrl::SetGridLines(int nLines) {
    m_nGridLines = nLines;
    Invalidate();
}

void DGridCtrl::SetHoverRowHighlight(BOOL bHighlight) {
    m_bHoverRowHighlight = bHighlight;
    Invalidate();
}

void DGridCtrl::SetFrameFocusRow(BOOL bFrame) {
    m_bFrameFocusRow = bFrame;
    Invalidate();
}

void DGridCtrl::SetSwapColumnByUser(BOOL bSwap) {
    m_bSwapColumnByUser = bSwap;
}

// Counts from column 0, fixed columns included. OnMouseMove refuses to drag the columns below it,
// and GetTitleDragFixedCellRange refuses to drop on them.
void DGridCtrl::SetColumnCantMoveCount(int nCount) {
    m_nColumnCantMoveCount = std::max(0, nCount);
}

int DGridCtrl::DefaultRowHeight() const {
    return m_pManager != nullptr ? m_pManager->ScaleValue(kDefaultRowHeight) : kDefaultRowHeight;
}

// Cuts or extends the rows and drops whatever pointed at a removed row. The scroll range stays as
// it was until SetPos runs, for which ResetScrollBars is the direct way.
BOOL DGridCtrl::SetRowCount(int nRows) {
    if (nRows < 0) {
        return FALSE;
    }
    // New rows copy the height of the last one. After DeleteNonFixedRows that is the last header
    // row, if there is one; a grid with no rows falls back to the default.
    const int height = m_rowHeights.empty() ? DefaultRowHeight() : m_rowHeights.back();
    m_rowHeights.resize(static_cast<size_t>(nRows), height);
    m_nFixedRows = std::min(m_nFixedRows, nRows);
    // Stored texts must go with their rows, or they would reappear when the grid grows again.
    std::erase_if(m_texts, [nRows](const auto& entry) { return entry.first.first >= nRows; });
    if (m_nFocusRow >= nRows) {
        m_nFocusRow = -1;
    }
    if (m_focusCell.row >= nRows) {
        m_focusCell = GridCellID{};
    }
    if (m_nHoverRow >= nRows) {
        m_nHoverRow = -1;
    }
    m_hotLink = GridCellID{};
    // With the press forgotten, a button release that follows is ignored by OnLButtonUp and sends
    // no click for a row that may be gone.
    m_pressed = GridCellID{};
    m_rowTopsStale = true;
    Invalidate();
    return TRUE;
}

// Works like SetRowCount, but new columns take the default width and not that of the last column.
BOOL DGridCtrl::SetColumnCount(int nCols) {
    if (nCols < 0) {
        return FALSE;
    }
    m_colWidths.resize(static_cast<size_t>(nCols),
                       m_pManager != nullptr ? m_pManager->ScaleValue(kDefaultColumnWidth) : kDefaultColumnWidth);
    m_nFixedCols = std::min(m_nFixedCols, nCols);
    std::erase_if(m_texts, [nCols](const auto& entry) { return entry.first.second >= nCols; });
    if (m_nSortColumn >= nCols) {
        m_nSortColumn = -1;
    }
    if (m_focusCell.col >= nCols) {
        m_focusCell = GridCellID{};
    }
    m_hotHeader = GridCellID{};
    m_hotLink = GridCellID{};
    m_pressed = GridCellID{};
    m_colLeftsStale = true;
    Invalidate();
    return TRUE;
}

BOOL DGridCtrl::SetFixedRowCount(int nFixedRows) {
    if (nFixedRows < 0) {
        return FALSE;
    }
    // The rows are added before the fixed count is raised, so the fixed count does not exceed the
    // row count that FixedRowsHeight indexes by.
    if (nFixedRows > GetRowCount()) {
        SetRowCount(nFixedRows);
    }
    m_nFixedRows = nFixedRows;
    // A row that has become a header can no longer hold the row focus.
    if (m_nFocusRow < m_nFixedRows) {
        m_nFocusRow = -1;
    }
    m_rowTopsStale = true;
    Invalidate();
    return TRUE;
}

// A height of 0 hides the row. No repaint is requested here, so a caller who changes many rows can
// ask for one at the end.
BOOL DGridCtrl::SetRowHeight(int nRow, int height) {
    if (nRow < 0 || nRow >= GetRowCount() || height < 0) {
        return FALSE;
    }
    m_rowHeights[static_cast<size_t>(nRow)] = height;
    m_rowTopsStale = true;
    return TRUE;
}

// An index outside the grid gives 0, which LineUp and LineDown depend on when there are no rows.
int DGridCtrl::GetRowHeight(int nRow) const {
    return nRow >= 0 && nRow < GetRowCount() ? m_rowHeights[static_cast<size_t>(nRow)] : 0;
}

BOOL DGridCtrl::SetColumnWidth(int nCol, int width) {
    if (nCol < 0 || nCol >= GetColumnCount() || width < 0) {
        return FALSE;
    }
    m_colWidths[static_cast<size_t>(nCol)] = width;
    m_colLeftsStale = true;
    Invalidate();
    return TRUE;
}

int DGridCtrl::GetColumnWidth(int nCol) const {
    return nCol >= 0 && nCol < GetColumnCount() ? m_colWidths[static_cast<size_t>(nCol)] : 0;
}

void DGridCtrl::DeleteNonFixedRows() {
    // Header rows keep their heights and stored texts, because SetRowCount cuts from its argument
    // upwards.
    SetRowCount(m_nFixedRows);
}

void DGridCtrl::SetSummaryRow(BOOL bSummary) {
    m_bSummaryRow = bSummary;
    Invalidate();
}

BOOL DGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR pstrText) {
    if (nRow < 0 || nRow >= GetRowCount() || nCol < 0 || nCol >= GetColumnCount()) {
        return FALSE;
    }
    // A null text is stored as an empty string. Stored texts also reach the virtual mode callback,
    // which gets the cell with its text already filled in.
    m_texts[{nRow, nCol}] = pstrText != nullptr ? pstrText : L"";
    Invalidate();
    return TRUE;
}

// Sets every field except the row and column, because PaintRow uses one cell object over and over;
// a field left out would carry a callback's font, colour or image into the next cell. CLR_DEFAULT
// means that the painting code picks the colour.
void DGridCtrl::FillCell(tagGridCell& cell) {
    cell.mask = 0;
    cell.state = CellState(cell.row, cell.col);
    cell.format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    cell.bkColor = CLR_DEFAULT;
    cell.textColor = CLR_DEFAULT;
    cell.margin = 0;
    cell.font = nullptr;
    cell.image = nullptr;
    cell.imageX = 0;
    const auto stored = m_texts.find({cell.row, cell.col});
    if (stored != m_texts.end()) {
        cell.text = stored->second;
    } else {
        cell.text.Empty();
    }
}

bool DGridCtrl::GetCell(int nRow, int nCol, tagGridCell& cell) {
    if (nRow < 0 || nRow >= GetRowCount() || nCol < 0 || nCol >= GetColumnCount()) {
        return false;
    }
    cell.row = nRow;
    cell.col = nCol;
    FillCell(cell);
    // The callback changes a cell that already holds its defaults, state and stored text. If it
    // answers false, PaintCell draws the background alone and HitTest takes the place as a plain
    // cell.
    if (m_bVirtualMode && m_cellCallback != nullptr) {
        return m_cellCallback(&cell, m_cellContext);
    }
    return true;
}

UINT DGridCtrl::CellState(int nRow, int nCol) const {
    UINT state = 0;
    const GridCellID id{nRow, nCol};
    // In list mode the whole focus row counts as selected, otherwise just the focus cell.
    if (m_bListMode ? nRow == m_nFocusRow : id == m_focusCell) {
        state |= UISTATE_SELECTED;
    }
    if (id == m_focusCell) {
        state |= UISTATE_FOCUSED;
    }
    // Headers light up cell by cell, data rows as a whole.
    if (nRow < m_nFixedRows ? id == m_hotHeader : nRow == m_nHoverRow) {
        state |= UISTATE_HOT;
    }
    // Pressing the icon in a header does not push the header in, which matches OnLButtonUp, where
    // an icon click does not sort.
    if (nRow < m_nFixedRows && id == m_pressed && m_pressedHit != Hit::Icon) {
        state |= UISTATE_PUSHED;
    }
    return state;
}

// Moves the sort arrow without calling the sort callback; ClickHeader is what calls it. An index
// outside the grid means no sort column.
void DGridCtrl::SetSortColumn(int nCol) {
    m_nSortColumn = nCol >= 0 && nCol < GetColumnCount() ? nCol : -1;
    Invalidate();
}

int DGridCtrl::GetRelativeSortColumn() const {
    // Counts from the first non-fixed column: sort column 3 with one fixed column gives 2. A sort
    // column among the fixed ones comes out negative, just as having none does.
    return m_nSortColumn < 0 ? -1 : m_nSortColumn - m_nFixedCols;
}

void DGridCtrl::SetSortAscending(BOOL bAscending) {
    m_bSortAscending = bAscending ? TRUE : FALSE;
    Invalidate();
}

// The callback is consulted in virtual mode alone. The context pointer is handed back unchanged
// with each cell, on painting and on hit tests, so what it points to must live as long as the
// callback is set.
void DGridCtrl::SetCellDataCallback(GridCellCallback callback, void* context) {
    m_cellCallback = callback;
    m_cellContext = context;
    Invalidate();
}

void DGridCtrl::SetSortCallback(GridSortCallback callback, void* context) {
    m_sortCallback = callback;
    m_sortContext = context;
}

// Sets the list mode row without scrolling to it or sending a notification, and leaves the focus
// cell alone.
void DGridCtrl::SetFocusRow(int nRow) {
    m_nFocusRow = IsDataRow(nRow) ? nRow : -1;
    Invalidate();
}

void DGridCtrl::ClearFocusCell() {
    m_focusCell = GridCellID{};
    Invalidate();
}

// Builds the running sums with one entry more than there are rows, so each row has both edges and
// the last entry is the total. Heights 23, 23, 30 give 0, 23, 46, 76. Code that changes
// m_rowHeights must set m_rowTopsStale, or positions stay at the old values.
void DGridCtrl::UpdateRowTops() {
    if (!m_rowTopsStale) {
        return;
    }
    m_rowTops.resize(m_rowHeights.size() + 1);
    m_rowTops[0] = 0;
    for (size_t i = 0; i < m_rowHeights.size(); ++i) {
        m_rowTops[i + 1] = m_rowTops[i] + m_rowHeights[i];
    }
    m_rowTopsStale = false;
}

void DGridCtrl::UpdateColLefts() {
    if (!m_colLeftsStale) {
        return;
    }
    // The extra entry at the end is the total width, which SetPos reads with back().
    m_colLefts.resize(m_colWidths.size() + 1);
    m_colLefts[0] = 0;
    for (size_t i = 0; i < m_colWidths.size(); ++i) {
        m_colLefts[i + 1] = m_colLefts[i] + m_colWidths[i];
    }
    m_colLeftsStale = false;
}

int DGridCtrl::FixedRowsHeight() {
    UpdateRowTops();
    return m_rowTops[static_cast<size_t>(m_nFixedRows)];
}

// The summary row is the last row, provided it is not a fixed one: 5 rows with 1 fixed give row 4,
// while a grid of headers alone has none.
int DGridCtrl::SummaryRow() const {
    return m_bSummaryRow && GetRowCount() > m_nFixedRows ? GetRowCount() - 1 : -1;
}

// May be smaller than m_nFixedRows, which means that no row scrolls; with one header and a summary
// row it answers 0. Callers have to allow for that.
int DGridCtrl::LastScrollRow() const {
    return SummaryRow() >= 0 ? GetRowCount() - 2 : GetRowCount() - 1;
}

int DGridCtrl::SummaryHeight() {
    const int summary = SummaryRow();
    return summary >= 0 ? GetRowHeight(summary) : 0;
}

int DGridCtrl::SpecialButtonHeight() const {
    return m_nSpecialModel == GRID_SPECIAL_AFTER_LAST_ROW && !m_sSpecialText.IsEmpty() ? DefaultRowHeight() : 0;
}

int DGridCtrl::ScrollContentHeight() {
    UpdateRowTops();
    // The index LastScrollRow() + 1 can equal the row count, which the extra entry of m_rowTops
    // covers. With no scrolling rows both edges are the same and the difference is 0.
    const int rows = m_rowTops[static_cast<size_t>(LastScrollRow() + 1)] - m_rowTops[static_cast<size_t>(m_nFixedRows)];
    return rows + SpecialButtonHeight();
}

int DGridCtrl::ScrollViewHeight() {
    const RECT client = GetChildArea();
    // Headers and summary together can be taller than the control, so the result is kept from
    // going below 0.
    return std::max(0, static_cast<int>(client.bottom - client.top) - FixedRowsHeight() - SummaryHeight());
}

// Gives the top edge on screen for three kinds of row: headers stay at the top, the summary row is
// pinned, and the others move with the scroll position. The result may lie outside the visible
// band.
int DGridCtrl::RowTop(int nRow) {
    UpdateRowTops();
    const RECT client = GetChildArea();
    if (nRow < m_nFixedRows) {
        return client.top + m_rowTops[static_cast<size_t>(nRow)];
    }
    const int header = client.top + FixedRowsHeight();
    if (nRow == SummaryRow()) {
        // The summary row follows the content directly while it is short and sticks to the lower
        // edge of the view once it is not. In a view of 200, content of 69 puts it 69 below the
        // header and content of 500 puts it 200 below.
        return header + std::min(ScrollContentHeight(), ScrollViewHeight());
    }
    return header + m_rowTops[static_cast<size_t>(nRow)] - m_rowTops[static_cast<size_t>(m_nFixedRows)] -
           static_cast<int>(GetScrollPos().cy);
}

// Fixed columns ignore the horizontal scroll position. nCol may equal the column count, in which
// case the answer is the right edge of the last column.
int DGridCtrl::ColLeft(int nCol) {
    UpdateColLefts();
    const int scrolled = nCol >= m_nFixedCols ? static_cast<int>(GetScrollPos().cx) : 0;
    return static_cast<int>(GetChildArea().left) + m_colLefts[static_cast<size_t>(nCol)] - scrolled;
}

// Takes y from the top of the first scrolling row, with the scroll position already added. Below
// the last such row, for example over the special button, the answer is -1.
int DGridCtrl::ScrollRowAt(int y) {
    UpdateRowTops();
    const int last = LastScrollRow();
    if (last < m_nFixedRows || y < 0) {
        return -1;
    }
    return SpanAt(m_rowTops, m_nFixedRows, last, m_rowTops[static_cast<size_t>(m_nFixedRows)] + y);
}

void DGridCtrl::ResetScrollBars(BOOL bScrollToTop, BOOL bInvalidate) {
    if (bScrollToTop) {
        // Goes to the base class directly, because the SetPos call below refreshes the visible
        // range anyway.
        CContainerUI::SetScrollPos(SIZE{0, 0});
    }
    SetPos(m_rcItem, false);
    if (bInvalidate) {
        Invalidate();
    }
}

void DGridCtrl::CalcVisibleRange() {
    m_visible = GetVisibleNonFixedCellRange(nullptr);
}

// Finds the cells that show at least in part, leaving out the summary row. The optional rectangle
// gets the summed size of those cells at full height and width, not their position.
GridCellRange DGridCtrl::GetVisibleNonFixedCellRange(RECT* rect) {
    UpdateRowTops();
    UpdateColLefts();
    const RECT client = GetChildArea();
    const SIZE scroll = GetScrollPos();
    GridCellRange range;
    // If no row lies at the scroll position, counting starts at the first non-fixed row. With rows
    // of 23 and one header, a scroll position of 30 starts at row 2, since row 1 covers 0 to 23.
    range.minRow = std::max(m_nFixedRows, ScrollRowAt(scroll.cy));
    const int viewBottom = client.top + FixedRowsHeight() + ScrollViewHeight();
    int height = 0;
    for (int row = range.minRow; row <= LastScrollRow() && RowTop(row) < viewBottom; ++row) {
        range.maxRow = row;
        height += GetRowHeight(row);
    }
    const int cols = GetColumnCount();
    range.minCol = std::max(m_nFixedCols, SpanAt(m_colLefts, m_nFixedCols, cols - 1,
                                                 m_colLefts[static_cast<size_t>(m_nFixedCols)] + scroll.cx));
    int width = 0;
    for (int col = range.minCol; col < cols && ColLeft(col) < client.right; ++col) {
        range.maxCol = col;
        width += GetColumnWidth(col);
    }
    if (rect != nullptr) {
        *rect = RECT{0, 0, width, height};
    }
    return range;
}

GridCellRange DGridCtrl::GetTitleDragFixedCellRange(RECT* rect) {
    const GridCellRange visible = GetVisibleNonFixedCellRange(nullptr);
    // The header cells among which a dragged column can land: visible columns 1 to 6 with the
    // first 3 locked leave 3 to 6. With more locked than visible the range is empty, which
    // DropColumn checks.
    GridCellRange range{0, std::max(visible.minCol, m_nColumnCantMoveCount), m_nFixedRows - 1, visible.maxCol};
    if (rect != nullptr) {
        int width = 0;
        for (int col = range.minCol; col <= range.maxCol; ++col) {
            width += GetColumnWidth(col);
        }
        *rect = RECT{0, 0, width, FixedRowsHeight()};
    }
    return range;
}

// The rectangle is not clipped: a scrolled cell may lie under the headers or outside the control.
bool DGridCtrl::GetCellRect(int nRow, int nCol, RECT& rect) {
    if (nRow < 0 || nRow >= GetRowCount() || nCol < 0 || nCol >= GetColumnCount()) {
        return false;
    }
    const int left = ColLeft(nCol);
    const int top = RowTop(nRow);
    rect = RECT{left, top, left + GetColumnWidth(nCol), top + GetRowHeight(nRow)};
    return true;
}

// Reverses RowTop and ColLeft, testing the bands that stay put before the scrolled ones they
// cover. Points past the last row or column give an invalid id, so callers see either a full cell
// or none.
GridCellID DGridCtrl::GetCellFromPt(POINT pt) {
    const RECT client = GetChildArea();
    if (!PtInRect(&client, pt)) {
        return GridCellID{};
    }
    UpdateRowTops();
    UpdateColLefts();
    GridCellID cell;
    const int header = client.top + FixedRowsHeight();
    const int summary = SummaryRow();
    if (pt.y < header) {
        // The summary row is tested before the scrolling rows, because in a long list other rows
        // pass behind it.
        cell.row = SpanAt(m_rowTops, 0, m_nFixedRows - 1, pt.y - client.top);
    } else if (summary >= 0 && pt.y >= RowTop(summary)) {
        cell.row = pt.y < RowTop(summary) + SummaryHeight() ? summary : -1;
    } else if (pt.y < header + ScrollViewHeight()) {
        cell.row = ScrollRowAt(pt.y - header + GetScrollPos().cy);
    }
    const int fixedRight = client.left + m_colLefts[static_cast<size_t>(m_nFixedCols)];
    const int cols = GetColumnCount();
    // Scrolled columns pass behind the fixed ones, so to the left of this edge the scroll position
    // must not be added.
    if (pt.x < fixedRight) {
        cell.col = SpanAt(m_colLefts, 0, m_nFixedCols - 1, pt.x - client.left);
    } else if (m_nFixedCols < cols) {
        cell.col = SpanAt(m_colLefts, m_nFixedCols, cols - 1, pt.x - client.left + GetScrollPos().cx);
    }
    if (cell.row < 0 || cell.col < 0 || cell.col >= cols) {
        return GridCellID{};
    }
    return cell;
}

// This colour fills the area that no cell covers and the corner between two visible scroll bars.
// Text is drawn transparently, so it does not show behind the letters.
void DGridCtrl::SetTextBkColor(COLORREF colour) {
    m_clrTextBk = colour;
    Invalidate();
}

// Shows in the header strip where no header cell is drawn, such as to the right of the last
// column. The header cells themselves fall back to the title colour.
void DGridCtrl::SetFixedBkColor(COLORREF colour) {
    m_clrFixedBk = colour;
    Invalidate();
}

void DGridCtrl::SetFixedBkPressColor(COLORREF colour) {
    m_clrFixedBkPress = colour;
    Invalidate();
}

void DGridCtrl::SetCellBkColor(COLORREF colour) {
    m_clrCellBk = colour;
    Invalidate();
}

void DGridCtrl::SetTitleBkColor(COLORREF colour) {
    m_clrTitleBk = colour;
    Invalidate();
}

void DGridCtrl::SetGridLineColor(COLORREF colour) {
    m_clrGridLine = colour;
    Invalidate();
}

void DGridCtrl::SetHeaderBorderColor(COLORREF colour) {
    m_clrHeaderBorder = colour;
    Invalidate();
}

void DGridCtrl::SetSelectedRowBkColor(COLORREF colour) {
    m_clrSelectedRowBk = colour;
    Invalidate();
}

void DGridCtrl::SetSelectedRowFrameColor(COLORREF colour) {
    m_clrSelectedRowFrame = colour;
    Invalidate();
}

void DGridCtrl::SetSortArrowColor(COLORREF colour) {
    m_clrSortArrow = colour;
    Invalidate();
}

void DGridCtrl::SetHoverRowBkColor(COLORREF colour) {
    m_clrHoverRowBk = colour;
    Invalidate();
}

void DGridCtrl::SetInsertLineColor(COLORREF colour) {
    m_clrInsertLine = colour;
    Invalidate();
}

void DGridCtrl::SetBmpArray() {
    // The arrow's width is taken off the header text in TextRect, so it has to be measured again
    // when the arrow font changes.
    MeasureArrow();
    Invalidate();
}

// The size stays zero while there is no manager or paint DC; DoPaint tries again when a sort arrow
// is due and the width is still 0.
void DGridCtrl::MeasureArrow() {
    m_arrowSize = SIZE{};
    if (m_pManager != nullptr && m_pManager->GetPaintDC() != nullptr) {
        HDC hDC = m_pManager->GetPaintDC();
        HFONT font = m_hArrowFont != nullptr ? m_hArrowFont : m_hHeaderFont;
        HGDIOBJ old = ::SelectObject(hDC, font != nullptr ? font : m_pManager->GetFont(-1));
        ::GetTextExtentPoint32W(hDC, kArrowDown, 1, &m_arrowSize);
        ::SelectObject(hDC, old);
    }
}

void DGridCtrl::SetHeaderFont(HFONT font) {
    m_hHeaderFont = font;
    Invalidate();
}

void DGridCtrl::SetArrowFont(HFONT font) {
    m_hArrowFont = font;
    SetBmpArray();
}

void DGridCtrl::SetSpecialButtonModel(int nModel) {
    // An unknown model counts as no button. A layout is needed and not just a repaint, since the
    // button adds to the scrolled height.
    m_nSpecialModel = nModel == GRID_SPECIAL_AFTER_LAST_ROW ? nModel : GRID_SPECIAL_NONE;
    NeedUpdate();
}

void DGridCtrl::SetSpecialButtonText(LPCTSTR pstrText) {
    // An empty text removes the button, because SpecialButtonHeight then answers 0.
    m_sSpecialText = pstrText != nullptr ? pstrText : L"";
    NeedUpdate();
}

void DGridCtrl::SetSpecialButtonFont(HFONT font) {
    m_hSpecialFont = font;
    Invalidate();
}

void DGridCtrl::SetSpecialButtonTextColors(COLORREF normal, COLORREF hot, COLORREF pressed) {
    m_clrSpecialText[0] = normal;
    m_clrSpecialText[1] = hot;
    m_clrSpecialText[2] = pressed;
    Invalidate();
}

RECT DGridCtrl::GetSpecialButtonRect() {
    const int height = SpecialButtonHeight();
    // The empty rectangle contains no point, so the mouse handlers can test against it without
    // asking whether there is a button.
    if (height == 0 || m_pManager == nullptr || m_pManager->GetPaintDC() == nullptr) {
        return RECT{};
    }
    const int last = LastScrollRow();
    const int top = last >= m_nFixedRows ? RowTop(last) + GetRowHeight(last) : RowTop(m_nFixedRows);
    HDC hDC = m_pManager->GetPaintDC();
    HGDIOBJ old = ::SelectObject(hDC, m_hSpecialFont != nullptr ? m_hSpecialFont : m_pManager->GetFont(-1));
    SIZE text{};
    ::GetTextExtentPoint32W(hDC, m_sSpecialText, m_sSpecialText.GetLength(), &text);
    ::SelectObject(hDC, old);
    // Just the width of the text is clickable. The button starts at the first non-fixed column and
    // scrolls with it in both directions.
    const int left = ColLeft(m_nFixedCols < GetColumnCount() ? m_nFixedCols : 0) + m_pManager->ScaleValue(8);
    return RECT{left, top, left + text.cx, top + height};
}

// Turns a grid code into the manager's notification, with the row in wParam and a pointer to
// m_event in lParam. The answer is false if there is no manager or the code has no notification.
bool DGridCtrl::SendMessageToParent(int nRow, int nCol, int nCode, int nParam) {
    const wchar_t* type = nullptr;
    switch (nCode) {
    case GRID_CODE_CLICK:
    // Moving the focus by key arrives as an item click; a receiver can tell them apart by the code
    // in the event.
    case GRID_CODE_KEY_FOCUS:
        type = DUI_MSGTYPE_GRIDITEMCLICK;
        break;
    case GRID_CODE_DBLCLICK:
        type = DUI_MSGTYPE_GRIDITEMDBCLICK;
        break;
    case GRID_CODE_RCLICK:
        type = DUI_MSGTYPE_GRIDITEMRCLICK;
        break;
    case GRID_CODE_ICON:
        type = DUI_MSGTYPE_GRIDICONCLICK;
        break;
    case GRID_CODE_HOVERTEXT:
        type = DUI_MSGTYPE_GRIDHOVERTEXTCLICK;
        break;
    default:
        return false;
    }
    if (m_pManager == nullptr) {
        return false;
    }
    // The event is a member that the next notification overwrites, so a receiver who needs the
    // values later has to copy them.
    m_event = tagGridEvent{static_cast<int>(m_nID), static_cast<int>(m_keyState), nCode, nRow, nCol, nParam};
    m_pManager->SendNotify(this, type, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&m_event));
    return true;
}

void DGridCtrl::ShowTip(LPCTSTR pstrText, POINT pt) {
    if (m_pManager != nullptr) {
        SetToolTip(pstrText);
        m_pManager->ShowToolTip(this, pt);
    }
}

void DGridCtrl::HideTip() {
    if (m_pManager != nullptr) {
        m_pManager->HideToolTip();
    }
    SetToolTip(L"");
}

// Places the control, then works out the scroll bars, then the visible cells. The order matters,
// because the scroll bars can change the child area and the position the visible range is read
// from.
void DGridCtrl::SetPos(RECT rc, bool bNeedInvalidate) {
    // Calls CControlUI and not CContainerUI, whose version would lay out child controls.
    CControlUI::SetPos(rc, bNeedInvalidate);
    UpdateColLefts();
    // Header and summary height belong in the total because the child area includes them too. In a
    // height of 300 with 23 each and rows of 500, the total of 546 exceeds the area by 246, the
    // same as 500 exceeds the remaining view of 254.
    ProcessScrollBar(GetChildArea(), m_colLefts.back(), FixedRowsHeight() + ScrollContentHeight() + SummaryHeight());
    CalcVisibleRange();
}

void DGridCtrl::SetScrollPos(SIZE szPos) {
    const SIZE before = GetScrollPos();
    CContainerUI::SetScrollPos(szPos);
    const SIZE after = GetScrollPos();
    // Compares what the base class accepted, not what was asked for, so scrolling on at the end of
    // the range does no further work.
    if (before.cx == after.cx && before.cy == after.cy) {
        return;
    }
    CalcVisibleRange();
    // Scrolling moves other cells under a mouse at rest, which sends no move event, so the hover
    // state is refreshed here.
    if (m_pManager != nullptr && PtInRect(&m_rcItem, m_pManager->GetMousePos())) {
        UpdateHover(m_pManager->GetMousePos());
    }
}

void DGridCtrl::ScrollBy(int dy) {
    SIZE pos = GetScrollPos();
    pos.cy += dy;
    SetScrollPos(pos);
}

void DGridCtrl::LineUp() {
    // One step is the height of the first non-fixed row times the wheel rows: 3 rows of 23 scroll
    // by 69. Without rows the height is 0 and nothing moves.
    ScrollBy(-m_nWheelRows * GetRowHeight(m_nFixedRows < GetRowCount() ? m_nFixedRows : 0));
}

void DGridCtrl::LineDown() {
    ScrollBy(m_nWheelRows * GetRowHeight(m_nFixedRows < GetRowCount() ? m_nFixedRows : 0));
}

void DGridCtrl::PageUp() {
    // At least one pixel, so a page step still moves when headers and summary leave no view.
    ScrollBy(-std::max(1, ScrollViewHeight()));
}

void DGridCtrl::PageDown() {
    ScrollBy(std::max(1, ScrollViewHeight()));
}

// Scrolls no further than needed to bring the row into view. Headers and the summary row are
// ignored, as they do not scroll.
void DGridCtrl::EnsureRowVisible(int nRow) {
    if (nRow < m_nFixedRows || nRow > LastScrollRow()) {
        return;
    }
    UpdateRowTops();
    const int top = m_rowTops[static_cast<size_t>(nRow)] - m_rowTops[static_cast<size_t>(m_nFixedRows)];
    const int bottom = top + GetRowHeight(nRow);
    SIZE pos = GetScrollPos();
    if (top < pos.cy) {
        pos.cy = top;
    } else if (bottom > pos.cy + ScrollViewHeight()) {
        // In a view of 100 at position 0, a row from 92 to 115 moves the position to 15, which
        // puts its lower edge on the edge of the view.
        pos.cy = bottom - ScrollViewHeight();
    }
    SetScrollPos(pos);
}

// Painting.

HFONT DGridCtrl::CellFont(const tagGridCell& cell) const {
    if (cell.font != nullptr) {
        return cell.font;
    }
    if (cell.row < m_nFixedRows && m_hHeaderFont != nullptr) {
        return m_hHeaderFont;
    }
    return m_pManager->GetFont(-1);
}

RECT DGridCtrl::TextRect(const tagGridCell& cell, const RECT& rc) const {
    RECT text{rc.left + cell.margin, rc.top, rc.right - cell.margin, rc.bottom};
    // The lowest header row of the sort column gives up room for the arrow, so the text does not
    // run into it. For a cell from 100 to 200 with margin 5 and an arrow 10 wide, the text ends at
    // 181 instead of 195 at normal scale; the 4 pixels are the gap PaintCell leaves to the right
    // of the arrow.
    if (cell.row == m_nFixedRows - 1 && cell.col == m_nSortColumn) {
        text.right -= m_arrowSize.cx + m_pManager->ScaleValue(4);
    }
    return text;
}

// Used for painting and for hit testing, so an icon is clickable exactly where it is drawn. The
// old font is put back because HitTest passes the manager's own DC.
RECT DGridCtrl::ImageRect(HDC hDC, const tagGridCell& cell, const RECT& rc) {
    const int size = m_pManager->ScaleValue(kIconSize);
    const int top = rc.top + (rc.bottom - rc.top - size) / 2;
    int left = rc.left + cell.imageX;
    if (cell.imageX == GRIDCELL_IMAGE_BESIDE_TEXT) {
        HGDIOBJ old = ::SelectObject(hDC, CellFont(cell));
        const RECT extent = TextExtent(hDC, cell, TextRect(cell, rc));
        ::SelectObject(hDC, old);
        const int gap = m_pManager->ScaleValue(2);
        // The icon goes on the free side of the text: to its left when the text is right-aligned,
        // otherwise to its right.
        left = (cell.format & DT_RIGHT) != 0 ? extent.left - gap - size : extent.right + gap;
    }
    return RECT{left, top, left + size, top + size};
}

// Leaves its font and text colour selected in hDC; the SaveDC and RestoreDC pair in DoPaint undoes
// that.
void DGridCtrl::PaintCellText(HDC hDC, const tagGridCell& cell, const RECT& rc) {
    ::SelectObject(hDC, CellFont(cell));
    RECT text = TextRect(cell, rc);
    const COLORREF colour =
        cell.textColor != CLR_DEFAULT ? cell.textColor : CRenderEngine::ToColorRef(m_pManager->GetDefaultFontColor());
    ::SetTextColor(hDC, colour);
    ::DrawTextW(hDC, cell.text, cell.text.GetLength(), &text, cell.format | DT_NOPREFIX);
    // The line under a hovered link is drawn as a one-pixel strip in the text colour, so it needs
    // no underlined font.
    if ((cell.mask & GRIDCELL_MASK_HOVERTEXT) != 0 && m_hotLink == GridCellID{cell.row, cell.col}) {
        const RECT extent = TextExtent(hDC, cell, TextRect(cell, rc));
        Fill(hDC, RECT{extent.left, extent.bottom - 1, extent.right, extent.bottom}, colour);
    }
}

void DGridCtrl::PaintCell(HDC hDC, tagGridCell& cell, const RECT& rc) {
    const bool filled = GetCell(cell.row, cell.col, cell);
    const bool header = cell.row < m_nFixedRows;
    // A pressed header overrides the cell's own colour, which in turn overrides the title colour.
    // In data rows the selection comes first, then the hover colour, then the cell's own, then the
    // default.
    COLORREF bk = cell.bkColor;
    if (header) {
        bk = (cell.state & UISTATE_PUSHED) != 0 ? m_clrFixedBkPress : bk != CLR_DEFAULT ? bk : m_clrTitleBk;
    } else if ((cell.state & UISTATE_SELECTED) != 0) {
        bk = m_clrSelectedRowBk;
    } else if (m_bHoverRowHighlight && cell.row == m_nHoverRow) {
        bk = m_clrHoverRowBk;
    } else if (bk == CLR_DEFAULT) {
        bk = m_clrCellBk;
    }
    // The background is filled before the callback's refusal is looked at, so a refused cell still
    // covers whatever was there.
    Fill(hDC, rc, bk);
    if (!filled) {
        return;
    }
    if (!cell.text.IsEmpty()) {
        PaintCellText(hDC, cell, rc);
    }
    if (header && cell.col == m_nSortColumn && cell.row == m_nFixedRows - 1) {
        ::SelectObject(hDC, m_hArrowFont != nullptr ? m_hArrowFont : CellFont(cell));
        ::SetTextColor(hDC, m_clrSortArrow);
        RECT arrow{rc.left, rc.top, rc.right - m_pManager->ScaleValue(4), rc.bottom};
        ::DrawTextW(hDC, m_bSortAscending ? kArrowUp : kArrowDown, 1, &arrow,
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if ((cell.mask & GRIDCELL_MASK_IMAGE) != 0 && cell.image != nullptr) {
        // The image is stretched to the scaled icon size whatever its own size is. The bitmap is
        // borrowed: it is drawn here and not released.
        const RECT image = ImageRect(hDC, cell, rc);
        Gdiplus::Graphics graphics(hDC);
        graphics.DrawImage(cell.image,
                           Gdiplus::Rect(image.left, image.top, image.right - image.left, image.bottom - image.top));
    }
    if ((cell.mask & GRIDCELL_MASK_OPTION) != 0) {
        const int size = m_pManager->ScaleValue(kOptionMarkSize);
        // A small triangle in the upper left corner. The stock DC brush and pen take their colour
        // from the DC, so there is no object to create or delete.
        const POINT mark[3] = {{rc.left, rc.top}, {rc.left + size, rc.top}, {rc.left, rc.top + size}};
        ::SelectObject(hDC, ::GetStockObject(DC_BRUSH));
        ::SelectObject(hDC, ::GetStockObject(DC_PEN));
        ::SetDCBrushColor(hDC, kOptionMarkColour);
        ::SetDCPenColor(hDC, kOptionMarkColour);
        ::Polygon(hDC, mark, 3);
    }
}

// Paints one row at the given top, cells first and lines above them. m_cell is shared by all rows,
// so its contents hold until the next cell is painted.
void DGridCtrl::PaintRow(HDC hDC, int nRow, int top, const RECT& client) {
    const int height = GetRowHeight(nRow);
    const int cols = GetColumnCount();
    int right = client.left;
    auto paint = [&](int col) {
        const int left = ColLeft(col);
        const RECT rc{left, top, left + GetColumnWidth(col), top + height};
        right = std::max<int>(right, rc.right);
        m_cell.row = nRow;
        m_cell.col = col;
        PaintCell(hDC, m_cell, rc);
    };
    for (int col = m_visible.minCol; col <= m_visible.maxCol && col < cols; ++col) {
        paint(col);
    }
    // The fixed columns come second so that they cover scrolled columns reaching under them.
    for (int col = 0; col < m_nFixedCols; ++col) {
        paint(col);
    }
    // Grid line and frame end at the last painted column instead of running across the empty area.
    right = std::min<int>(right, client.right);
    if ((m_nGridLines & GRID_LINES_HORZ) != 0) {
        Fill(hDC, RECT{client.left, top + height - 1, right, top + height}, m_clrGridLine);
    }
    if (m_bFrameFocusRow && nRow == m_nFocusRow && m_bListMode) {
        Frame(hDC, RECT{client.left, top, right, top + height}, m_clrSelectedRowFrame);
    }
}

void DGridCtrl::PaintRows(HDC hDC, const RECT& client) {
    const int header = client.top + FixedRowsHeight();
    const int view = ScrollViewHeight();
    // The clip holds partly scrolled rows and the special button inside the band between the
    // headers and the summary row. It is lifted before those are painted, as they lie outside it.
    const int saved = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, client.left, header, client.right, header + view);
    for (int row = m_visible.minRow; row <= m_visible.maxRow; ++row) {
        PaintRow(hDC, row, RowTop(row), client);
    }
    if (SpecialButtonHeight() > 0) {
        PaintSpecialButton(hDC);
    }
    ::RestoreDC(hDC, saved);
    for (int row = 0; row < m_nFixedRows; ++row) {
        PaintRow(hDC, row, RowTop(row), client);
    }
    const int summary = SummaryRow();
    if (summary >= 0) {
        PaintRow(hDC, summary, RowTop(summary), client);
    }
    if ((m_nGridLines & GRID_LINES_VERT) != 0) {
        PaintVerticalLines(hDC, client);
    }
}

void DGridCtrl::PaintVerticalLines(HDC hDC, const RECT& client) {
    UpdateRowTops();
    const int rows = m_rowTops[static_cast<size_t>(LastScrollRow() + 1)] - m_rowTops[static_cast<size_t>(m_nFixedRows)];
    const int bottom = client.top + FixedRowsHeight() + std::min(rows, ScrollViewHeight()) + SummaryHeight();
    const int fixedRight = ColLeft(m_nFixedCols);
    for (int col = m_visible.minCol; col <= m_visible.maxCol; ++col) {
        // The line takes the column's own last pixel: a column at 80 with width 80 gets it at 159.
        const int x = ColLeft(col) + GetColumnWidth(col) - 1;
        if (x >= fixedRight) {
            DrawVerticalLine(hDC, col, x, client.top, bottom);
        }
    }
    for (int col = 0; col < m_nFixedCols; ++col) {
        DrawVerticalLine(hDC, col, ColLeft(col) + GetColumnWidth(col) - 1, client.top, bottom);
    }
}

void DGridCtrl::DrawVerticalLine(HDC hDC, int, int x, int top, int bottom) {
    Fill(hDC, RECT{x, top, x + 1, bottom}, m_clrGridLine);
}

void DGridCtrl::PaintSpecialButton(HDC hDC) {
    const RECT rc = GetSpecialButtonRect();
    ::SelectObject(hDC, m_hSpecialFont != nullptr ? m_hSpecialFont : m_pManager->GetFont(-1));
    ::SetTextColor(hDC, m_clrSpecialText[m_specialPressed ? 2 : m_specialHot ? 1 : 0]);
    RECT text = rc;
    ::DrawTextW(hDC, m_sSpecialText, m_sSpecialText.GetLength(), &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void DGridCtrl::PaintDecorations(HDC hDC, const RECT& client) {
    const int header = client.top + FixedRowsHeight();
    if (m_nFixedRows > 0) {
        Fill(hDC, RECT{client.left, header - 1, client.right, header}, m_clrHeaderBorder);
    }
    if (m_dragging && m_nDropColumn >= 0 && m_nDropColumn != m_pressed.col) {
        const int width = std::max(2, m_pManager->ScaleValue(2));
        // The line marks the side on which the column will land: the left edge of the target when
        // moving left, the right edge when moving right. That agrees with MoveColumn, which puts
        // the column at the target's index.
        const int x = m_nDropColumn < m_pressed.col ? ColLeft(m_nDropColumn)
                                                    : ColLeft(m_nDropColumn) + GetColumnWidth(m_nDropColumn);
        // Centred on the edge: with x at 200 and width 2 it covers 199 to 201.
        Fill(hDC, RECT{x - width / 2, client.top, x - width / 2 + width, header}, m_clrInsertLine);
    }
}

void DGridCtrl::DoPaint(HDC hDC, const RECT& rcPaint) {
    if (!IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem) || m_pManager == nullptr) {
        return;
    }
    // Setters such as SetRowCount leave m_visible as it was, so the range is worked out again
    // before each paint.
    CalcVisibleRange();
    if (m_arrowSize.cx == 0 && m_nSortColumn >= 0) {
        MeasureArrow();
    }
    const RECT client = GetChildArea();
    RECT clip{};
    if (IntersectRect(&clip, &m_rcPaint, &client)) {
        const int saved = ::SaveDC(hDC);
        ::IntersectClipRect(hDC, clip.left, clip.top, clip.right, clip.bottom);
        ::SetBkMode(hDC, TRANSPARENT);
        // The order goes from back to front: empty area, header strip, rows, then the header
        // border and the insert line.
        Fill(hDC, client, m_clrTextBk);
        Fill(hDC, RECT{client.left, client.top, client.right, client.top + FixedRowsHeight()}, m_clrFixedBk);
        PaintRows(hDC, client);
        PaintDecorations(hDC, client);
        ::RestoreDC(hDC, saved);
    }
    // The scroll bars lie outside the child area, so they are painted after its clip is lifted.
    const bool vertical = m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible();
    const bool horizontal = m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible();
    if (vertical && horizontal) {
        Fill(hDC, RECT{client.right, client.bottom, m_rcItem.right, m_rcItem.bottom}, m_clrTextBk);
    }
    if (vertical) {
        m_pVerticalScrollBar->DoPaint(hDC, rcPaint);
    }
    if (horizontal) {
        m_pHorizontalScrollBar->DoPaint(hDC, rcPaint);
    }
    // Runs last and without the grid's clip, so what it draws lies over cells and scroll bars.
    OnDrawExtern(hDC);
}

void DGridCtrl::OnDrawExtern(HDC) {}

// Mouse and keyboard.

DGridCtrl::Hit DGridCtrl::HitTest(GridCellID id, POINT pt) {
    tagGridCell cell;
    if (!id.IsValid() || !GetCell(id.row, id.col, cell)) {
        return id.IsValid() ? Hit::Cell : Hit::None;
    }
    RECT rc{};
    GetCellRect(id.row, id.col, rc);
    // The icon is tested first because it may lie inside a cell that also has hover text; the
    // hover text then claims the rest of the cell, not just its letters.
    if ((cell.mask & GRIDCELL_MASK_IMAGE) != 0 && cell.image != nullptr && m_pManager->GetPaintDC() != nullptr) {
        const RECT image = ImageRect(m_pManager->GetPaintDC(), cell, rc);
        if (PtInRect(&image, pt)) {
            return Hit::Icon;
        }
    }
    return (cell.mask & GRIDCELL_MASK_HOVERTEXT) != 0 ? Hit::HoverText : Hit::Cell;
}

void DGridCtrl::SetHover(int nRow, GridCellID header, GridCellID link, bool special) {
    // Mouse moves within the same cell change nothing and cause no repaint.
    if (nRow == m_nHoverRow && header == m_hotHeader && link == m_hotLink && special == m_specialHot) {
        return;
    }
    m_nHoverRow = nRow;
    m_hotHeader = header;
    m_hotLink = link;
    m_specialHot = special;
    Invalidate();
}

void DGridCtrl::UpdateHover(POINT pt) {
    const GridCellID cell = GetCellFromPt(pt);
    const RECT special = GetSpecialButtonRect();
    // Header, link and special button are worked out from the same point, so leaving one clears it
    // as the next is set. Links count in data rows only.
    SetHover(IsDataRow(cell.row) ? cell.row : -1, cell.row >= 0 && cell.row < m_nFixedRows ? cell : GridCellID{},
             IsDataRow(cell.row) && HitTest(cell, pt) == Hit::HoverText ? cell : GridCellID{},
             PtInRect(&special, pt) != FALSE);
}

// Forgets the press and any drag. A caller who still needs the values must copy them first, as
// OnLButtonUp does.
void DGridCtrl::ClearPress() {
    m_pressed = GridCellID{};
    m_pressedHit = Hit::None;
    m_dragging = false;
    m_nDropColumn = -1;
    Invalidate();
}

// A second click on the sort column turns the direction round; another column starts ascending.
// Does nothing outside list mode.
void DGridCtrl::ClickHeader(int nCol) {
    if (!m_bListMode) {
        return;
    }
    if (nCol == m_nSortColumn) {
        m_bSortAscending = !m_bSortAscending;
    } else {
        m_nSortColumn = nCol;
        m_bSortAscending = TRUE;
    }
    if (m_sortCallback != nullptr) {
        // The grid does not reorder rows itself. The callback runs after column and direction are
        // set, so it can read the new values.
        m_sortCallback(m_sortContext);
    }
    Invalidate();
}

// Points left of the range give its first column and points right of it the last. For columns 2 to
// 4 with right edges at 100, 180 and 260, x = 150 gives column 3 and x = 500 column 4.
int DGridCtrl::DropColumn(POINT pt) {
    const GridCellRange range = GetTitleDragFixedCellRange(nullptr);
    if (range.maxCol < range.minCol) {
        return -1;
    }
    for (int col = range.minCol; col <= range.maxCol; ++col) {
        if (pt.x < ColLeft(col) + GetColumnWidth(col)) {
            return col;
        }
    }
    return range.maxCol;
}

void DGridCtrl::MoveColumn(int from, int to) {
    // The target is the index after the move, so the width is taken out first and then inserted.
    // Moving 0 to 2 in widths 50, 60, 70, 80 gives 60, 70, 50, 80, the same order MovedIndex
    // computes for texts, sort column and focus.
    const int width = m_colWidths[static_cast<size_t>(from)];
    m_colWidths.erase(m_colWidths.begin() + from);
    m_colWidths.insert(m_colWidths.begin() + to, width);
    // The texts go into a new map, because renaming keys in place could overwrite a neighbour that
    // has not been moved yet.
    std::map<std::pair<int, int>, CDuiString> texts;
    for (auto& [cell, text] : m_texts) {
        texts[{cell.first, MovedIndex(cell.second, from, to)}] = std::move(text);
    }
    m_texts.swap(texts);
    if (m_nSortColumn >= 0) {
        m_nSortColumn = MovedIndex(m_nSortColumn, from, to);
    }
    if (m_focusCell.IsValid()) {
        m_focusCell.col = MovedIndex(m_focusCell.col, from, to);
    }
    m_colLeftsStale = true;
    CalcVisibleRange();
    Invalidate();
    // Carries the old index in wParam and the new one in lParam, so that an owner who supplies
    // cells by column can follow the new order.
    m_pManager->SendNotify(this, DUI_MSGTYPE_GRIDHEADERSORT, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
}

void DGridCtrl::MoveFocusRow(int delta) {
    const int first = m_nFixedRows;
    const int last = LastScrollRow();
    if (last < first) {
        return;
    }
    const int current = m_bListMode ? m_nFocusRow : m_focusCell.row;
    // Without a focused data row, either arrow key starts at the first data row. At the ends the
    // focus stays where it is and does not wrap round.
    const int row = IsDataRow(current) ? current + delta : first;
    if (row < first || row > last || row == current) {
        return;
    }
    m_nFocusRow = row;
    m_focusCell = GridCellID{row, m_focusCell.col >= 0 ? m_focusCell.col : 0};
    EnsureRowVisible(row);
    Invalidate();
    // Key events bring no mouse flags, so those of the last mouse event are cleared before the
    // notification reports them.
    m_keyState = 0;
    SendMessageToParent(row, m_focusCell.col, GRID_CODE_KEY_FOCUS, 0);
}

// Records where the button went down and moves the focus; click notifications wait for the
// release, since a press on a header may still become a drag.
bool DGridCtrl::OnLButtonDown(UINT nFlags, POINT pt) {
    m_keyState = nFlags;
    const RECT special = GetSpecialButtonRect();
    if (PtInRect(&special, pt)) {
        m_specialPressed = true;
        Invalidate();
        return true;
    }
    const GridCellID cell = GetCellFromPt(pt);
    m_pressed = cell;
    m_pressedHit = HitTest(cell, pt);
    m_ptPress = pt;
    m_dragging = false;
    m_nDropColumn = -1;
    if (IsDataRow(cell.row)) {
        m_focusCell = cell;
        if (m_bListMode) {
            m_nFocusRow = cell.row;
        }
    }
    Invalidate();
    return true;
}

bool DGridCtrl::OnLButtonUp(UINT nFlags, POINT pt) {
    m_keyState = nFlags;
    if (m_specialPressed) {
        m_specialPressed = false;
        Invalidate();
        const RECT special = GetSpecialButtonRect();
        // The button counts as clicked if the release is over it as well, so moving off it cancels
        // the click.
        if (PtInRect(&special, pt)) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_GRIDSPECIALCLICK, GRID_SPECIAL_BUTTON_ID, 0);
        }
        return true;
    }
    // Copied before ClearPress wipes them. Clearing first also means that notification handlers
    // find no press pending.
    const GridCellID pressed = m_pressed;
    const Hit hit = m_pressedHit;
    const bool dragging = m_dragging;
    const int drop = m_nDropColumn;
    ClearPress();
    if (!pressed.IsValid()) {
        return true;
    }
    // A finished drag ends here and is not reported as a click, even when the column goes back to
    // its own place.
    if (dragging) {
        if (drop >= 0 && drop != pressed.col) {
            MoveColumn(pressed.col, drop);
        }
        return true;
    }
    if (GetCellFromPt(pt) != pressed) {
        return true;
    }
    // The sort callback runs before the click notification, so the receiver of a header click
    // already sees the new order.
    if (pressed.row < m_nFixedRows && hit != Hit::Icon) {
        ClickHeader(pressed.col);
    }
    const int code = hit == Hit::Icon ? GRID_CODE_ICON : hit == Hit::HoverText ? GRID_CODE_HOVERTEXT : GRID_CODE_CLICK;
    SendMessageToParent(pressed.row, pressed.col, code, 0);
    return true;
}

bool DGridCtrl::OnLButtonDblClk(UINT nFlags, POINT pt) {
    const GridCellID cell = GetCellFromPt(pt);
    // On a header the second press of a double click counts as an ordinary press, so fast clicking
    // turns the sort direction round every time.
    if (!IsDataRow(cell.row)) {
        return OnLButtonDown(nFlags, pt);
    }
    m_keyState = nFlags;
    // With no press recorded, the release after a double click sends no further click.
    ClearPress();
    m_focusCell = cell;
    if (m_bListMode) {
        m_nFocusRow = cell.row;
    }
    SendMessageToParent(cell.row, cell.col, GRID_CODE_DBLCLICK, 0);
    return true;
}

bool DGridCtrl::OnRButtonDown(UINT nFlags, POINT pt) {
    m_keyState = nFlags;
    const GridCellID cell = GetCellFromPt(pt);
    if (!cell.IsValid()) {
        return true;
    }
    // The focus moves to the cell before the notification, so a menu opened by the receiver refers
    // to the row under the mouse. Headers are reported without moving the focus.
    if (IsDataRow(cell.row)) {
        m_focusCell = cell;
        if (m_bListMode) {
            m_nFocusRow = cell.row;
        }
        Invalidate();
    }
    SendMessageToParent(cell.row, cell.col, GRID_CODE_RCLICK, 0);
    return true;
}

bool DGridCtrl::OnMouseMove(UINT nFlags, POINT pt) {
    m_keyState = nFlags;
    const bool movable = m_pressed.IsValid() && m_pressed.row < m_nFixedRows && m_bSwapColumnByUser &&
                         m_pressedHit != Hit::Icon && m_pressed.col >= std::max(m_nColumnCantMoveCount, m_nFixedCols);
    if (movable) {
        // The mouse has to move more than 4 scaled pixels sideways before a press becomes a drag,
        // so a slightly unsteady click still sorts. Once begun, the drag goes on even if the mouse
        // returns.
        if (!m_dragging && std::abs(pt.x - m_ptPress.x) > m_pManager->ScaleValue(kDragThreshold)) {
            m_dragging = true;
        }
        if (m_dragging) {
            const int drop = DropColumn(pt);
            if (drop != m_nDropColumn) {
                m_nDropColumn = drop;
                Invalidate();
            }
            // Hover is left alone during a drag, so no cells light up along the way.
            return true;
        }
    }
    UpdateHover(pt);
    return true;
}

bool DGridCtrl::OnMouseLeave() {
    SetHover(-1, GridCellID{}, GridCellID{}, false);
    return true;
}

bool DGridCtrl::OnSetCursor(POINT pt) {
    const RECT special = GetSpecialButtonRect();
    const GridCellID cell = GetCellFromPt(pt);
    // The special button is treated like an icon here, which gives it the hand cursor. Without a
    // match the answer is false, and the base class handles the cursor.
    const Hit hit = PtInRect(&special, pt) ? Hit::Icon : HitTest(cell, pt);
    if ((hit == Hit::Icon || hit == Hit::HoverText) && !m_dragging) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return true;
    }
    return false;
}

bool DGridCtrl::OnKeyDown(UINT nChar) {
    if (nChar == VK_UP || nChar == VK_DOWN) {
        MoveFocusRow(nChar == VK_UP ? -1 : 1);
        return true;
    }
    return false;
}

void DGridCtrl::DoEvent(TEventUI& event) {
    // Without a manager, or with the mouse disabled, the base class gets the event untouched. The
    // handlers below can therefore use m_pManager without a check.
    const bool mouse = event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND;
    if (m_pManager == nullptr || (mouse && !IsMouseEnabled())) {
        CContainerUI::DoEvent(event);
        return;
    }
    bool handled = false;
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
        handled = OnLButtonDown(event.wKeyState, event.ptMouse);
        break;
    case UIEVENT_BUTTONUP:
        handled = OnLButtonUp(event.wKeyState, event.ptMouse);
        break;
    case UIEVENT_DBLCLICK:
        handled = OnLButtonDblClk(event.wKeyState, event.ptMouse);
        break;
    case UIEVENT_RBUTTONDOWN:
        handled = OnRButtonDown(event.wKeyState, event.ptMouse);
        break;
    case UIEVENT_MOUSEMOVE:
        handled = OnMouseMove(event.wKeyState, event.ptMouse);
        break;
    case UIEVENT_MOUSELEAVE:
        // The result is dropped on purpose of the flow below: handled stays false, so the base
        // class sees the leave event too.
        OnMouseLeave();
        break;
    case UIEVENT_SETCURSOR:
        handled = OnSetCursor(event.ptMouse);
        break;
    case UIEVENT_KEYDOWN:
        handled = OnKeyDown(event.chKey);
        break;
    default:
        break;
    }
    if (!handled) {
        CContainerUI::DoEvent(event);
    }
}
