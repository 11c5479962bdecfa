#include "DListEx.h"

#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"

#include <algorithm>

void DListEx::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    if (pManager != nullptr && m_pVerticalScrollBar == nullptr) {
        // Made once the window is known, so that the bar takes the window's scroll bar look before the skin's own
        // style for the list, and is there for the subclass's DoInit.
        m_pManager = pManager;
        EnableScrollBar(true, false);
    }
    CContainerUI::SetManager(pManager, pParent, bInit);
}

LPCTSTR DListEx::GetClass() const {
    return L"ListExUI";
}

LPVOID DListEx::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"ListEx") == 0) {
        return this;
    }
    return CContainerUI::GetInterface(pstrName);
}

void DListEx::AfterCreateItem(CControlUI*) {}

void DListEx::OnItemClick(int nIndex) {
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMCLICK, static_cast<WPARAM>(nIndex));
    }
}

void DListEx::OnItemDoubleClick(int) {}

void DListEx::OnItemRightClick(int) {}

void DListEx::DoInit() {
    InvalidateList();
}

void DListEx::InvalidateList() {
    m_refillAll = true;
    if (m_pManager == nullptr || IsRectEmpty(&m_rcItem)) {
        NeedUpdate();
        return;
    }
    SetPos(m_rcItem, false);
    Invalidate();
}

int DListEx::GetIndexOfItem(CControlUI* pControl) const {
    while (pControl != nullptr && pControl->GetParent() != this) {
        pControl = pControl->GetParent();
    }
    const auto row = std::find(m_items.begin(), m_items.end(), pControl);
    return row == m_items.end() ? -1 : m_shown[static_cast<size_t>(row - m_items.begin())];
}

void DListEx::AddRow() {
    CControlUI* row = CreateItem();
    if (row == nullptr) {
        return;
    }
    if (CContainerUI::GetItemIndex(row) < 0) {
        CContainerUI::Add(row);
    }
    m_shown.resize(m_items.size(), -1);
    if (m_rowHeight == 0) {
        m_rowHeight = std::max(1, row->GetFixedHeight());
    }
    AfterCreateItem(row);
}

int DListEx::ScrollTop() const {
    return m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible() ? m_pVerticalScrollBar->GetScrollPos()
                                                                                : 0;
}

void DListEx::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    const int count = std::max(0, GetItemCount());
    const RECT area = GetChildArea();
    const int viewHeight = area.bottom - area.top;
    if (count > 0 && viewHeight > 0 && m_items.empty()) {
        AddRow();
    }
    if (m_rowHeight > 0) {
        // As many as the view shows with a row cut at the top and one at the bottom.
        const size_t wanted = static_cast<size_t>(std::min(count, (viewHeight + m_rowHeight - 1) / m_rowHeight + 1));
        while (m_items.size() < wanted) {
            const size_t before = m_items.size();
            AddRow();
            if (m_items.size() == before) {
                break;
            }
        }
    }
    // Showing or hiding the scroll bar lays the list out once more, inside this call.
    ProcessScrollBar(area, 0, count * m_rowHeight);
    PlaceRows();
}

void DListEx::PlaceRows() {
    const int count = std::max(0, GetItemCount());
    const RECT area = GetChildArea();
    const int top = ScrollTop();
    const size_t rows = m_items.size();
    const int first = m_rowHeight > 0 ? top / m_rowHeight : 0;
    const int offset = m_rowHeight > 0 ? top % m_rowHeight : 0;
    std::vector<bool> used(rows, false);
    for (int index = first; rows > 0 && index < count; ++index) {
        const int y = area.top + (index - first) * m_rowHeight - offset;
        if (y >= area.bottom) {
            break;
        }
        // Each control keeps its indexes apart by the number of controls, so scrolling by a row refills one.
        const size_t slot = static_cast<size_t>(index) % rows;
        CControlUI* row = m_items[slot];
        used[slot] = true;
        row->SetVisible(true);
        const int width = std::max<int>(area.right - area.left, row->GetFixedWidth());
        row->SetPos(RECT{area.left, y, area.left + width, y + m_rowHeight}, false);
        if (m_refillAll || m_shown[slot] != index) {
            m_shown[slot] = index;
            UpdateItem(row, index);
        }
    }
    for (size_t slot = 0; slot < rows; ++slot) {
        if (!used[slot]) {
            m_shown[slot] = -1;
            m_items[slot]->SetVisible(false);
        }
    }
    m_refillAll = false;
}

void DListEx::SetScrollPos(SIZE szPos) {
    if (m_pVerticalScrollBar == nullptr || !m_pVerticalScrollBar->IsVisible()) {
        return;
    }
    const int last = m_pVerticalScrollBar->GetScrollPos();
    m_pVerticalScrollBar->SetScrollPos(szPos.cy);
    if (m_pVerticalScrollBar->GetScrollPos() == last) {
        return;
    }
    PlaceRows();
    Invalidate();
}

void DListEx::LineUp() {
    SetScrollPos(SIZE{0, ScrollTop() - std::max(1, m_rowHeight)});
}

void DListEx::LineDown() {
    SetScrollPos(SIZE{0, ScrollTop() + std::max(1, m_rowHeight)});
}

void DListEx::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_DBLCLICK || event.Type == UIEVENT_RBUTTONDOWN) {
        const int index = GetIndexOfItem(event.pSender);
        if (index >= 0) {
            if (event.Type == UIEVENT_BUTTONDOWN) {
                OnItemClick(index);
            } else if (event.Type == UIEVENT_DBLCLICK) {
                OnItemDoubleClick(index);
            } else {
                OnItemRightClick(index);
            }
            return;
        }
    }
    CContainerUI::DoEvent(event);
}
