#pragma once

#include <cstddef>
#include <vector>

// One column of the positions list as the terminal's column settings hand it out.
struct TRADE_POSTION_LIST_COL_ITEM {
    int nId = 0;
    wchar_t szCaption[24] = {};
    int nWidth = 0; // at 100 %
    int nReserved = 0;
    int nCompareMode = 0; // 0 text, 1 number, 2 the terminal's display value
};

static_assert(sizeof(TRADE_POSTION_LIST_COL_ITEM) == 64);

// The terminal's column settings of the positions lists: which columns show, in which order. The order the user
// gives by dragging is kept for the run. UI thread only.
class CPositionListSetData {
public:
    static CPositionListSetData* GetInstance();

    // The columns of a list type (0 the positions list) in display order; answers their count.
    static int GetPositionList(int listType, std::vector<TRADE_POSTION_LIST_COL_ITEM>& out);
    // Swaps two columns (by id) of a list type; false when either is not shown.
    static bool SwapPositionListCol(const TRADE_POSTION_LIST_COL_ITEM& first, const TRADE_POSTION_LIST_COL_ITEM& second,
                                    int listType);
    // Replaces the columns of a list type (the settings dialog; tests).
    void SetColumns(int listType, std::vector<TRADE_POSTION_LIST_COL_ITEM> columns);
    // The terminal's default columns of the positions list.
    static std::vector<TRADE_POSTION_LIST_COL_ITEM> DefaultColumns();

private:
    CPositionListSetData();

    std::vector<TRADE_POSTION_LIST_COL_ITEM> m_columns;
};
