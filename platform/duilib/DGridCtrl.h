#pragma once

#include "CContainerUI.h"
#include "tagGridCell.h"
#include "tagGridEvent.h"

#include <map>
#include <utility>
#include <vector>

// A cell by row and column; -1 for none.
struct GridCellID {
    int row = -1;
    int col = -1;
    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const GridCellID&) const = default;
};

// The cells from (minRow, minCol) to (maxRow, maxCol), both included; empty when a maximum is below its minimum.
struct GridCellRange {
    int minRow = 0;
    int minCol = 0;
    int maxRow = -1;
    int maxCol = -1;
    bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
    bool Contains(int row, int col) const { return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol; }
};

// Fills one cell for the grid; false leaves the cell empty (its background only).
using GridCellCallback = bool (*)(tagGridCell* cell, void* context);
// The user clicked a header: sort the rows by the grid's sort column and direction. The grid repaints afterwards.
using GridSortCallback = bool (*)(void* context);

// Which lines SetGridLines draws between the cells.
constexpr int GRID_LINES_NONE = 0;
constexpr int GRID_LINES_HORZ = 1;
constexpr int GRID_LINES_VERT = 2;
constexpr int GRID_LINES_BOTH = 3;

// Where SetSpecialButtonModel puts the grid's one link button ("gridspecialclick").
constexpr int GRID_SPECIAL_NONE = -1;
constexpr int GRID_SPECIAL_AFTER_LAST_ROW = 0;

// The terminal's grid as a DuiLib control, drawn with GDI into its window: header rows at the top, rows that
// scroll under them, a summary row pinned at the bottom. In virtual mode it keeps no cell data: for every cell it
// paints it asks the cell-data callback, and only the visible cells are ever asked, so a grid of any length costs
// what its height shows. Rows and columns are 0-based; in the lists the header is row 0 and the data rows start at
// 1. Colours are GDI colours. Lengths are device pixels (the callers scale them).
class DGridCtrl : public CContainerUI {
public:
    DGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~DGridCtrl() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    // Places the grid in the paint window (attach it to the window's paint manager first). Style: WS_VISIBLE shows
    // it, WS_TABSTOP lets it take the keyboard focus. A wheel notch scrolls nWheelRows rows; nScrollBars is SB_HORZ,
    // SB_VERT or SB_BOTH. False when hParentWnd is not the paint manager's window.
    BOOL Create(const RECT& rect, HWND hParentWnd, UINT nID, DWORD dwStyle, int nWheelRows, int nScrollBars);

    // Virtual mode: the callback fills every cell (over the text stored for it); off, the grid shows stored texts.
    void SetVirtualMode(BOOL bVirtual);
    BOOL GetVirtualMode() const { return m_bVirtualMode; }
    // List mode: a click selects its whole row (the focus row) and a header click sorts; off, a click only moves the
    // focus cell.
    void SetListMode(BOOL bList);
    BOOL GetListMode() const { return m_bListMode; }
    void SetGridLines(int nLines);
    int GetGridLines() const { return m_nGridLines; }
    // The row under the mouse takes the hover background.
    void SetHoverRowHighlight(BOOL bHighlight);
    // The focus row is framed in the selected-row frame colour.
    void SetFrameFocusRow(BOOL bFrame);
    // Header cells may be dragged to another column; a drop sends "gridheaderSort".
    void SetSwapColumnByUser(BOOL bSwap);
    BOOL GetSwapColumnByUser() const { return m_bSwapColumnByUser; }
    // The first n columns neither move nor take a dragged column before them.
    void SetColumnCantMoveCount(int nCount);
    int GetColumnCantMoveCount() const { return m_nColumnCantMoveCount; }

