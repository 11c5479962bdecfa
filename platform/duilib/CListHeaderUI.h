#pragma once

#include "CHorizontalLayoutUI.h"

// The row of column titles of a list.
class CListHeaderUI : public CHorizontalLayoutUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    // The sum of the columns' widths.
    int GetColumnsWidth() const;
};
