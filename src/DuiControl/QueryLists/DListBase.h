#pragma once

#include "CStringT.h"
#include "CellSortKeys.h"
#include "Reorder.h"
#include "CVerticalLayoutUI.h"
#include "IMessageFilterUI.h"
#include "tagGridCell.h"

#include <cstdint>
#include <vector>

class CTradeCoperation;
class DGridCtrl;

// The base of the query container's grid lists (positions, working orders, today's orders and trades): a vertical
// layout that owns one virtual-mode grid, gives it the terminal's colours, fonts and scroll bars, hands the grid's
// cell and sort requests to the subclass, and follows the terminal's skin changes. The subclass adds the grid to
// itself in its DoInit, sets the columns and rows, and answers GetCellData for every cell the grid paints.
class DListBase : public CVerticalLayoutUI, public IMessageFilterUI {
public:
    DListBase();
    ~DListBase() override;

    // Creates and sets up the grid, then runs DoInit.
    void Init() override;
    // The skin change (WM_SKIN_CHANGED) re-applies the skin; every message goes on to the other filters.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // Fills text, colours, format, margin and font of one cell; true when the cell was filled.
    virtual bool GetCellData(tagGridCell* cell) = 0;
    // Fonts, grid colours and scroll bars from the terminal; subclasses extend it and call the base first.
    virtual void ApplySkin();
    // A slot kept for the positions list, which overrides it; nothing calls it.
    virtual int ReservedHook(int, int, int, int);
    // Sorts the rows by a column; the base has no rows of its own and answers true.
    virtual bool Sort(int column, bool ascending);

    // Whether first sorts before second: mode 0 as text, case-insensitively; mode 1 as numbers with thousands
    // separators; mode 2 as the terminal's display values (units, percentages). Other modes: false.
    static bool CompareCellText(CString first, CString second, int mode);
    // The order of the records by the text of one of their cells, as their indices: each text is made once, and
    // equal texts keep their order, so a sort twice over shows the same rows.
    template <class Record, class TextOf>
    static std::vector<size_t> OrderByCellText(const std::vector<Record>& records, TextOf textOf, int mode,
                                               bool ascending);
    // Reorders the records as OrderByCellText orders them.
    template <class Record, class TextOf>
    static void SortByCellText(std::vector<Record>& records, TextOf textOf, int mode, bool ascending);
    // The cell's text colour by the sign of value: rise above 0.00001, fall below -0.00001, neutral between; a
    // selected cell takes the pressed shades.
    static void SignColor(tagGridCell* cell, double value);
    static COLORREF SignColor(double value, bool selected);

    // The grid's callbacks, with the list as context.
    static bool OnGridCellData(tagGridCell* cell, void* list);
    static bool OnGridSort(void* list);

    DGridCtrl* GetGrid() const { return m_pGrid; }
    float GetColumnWidthFactor() const { return m_fColumnWidthFactor; }

protected:
    // ApplyGridColors first, then the fonts of the palette.
    void ApplyFonts();
    void ApplyGridColors();
    void ApplyScrollBars();

    CTradeCoperation* m_pTradeCoperation;
    // Set by the positions list's constructor: its grid is the position grid.
    bool m_bPositionGrid = false;
    DGridCtrl* m_pGrid = nullptr;
    // Today's lists multiply their scaled column widths by it.
    float m_fColumnWidthFactor = 0.85f;
    // At 100 %; the subclasses scale it for every row.
    int m_nRowHeight = 23;
    int m_nSortColumn = 0;
    bool m_bSortAscending = false;
    HFONT m_hHeaderFont = nullptr;
    HFONT m_hTextFont = nullptr;
    HFONT m_hNumberFont = nullptr;

private:
    DGridCtrl* CreateGrid() const;
};

template <class Record, class TextOf>
std::vector<size_t> DListBase::OrderByCellText(const std::vector<Record>& records, TextOf textOf, int mode,
                                               bool ascending) {
    CellSortKeys keys;
    keys.Reset(mode, records.size());
    for (const Record& record : records) {
        keys.Add(textOf(record));
    }
    const std::vector<std::uint32_t> sorted = keys.Sorted(ascending);
    return {sorted.begin(), sorted.end()};
}

template <class Record, class TextOf>
void DListBase::SortByCellText(std::vector<Record>& records, TextOf textOf, int mode, bool ascending) {
    Reorder(records, OrderByCellText(records, textOf, mode, ascending));
}
