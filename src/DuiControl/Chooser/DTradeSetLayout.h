#pragma once

#include "CVerticalLayoutUI.h"

class DTradeLayout;

// A vertical list of option rows (class "tradeSetLayout") that shows seven rows and scrolls by whole rows once it
// holds more; its skin height is seven rows.
class DTradeSetLayout : public CVerticalLayoutUI {
public:
    static constexpr int kRowHeight = 30;
    static constexpr int kVisibleRows = 7;
    static constexpr int kLineStep = 15;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    // First item text / value of the first selected row; empty when no row is selected.
    CDuiString GetSelectedText() const;
    CDuiString GetSelectedValue() const;
    // Nothing for an index out of range.
    void SelectIndex(int index);
    DTradeLayout* GetRowAt(int index) const;
    // Hands the control name to every selected row.
    void DispatchSpinnerCommand(LPCTSTR name);
    // 15 pixels a line, up for VK_UP and down for VK_DOWN.
    void ScrollByLines(int key, int lines);
    // Back to the top, without rows.
    void Reset();
    // Pushes range, position and a line size of 1 to the vertical scroll bar and shows it.
    void SyncScrollBar();
    int GetRowHeight() const { return m_nRowHeight; }
    int GetFirstVisibleRow() const { return m_nFirstRow; }

    bool Add(CControlUI* pControl) override;
    void DoInit() override;
    void DoEvent(TEventUI& event) override;
    void SetScrollPos(SIZE szPos) override;

private:
    const DTradeLayout* FirstSelectedRow() const;
    void LayRowsFrom(int firstRow);

    int m_nRowHeight = kRowHeight;
    int m_nScrollRange = 0;
    int m_nScrollPos = 0;
    int m_nFirstRow = 0;
};