    // Rows and columns. New rows take the height of the last row (23 scaled for the first); new columns 80 scaled.
    BOOL SetRowCount(int nRows);
    int GetRowCount() const { return static_cast<int>(m_rowHeights.size()); }
    BOOL SetColumnCount(int nCols);
    int GetColumnCount() const { return static_cast<int>(m_colWidths.size()); }
    BOOL SetFixedRowCount(int nFixedRows);
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowHeight(int nRow, int height);
    int GetRowHeight(int nRow) const;
    BOOL SetColumnWidth(int nCol, int width);
    int GetColumnWidth(int nCol) const;
    // Leaves the fixed rows only, with their texts; the focus goes.
    void DeleteNonFixedRows();
    // The last row is a summary row: it stays at the bottom of the grid while the rows above it scroll.
    void SetSummaryRow(BOOL bSummary);
    BOOL GetSummaryRow() const { return m_bSummaryRow; }
    BOOL SetItemText(int nRow, int nCol, LPCTSTR pstrText);
    // The cell as the grid paints it now: the stored text, then in virtual mode the callback. False when the cell
    // does not exist or the callback left it empty.
    bool GetCell(int nRow, int nCol, tagGridCell& cell);

    // Sorting. The sort column shows an arrow in its header; -1 shows none.
    void SetSortColumn(int nCol);
    int GetSortColumn() const { return m_nSortColumn; }
    // The sort column counted from the first non-fixed column.
    int GetRelativeSortColumn() const;
    void SetSortAscending(BOOL bAscending);
    BOOL GetSortAscending() const { return m_bSortAscending; }
    void SetCellDataCallback(GridCellCallback callback, void* context);
    void SetSortCallback(GridSortCallback callback, void* context);

    // The focus row: the selected row, a non-fixed row, or -1 for none (0 and other rows that are no data row
    // also mean none).
    int GetFocusRow() const { return m_nFocusRow; }
    void SetFocusRow(int nRow);
    // The cell last clicked or reached with the keys.
    GridCellID GetFocusCell() const { return m_focusCell; }
    void ClearFocusCell();

    // After the rows or columns changed: the scroll ranges follow the sizes; bScrollToTop starts at the first row.
    void ResetScrollBars(BOOL bScrollToTop = FALSE, BOOL bInvalidate = TRUE);
    // Works out again which rows and columns the grid shows (it does so itself on every layout and scroll).
    void CalcVisibleRange();
    GridCellRange GetVisibleRange() const { return m_visible; }
    // A cell's rectangle in the window, whether scrolled into view or not. False when there is no such cell.
    bool GetCellRect(int nRow, int nCol, RECT& rect);

    // Colours, each a GDI colour.
    void SetTextBkColor(COLORREF colour);        // the grid behind and beside the cells
    void SetFixedBkColor(COLORREF colour);       // the header band
    void SetFixedBkPressColor(COLORREF colour);  // a pressed header cell
    void SetCellBkColor(COLORREF colour);        // data cells that bring no background
    void SetTitleBkColor(COLORREF colour);       // header cells that bring no background
    void SetGridLineColor(COLORREF colour);      // lines between cells
    void SetHeaderBorderColor(COLORREF colour);  // the line under the header
    void SetSelectedRowBkColor(COLORREF colour); // the focus row
    void SetSelectedRowFrameColor(COLORREF colour);
    void SetSortArrowColor(COLORREF colour);
    void SetHoverRowBkColor(COLORREF colour);
    void SetInsertLineColor(COLORREF colour); // where a dragged column would land
    COLORREF GetTextBkColor() const { return m_clrTextBk; }
    COLORREF GetCellBkColor() const { return m_clrCellBk; }
    COLORREF GetTitleBkColor() const { return m_clrTitleBk; }
    COLORREF GetGridLineColor() const { return m_clrGridLine; }
    COLORREF GetSelectedRowBkColor() const { return m_clrSelectedRowBk; }
    // After a skin or font change: the grid measures its sort arrows again for the current arrow font and repaints.
    void SetBmpArray();

    // Fonts: the header rows' font when a header cell brings none, and the sort arrows' font.
    void SetHeaderFont(HFONT font);
    void SetArrowFont(HFONT font);

