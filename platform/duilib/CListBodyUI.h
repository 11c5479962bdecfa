#pragma once

#include "CVerticalLayoutUI.h"

class CListUI;

// The scrolling part of a list under its header: its rows are at least as wide as the header's
// columns, and scrolling sideways moves the header along.
class CListBodyUI : public CVerticalLayoutUI {
public:
    explicit CListBodyUI(CListUI* pOwner) : m_pOwner(pOwner) {}

    LPCTSTR GetClass() const override;
    void SetScrollPos(SIZE szPos) override;

protected:
    int GetMinChildBreadth() const override;

private:
    CListUI* m_pOwner;
};
