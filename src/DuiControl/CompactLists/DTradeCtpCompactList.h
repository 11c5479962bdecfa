#pragma once

#include "CStringT.h"
#include "CtpRecords.h"
#include "DListEx.h"

#include <windows.h>

#include <initializer_list>

class CLabelUI;

// What the compact lists of the trading window share: the owner window they post to, rows of fixed-width labels
// 24 pixels high, and the row colours of the skin. The lists show copies of the session's records handed to their
// SetData, one row a record; the window has operations that hand them over, but nothing in the program calls them,
// so the lists stand by empty. A row control shows whichever record the list gives it, so every label is set on
// each fill.
class DTradeCtpCompactList : public DListEx {
public:
    explicit DTradeCtpCompactList(HWND hOwner) : m_hOwner(hOwner) {}

    struct Column {
        const wchar_t* name;
        int width; // at 100 %
    };
    // Row colours as 0xAARRGGBB: the dark skin's are the lists' own; the white skin has light rows of the same kind.
    struct RowLook {
        DWORD background;
        DWORD selected;
        DWORD hot;
        DWORD border;
        DWORD text;
    };
    static const RowLook& CurrentRowLook();
    // Of an order or a fill: blue for a close (offset '1' to '4'), else the rise colour for a buy, the fall colour
    // for a sell, the neutral colour otherwise.
    static DWORD DirectionColour(char direction, char offsetFlag);
    // The row's instrument name: the simulated-trading record's when it has one, else the CTP instrument's.
    static CString InstrumentNameOf(const CThostFtdcInstrumentField& instrument);

protected:
    // A new row: a horizontal layout of the labels in their order, each of its DPI-scaled width.
    static CControlUI* MakeRow(std::initializer_list<Column> columns);
    CLabelUI* RowLabel(CControlUI* row, const wchar_t* name) const;
    // The scroll-bar look of the trading window's lists on the list's vertical bar.
    void ApplyListScrollBar();
    // Both skip a missing label.
    static void SetLabel(CLabelUI* label, const CString& text);
    static void SetLabel(CLabelUI* label, const CString& text, DWORD colour);
    // The labels of the names empty, in the row's default colour: a row whose record cannot be shown.
    void ClearLabels(CControlUI* row, std::initializer_list<Column> columns) const;

    HWND m_hOwner;
};