    // The link button of the grid: text, font, and its normal, hot and pressed text colours. A click sends
    // "gridspecialclick" with wParam GRID_SPECIAL_BUTTON_ID.
    void SetSpecialButtonModel(int nModel);
    int GetSpecialButtonModel() const { return m_nSpecialModel; }
    void SetSpecialButtonText(LPCTSTR pstrText);
    void SetSpecialButtonFont(HFONT font);
    void SetSpecialButtonTextColors(COLORREF normal, COLORREF hot, COLORREF pressed);
    RECT GetSpecialButtonRect();

    // Sends the grid notification of the code (tagGridEvent.h) to the paint manager's notifiers with an event
    // record of the row, column, code and param; the notification's wParam is the row. False for a code the grid
    // does not know.
    bool SendMessageToParent(int nRow, int nCol, int nCode, int nParam);

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void DoEvent(TEventUI& event) override;
    void SetScrollPos(SIZE szPos) override;
    void LineUp() override;
    void LineDown() override;
    void PageUp() override;
    void PageDown() override;

    // Hooks for grids of their own. Points are in the window's client space.
    // The cell under the point: a header or visible data cell, or an invalid id.
    virtual GridCellID GetCellFromPt(POINT pt);
    // The line at a column's right edge, from top to bottom.
    virtual void DrawVerticalLine(HDC hDC, int nCol, int x, int top, int bottom);
    // The non-fixed rows and columns in view, the cut ones at the edges included; rect (when given) receives
    // (0, 0, their summed width, their summed height).
    virtual GridCellRange GetVisibleNonFixedCellRange(RECT* rect = nullptr);
    // The header cells onto which a dragged column may be dropped: the visible columns after the unmovable ones.
    virtual GridCellRange GetTitleDragFixedCellRange(RECT* rect = nullptr);
    // Runs after the grid has painted itself, scroll bars included.
    virtual void OnDrawExtern(HDC hDC);
    // Mouse and keyboard; each answers whether it handled the event.
    virtual bool OnLButtonUp(UINT nFlags, POINT pt);
    virtual bool OnLButtonDown(UINT nFlags, POINT pt);
    virtual bool OnMouseMove(UINT nFlags, POINT pt);
    virtual bool OnMouseLeave();
    virtual bool OnSetCursor(POINT pt);
    virtual bool OnLButtonDblClk(UINT nFlags, POINT pt);
    virtual bool OnRButtonDown(UINT nFlags, POINT pt);
    virtual bool OnKeyDown(UINT nChar);

protected:
    // The paint manager's tooltip with the text at the point, for hooks that show their own tips.
    void ShowTip(LPCTSTR pstrText, POINT pt);
    void HideTip();

private:
    enum class Hit { None, Cell, Icon, HoverText };

    void MeasureArrow();
    void UpdateRowTops();
    void UpdateColLefts();
    int DefaultRowHeight() const;
    int FixedRowsHeight();
    int SummaryRow() const;
    int LastScrollRow() const;
    int SummaryHeight();
    int SpecialButtonHeight() const;
    // Height of the rows between the header and the summary row, with the link button.
    int ScrollContentHeight();
    // Height left for those rows in the client area.
    int ScrollViewHeight();
    int RowTop(int nRow);
    int ColLeft(int nCol);
    int ScrollRowAt(int y);
    void FillCell(tagGridCell& cell);
    UINT CellState(int nRow, int nCol) const;
    bool IsDataRow(int nRow) const { return nRow >= m_nFixedRows && nRow < GetRowCount(); }
    void PaintRows(HDC hDC, const RECT& client);
    void PaintRow(HDC hDC, int nRow, int top, const RECT& client);
    void PaintCell(HDC hDC, tagGridCell& cell, const RECT& rc);
    void PaintCellText(HDC hDC, const tagGridCell& cell, const RECT& rc);
    void PaintVerticalLines(HDC hDC, const RECT& client);
    void PaintDecorations(HDC hDC, const RECT& client);
    void PaintSpecialButton(HDC hDC);
    RECT TextRect(const tagGridCell& cell, const RECT& rc) const;
    RECT ImageRect(HDC hDC, const tagGridCell& cell, const RECT& rc);
    Hit HitTest(GridCellID cell, POINT pt);
    HFONT CellFont(const tagGridCell& cell) const;
    void EnsureRowVisible(int nRow);
    void ScrollBy(int dy);
    void MoveFocusRow(int delta);
    int DropColumn(POINT pt);
    void MoveColumn(int from, int to);
    void ClickHeader(int nCol);
    void UpdateHover(POINT pt);
    void SetHover(int nRow, GridCellID header, GridCellID link, bool special);
    void ClearPress();

