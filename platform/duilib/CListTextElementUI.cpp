/*
 * Keeps a row's texts by column index and draws each one in its own cell. The owner's
 * GetColumnRect gives a cell its left and right edges, the row gives top and bottom. When there
 * are no columns, a single text fills the whole row.
 */
#include "CListTextElementUI.h"

LPCTSTR CListTextElementUI::GetClass() const {
    return L"ListTextElementUI";
}

LPVOID CListTextElementUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"ListTextElement") == 0) {
        return this;
    }
    return CListLabelElementUI::GetInterface(pstrName);
}

LPCTSTR CListTextElementUI::GetText(int iIndex) const {
    // A row may hold fewer texts than the list has columns; the empty string makes DrawCell return
    // at once for those cells.
    if (iIndex < 0 || iIndex >= static_cast<int>(m_texts.size())) {
        return L"";
    }
    return m_texts[static_cast<size_t>(iIndex)];
}

void CListTextElementUI::SetText(int iIndex, LPCTSTR pstrText) {
    // Columns are few; a bound keeps a stray index from growing the row without end.
    if (iIndex < 0 || iIndex >= 64) {
        return;
    }
    if (static_cast<int>(m_texts.size()) <= iIndex) {
        m_texts.resize(static_cast<size_t>(iIndex) + 1);
    }
    m_texts[static_cast<size_t>(iIndex)] = pstrText;
    Invalidate();
}

void CListTextElementUI::DrawItemText(HDC hDC, const RECT& rcItem) {
    const int columns = m_pOwner != nullptr ? m_pOwner->GetColumnCount() : 0;
    if (columns == 0) {
        DrawCell(hDC, rcItem, m_texts.empty() ? m_sText.GetData() : m_texts.front().GetData());
        return;
    }
    for (int i = 0; i < columns; ++i) {
        RECT column{};
        if (!m_pOwner->GetColumnRect(i, column)) {
            continue;
        }
        const RECT cell{column.left, rcItem.top, column.right, rcItem.bottom};
        // IntersectClipRect can only shrink the clip region, so without the restore the next
        // column would be clipped to this one as well.
        const int saved = SaveDC(hDC);
        IntersectClipRect(hDC, cell.left, cell.top, cell.right, cell.bottom);
        DrawCell(hDC, cell, GetText(i));
        RestoreDC(hDC, saved);
    }
}
