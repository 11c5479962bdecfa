/*
 * Keeps a vertical list of equally high rows that scrolls by whole rows, and finds the selected
 * one. Add derives the scroll range from the number of children, SetScrollPos turns a pixel
 * position into a first row, and LayRowsFrom moves the rows to match. Up and down keys join that
 * path through DoEvent and ScrollByLines. The selection is held by the rows themselves, so lookups
 * and spinner commands walk the children and ask them. DoInit sets the scaled row height on which
 * both the range and the row positions depend.
 */
#include "DTradeSetLayout.h"

#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"
#include "DTradeLayout.h"

#include <algorithm>

LPCTSTR DTradeSetLayout::GetClass() const {
    return L"tradeSetLayout";
}

LPVOID DTradeSetLayout::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"tradeSetLayout") == 0) {
        return this;
    }
    return CVerticalLayoutUI::GetInterface(pstrName);
}

DTradeLayout* DTradeSetLayout::GetRowAt(int index) const {
    return dynamic_cast<DTradeLayout*>(GetItemAt(index));
}

const DTradeLayout* DTradeSetLayout::FirstSelectedRow() const {
    for (CControlUI* item : m_items) {
        const auto* row = dynamic_cast<const DTradeLayout*>(item);
        if (row != nullptr && row->IsSelected()) {
            return row;
        }
    }
    return nullptr;
}

CDuiString DTradeSetLayout::GetSelectedText() const {
    const DTradeLayout* row = FirstSelectedRow();
    return row != nullptr ? row->GetItemText(0) : CDuiString();
}

CDuiString DTradeSetLayout::GetSelectedValue() const {
    const DTradeLayout* row = FirstSelectedRow();
    return row != nullptr ? row->GetItemValue(0) : CDuiString();
}

void DTradeSetLayout::SelectIndex(int index) {
    if (DTradeLayout* row = GetRowAt(index)) {
        row->Select(true);
    }
}

void DTradeSetLayout::DispatchSpinnerCommand(LPCTSTR name) {
    // Walks a copy so that the loop stays valid if a row's command changes the list.
    const std::vector<CControlUI*> items = m_items;
    for (CControlUI* item : items) {
        auto* row = dynamic_cast<DTradeLayout*>(item);
        if (row != nullptr && row->IsSelected()) {
            row->OnSpinnerCommand(name);
        }
    }
}

void DTradeSetLayout::ScrollByLines(int key, int lines) {
    const int step = kLineStep * lines;
    if (key == VK_UP) {
        SetScrollPos(SIZE{0, std::max(0, m_nScrollPos - step)});
    } else if (key == VK_DOWN) {
        SetScrollPos(SIZE{0, std::min(m_nScrollRange, m_nScrollPos + step)});
    }
}

void DTradeSetLayout::Reset() {
    m_nScrollPos = 0;
    m_nFirstRow = 0;
    RemoveAll();
}

void DTradeSetLayout::SyncScrollBar() {
    if (m_pVerticalScrollBar == nullptr) {
        return;
    }
    m_pVerticalScrollBar->SetScrollRange(m_nScrollRange);
    m_pVerticalScrollBar->SetScrollPos(m_nScrollPos);
    m_pVerticalScrollBar->SetLineSize(1);
    m_pVerticalScrollBar->SetVisible(true);
}

bool DTradeSetLayout::Add(CControlUI* pControl) {
    if (!CVerticalLayoutUI::Add(pControl)) {
        return false;
    }
    m_nScrollPos = 0;
    m_nFirstRow = 0;
    if (GetCount() <= kVisibleRows) {
        m_nScrollRange = 0;
        if (m_pVerticalScrollBar != nullptr) {
            m_pVerticalScrollBar->SetScrollPos(0);
            m_pVerticalScrollBar->SetVisible(false);
        }
        return true;
    }
    // Only the rows beyond the visible ones count: with rows of 30 pixels and two more than
    // kVisibleRows, the range is 60.
    m_nScrollRange = m_nRowHeight * (GetCount() - kVisibleRows);
    SyncScrollBar();
    return true;
}

void DTradeSetLayout::DoInit() {
    CVerticalLayoutUI::DoInit();
    if (m_pManager != nullptr) {
        m_nRowHeight = m_pManager->ScaleValue(kRowHeight);
    }
    EnableScrollBar(true, false);
}

void DTradeSetLayout::LayRowsFrom(int firstRow) {
    const RECT area = GetChildArea();
    // Starts above the area so that firstRow lands at its top: with rows of 30 pixels and firstRow
    // 2, layout begins 60 pixels higher. Hidden and floating children take up no slot.
    int top = area.top - firstRow * m_nRowHeight;
    for (CControlUI* item : m_items) {
        if (!item->IsVisible() || item->IsFloat()) {
            continue;
        }
        item->SetPos(RECT{area.left, top, area.right, top + m_nRowHeight}, false);
        top += m_nRowHeight;
    }
}

void DTradeSetLayout::SetScrollPos(SIZE szPos) {
    // Add hides the bar while the rows fit, and requests to scroll are then ignored.
    if (m_pVerticalScrollBar == nullptr || !m_pVerticalScrollBar->IsVisible()) {
        return;
    }
    m_nScrollPos = std::clamp(static_cast<int>(szPos.cy), 0, m_nScrollRange);
    m_pVerticalScrollBar->SetScrollPos(m_nScrollPos);
    // Integer division snaps to whole rows: at 30 pixels a row, positions 60 to 89 give row 2, and
    // moving among them updates the bar without a new layout.
    const int firstRow = m_nScrollPos / m_nRowHeight;
    if (firstRow != m_nFirstRow) {
        m_nFirstRow = firstRow;
        LayRowsFrom(firstRow);
        Invalidate();
    }
}

void DTradeSetLayout::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
        } else {
            CVerticalLayoutUI::DoEvent(event);
        }
        return;
    }
    if (event.Type == UIEVENT_KEYDOWN && IsKeyboardEnabled()) {
        // Key presses end here while the keyboard is enabled; ScrollByLines ignores keys other
        // than up and down.
        ScrollByLines(event.chKey, 1);
        return;
    }
    CVerticalLayoutUI::DoEvent(event);
}