    UINT m_nID = 0;
    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    // Tops and lefts of rows and columns from the first one, one entry more than there are; rebuilt when stale.
    std::vector<int> m_rowTops;
    std::vector<int> m_colLefts;
    bool m_rowTopsStale = true;
    bool m_colLeftsStale = true;
    std::map<std::pair<int, int>, CDuiString> m_texts;

    BOOL m_bVirtualMode = FALSE;
    BOOL m_bListMode = FALSE;
    BOOL m_bHoverRowHighlight = FALSE;
    BOOL m_bFrameFocusRow = FALSE;
    BOOL m_bSwapColumnByUser = FALSE;
    BOOL m_bSummaryRow = FALSE;
    int m_nGridLines = GRID_LINES_NONE;
    int m_nColumnCantMoveCount = 0;
    int m_nWheelRows = 1;

    GridCellCallback m_cellCallback = nullptr;
    void* m_cellContext = nullptr;
    GridSortCallback m_sortCallback = nullptr;
    void* m_sortContext = nullptr;
    int m_nSortColumn = -1;
    BOOL m_bSortAscending = TRUE;

    int m_nFocusRow = -1;
    GridCellID m_focusCell;
    GridCellRange m_visible;

    // Mouse state.
    int m_nHoverRow = -1;
    GridCellID m_hotHeader;
    GridCellID m_hotLink;
    bool m_specialHot = false;
    GridCellID m_pressed;
    Hit m_pressedHit = Hit::None;
    bool m_specialPressed = false;
    POINT m_ptPress{};
    bool m_dragging = false;
    int m_nDropColumn = -1;
    UINT m_keyState = 0;

    COLORREF m_clrTextBk = RGB(255, 255, 255);
    COLORREF m_clrFixedBk = RGB(240, 240, 240);
    COLORREF m_clrFixedBkPress = RGB(220, 220, 220);
    COLORREF m_clrCellBk = RGB(255, 255, 255);
    COLORREF m_clrTitleBk = RGB(240, 240, 240);
    COLORREF m_clrGridLine = RGB(224, 224, 224);
    COLORREF m_clrHeaderBorder = RGB(200, 200, 200);
    COLORREF m_clrSelectedRowBk = RGB(204, 228, 247);
    COLORREF m_clrSelectedRowFrame = RGB(153, 201, 239);
    COLORREF m_clrSortArrow = RGB(96, 96, 96);
    COLORREF m_clrHoverRowBk = RGB(229, 243, 255);
    COLORREF m_clrInsertLine = RGB(253, 107, 58);
    HFONT m_hHeaderFont = nullptr;
    HFONT m_hArrowFont = nullptr;
    SIZE m_arrowSize{};

    int m_nSpecialModel = GRID_SPECIAL_NONE;
    CDuiString m_sSpecialText;
    HFONT m_hSpecialFont = nullptr;
    COLORREF m_clrSpecialText[3] = {RGB(58, 165, 253), RGB(107, 188, 255), RGB(42, 139, 219)};

    // Reused for every cell painted, so that painting allocates nothing once its text buffer has grown.
    tagGridCell m_cell;
    tagGridEvent m_event;
};
