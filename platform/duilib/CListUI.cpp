/*
 * Joins a header row and a scrolling body into one list control. Item and scroll calls are
 * forwarded to the body, while the selection is kept here in m_iCurSel. Inserting, moving or
 * removing a single item ends in Reindex, which brings the items' stored indices and m_iCurSel
 * back in line with the body. Arrow, Home and End keys pass through FindSelectable to SelectItem,
 * which drops the old selection before it tries the new one. Layout places both parts first and
 * then shifts the header to match the body's horizontal scroll.
 */
#include "CListUI.h"

#include "CListBodyUI.h"
#include "CListElementUI.h"
#include "CListHeaderUI.h"
#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"

#include <algorithm>

CListUI::CListUI() : m_pHeader(new CListHeaderUI), m_pList(new CListBodyUI(this)) {
    // The base class calls are needed because the AddAt of this class sorts controls into header
    // and body: it would take the header for a replacement and try to put the body into itself.
    CVerticalLayoutUI::AddAt(m_pHeader, 0);
    CVerticalLayoutUI::AddAt(m_pList, 1);
}

LPCTSTR CListUI::GetClass() const {
    return L"ListUI";
}

LPVOID CListUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"List") == 0) {
        return this;
    }
    if (pstrName != nullptr && wcscmp(pstrName, L"IListOwner") == 0) {
        // The cast matters because the IListOwnerUI base can lie at another address than `this`,
        // and a void pointer keeps no type by which to correct it later.
        return static_cast<IListOwnerUI*>(this);
    }
    return CVerticalLayoutUI::GetInterface(pstrName);
}

UINT CListUI::GetControlFlags() const {
    return UIFLAG_TABSTOP;
}

CControlUI* CListUI::GetItemAt(int iIndex) const {
    return m_pList->GetItemAt(iIndex);
}

int CListUI::GetItemIndex(CControlUI* pControl) const {
    return m_pList->GetItemIndex(pControl);
}

bool CListUI::SetItemIndex(CControlUI* pControl, int iIndex) {
    const int old = m_pList->GetItemIndex(pControl);
    if (!m_pList->SetItemIndex(pControl, iIndex)) {
        return false;
    }
    // Moving 5 to 2 and moving 2 to 5 both change the indices from 2 on, so renumbering starts at
    // the smaller one. Reindex also picks up the selected item's new position.
    Reindex(std::min(old, iIndex));
    return true;
}

int CListUI::GetCount() const {
    return m_pList->GetCount();
}

// Items before `from` are left alone, so it must be the first position that changed. Children that
// are not list items are passed over but still take up an index. A negative `from` counts as 0.
void CListUI::Reindex(int from) {
    for (int i = std::max(0, from); i < m_pList->GetCount(); ++i) {
        if (auto* item = static_cast<CListElementUI*>(m_pList->GetItemAt(i)->GetInterface(L"ListItem"))) {
            item->SetIndex(i);
            if (item->IsSelected()) {
                m_iCurSel = i;
            }
        }
    }
}

bool CListUI::Add(CControlUI* pControl) {
    return AddAt(pControl, m_pList->GetCount());
}

bool CListUI::AddAt(CControlUI* pControl, int iIndex) {
    if (pControl == nullptr) {
        return false;
    }
    if (auto* header = static_cast<CListHeaderUI*>(pControl->GetInterface(L"ListHeader"))) {
        // A header from the skin takes the place of the default one.
        CVerticalLayoutUI::Remove(m_pHeader);
        // The member must follow the swap, since column counts, column rectangles and title items
        // added later all go through it. Titles in the former header are not carried over.
        m_pHeader = header;
        return CVerticalLayoutUI::AddAt(header, 0);
    }
    if (pControl->GetInterface(L"ListHeaderItem") != nullptr) {
        return m_pHeader->Add(pControl);
    }
    if (auto* item = static_cast<CListElementUI*>(pControl->GetInterface(L"ListItem"))) {
        // Owner and index are set before the insertion, so the item already knows its list when
        // the body takes it in.
        item->SetOwner(this);
        item->SetIndex(iIndex);
    }
    if (!m_pList->AddAt(pControl, iIndex)) {
        return false;
    }
    // Inserting at or above the selected item pushes it down: with 3 selected, an insert at 3
    // makes it 4, while an insert at 4 leaves it.
    if (m_iCurSel >= iIndex) {
        ++m_iCurSel;
    }
    Reindex(iIndex);
    return true;
}

bool CListUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    const int index = m_pList->GetItemIndex(pControl);
    return index >= 0 && RemoveAt(index, bDoNotDestroy);
}

bool CListUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    if (!m_pList->RemoveAt(iIndex, bDoNotDestroy)) {
        return false;
    }
    // Removing the selected item clears the selection without sending "itemselect" from here. With
    // 5 selected, removing 2 makes it 4.
    if (iIndex == m_iCurSel) {
        m_iCurSel = -1;
    } else if (iIndex < m_iCurSel) {
        --m_iCurSel;
    }
    Reindex(iIndex);
    return true;
}

void CListUI::RemoveAll() {
    m_iCurSel = -1;
    m_pList->RemoveAll();
}

int CListUI::FindSelectable(int iIndex, bool bForward) const {
    return m_pList->FindSelectable(iIndex, bForward);
}

bool CListUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent) {
    // Choosing the current item again succeeds without a notice, a focus change or scrolling. The
    // same holds for -1 when nothing is selected.
    if (iIndex == m_iCurSel) {
        return true;
    }
    const int old = m_iCurSel;
    if (m_iCurSel >= 0) {
        if (CControlUI* control = GetItemAt(m_iCurSel)) {
            if (auto* item = static_cast<CListElementUI*>(control->GetInterface(L"ListItem"))) {
                item->Select(false);
            }
        }
        m_iCurSel = -1;
    }
    CControlUI* control = GetItemAt(iIndex);
    auto* item = control != nullptr ? static_cast<CListElementUI*>(control->GetInterface(L"ListItem")) : nullptr;
    // The old selection is already gone here. A target that is missing, hidden, disabled or not a
    // list item therefore leaves nothing selected, and the notice carries -1 with the old index.
    if (item == nullptr || !control->IsVisible() || !control->IsEnabled()) {
        if (old >= 0 && bTriggerEvent && m_pManager != nullptr) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(-1), old);
        }
        return false;
    }
    // Set before Select, so a call back into SelectItem with this index would end at the first
    // check.
    m_iCurSel = iIndex;
    item->Select(true);
    EnsureVisible(iIndex);
    if (bTakeFocus) {
        control->SetFocus();
    }
    if (bTriggerEvent && m_pManager != nullptr) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(m_iCurSel), old);
    }
    return true;
}

bool CListUI::GetColumnRect(int iIndex, RECT& rc) const {
    if (iIndex < 0 || iIndex >= m_pHeader->GetCount()) {
        return false;
    }
    if (m_pHeader->IsVisible()) {
        rc = m_pHeader->GetItemAt(iIndex)->GetPos();
        return true;
    }
    // With the header hidden the columns keep their widths from the body's left edge.
    const RECT body = m_pList->GetPos();
    // With body.left 10, no inset, a scroll of 30 and widths 100 and 80, column 1 runs from 80 to
    // 160.
    int left = body.left + m_pList->GetInset().left - m_pList->GetScrollPos().cx;
    for (int i = 0; i < iIndex; ++i) {
        left += m_pHeader->GetItemAt(i)->GetFixedWidth();
    }
    rc = RECT{left, body.top, left + m_pHeader->GetItemAt(iIndex)->GetFixedWidth(), body.bottom};
    return true;
}

int CListUI::GetColumnCount() const {
    return m_pHeader->GetCount();
}

void CListUI::EnsureVisible(int iIndex) {
    CControlUI* control = GetItemAt(iIndex);
    if (control == nullptr) {
        return;
    }
    const RECT item = control->GetPos();
    RECT area = m_pList->GetPos();
    const RECT inset = m_pList->GetInset();
    area.top += inset.top;
    area.bottom -= inset.bottom;
    // A visible horizontal bar takes its height from the bottom of the area, so an item behind it
    // counts as out of view.
    if (const CScrollBarUI* bar = m_pList->GetHorizontalScrollBar(); bar != nullptr && bar->IsVisible()) {
        area.bottom -= bar->GetFixedHeight();
    }
    // The scroll moves by just the overshoot: in an area from 100 to 300, an item from 290 to 320
    // gives 20, and one starting at 85 gives -15. An item already in view causes no scrolling.
    int offset = 0;
    if (item.top < area.top) {
        offset = item.top - area.top;
    } else if (item.bottom > area.bottom) {
        offset = item.bottom - area.bottom;
    }
    if (offset != 0) {
        SIZE pos = m_pList->GetScrollPos();
        pos.cy += offset;
        m_pList->SetScrollPos(pos);
    }
}

SIZE CListUI::GetScrollPos() const {
    return m_pList->GetScrollPos();
}

SIZE CListUI::GetScrollRange() const {
    return m_pList->GetScrollRange();
}

void CListUI::SetScrollPos(SIZE szPos) {
    m_pList->SetScrollPos(szPos);
}

void CListUI::LineUp() {
    m_pList->LineUp();
}

void CListUI::LineDown() {
    m_pList->LineDown();
}

void CListUI::PageUp() {
    m_pList->PageUp();
}

void CListUI::PageDown() {
    m_pList->PageDown();
}

void CListUI::HomeUp() {
    m_pList->HomeUp();
}

void CListUI::EndDown() {
    m_pList->EndDown();
}

void CListUI::LineLeft() {
    m_pList->LineLeft();
}

void CListUI::LineRight() {
    m_pList->LineRight();
}

void CListUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal) {
    m_pList->EnableScrollBar(bEnableVertical, bEnableHorizontal);
}

CScrollBarUI* CListUI::GetVerticalScrollBar() const {
    return m_pList->GetVerticalScrollBar();
}

CScrollBarUI* CListUI::GetHorizontalScrollBar() const {
    return m_pList->GetHorizontalScrollBar();
}

void CListUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // The base layout must come first, because RepositionHeader works from the positions it
    // assigns.
    CVerticalLayoutUI::SetPos(rc, bNeedInvalidate);
    RepositionHeader();
}

void CListUI::RepositionHeader() {
    if (!m_pHeader->IsVisible()) {
        return;
    }
    RECT rc = m_pHeader->GetPos();
    const RECT body = m_pList->GetPos();
    const int shift = m_pList->GetScrollPos().cx;
    // With a body from 10 to 210, a scroll of 40 and columns totalling 300, the header runs from
    // -30 to 270. Narrow columns still leave it reaching the body's right edge.
    rc.left = body.left - shift;
    rc.right = std::max<int>(body.right, rc.left + m_pHeader->GetColumnsWidth());
    m_pHeader->SetPos(rc);
    Invalidate();
}

void CListUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        CVerticalLayoutUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
        Invalidate();
        return;
    case UIEVENT_KEYDOWN:
        switch (event.chKey) {
        case VK_UP:
            SelectItem(FindSelectable(m_iCurSel - 1, false), true);
            return;
        case VK_DOWN:
            SelectItem(FindSelectable(m_iCurSel + 1, true), true);
            return;
        case VK_HOME:
            SelectItem(FindSelectable(0, true), true);
            return;
        case VK_END:
            SelectItem(FindSelectable(GetCount() - 1, false), true);
            return;
        default:
            break;
        }
        break;
    case UIEVENT_SCROLLWHEEL:
        LOWORD(event.wParam) == SB_LINEUP ? m_pList->LineUp() : m_pList->LineDown();
        return;
    default:
        break;
    }
    CVerticalLayoutUI::DoEvent(event);
}

void CListUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    // The shared item settings get the first try, so a name they accept does not reach the cases
    // below. For "header", a value other than "hidden" shows the header.
    if (m_ListInfo.SetAttribute(pstrName, pstrValue)) {
        Invalidate();
        return;
    }
    const std::wstring name(pstrName);
    if (name == L"header") {
        m_pHeader->SetVisible(wcscmp(pstrValue, L"hidden") != 0);
    } else if (name == L"vscrollbarstyle" || name == L"hscrollbarstyle") {
        m_pList->SetAttribute(pstrName, pstrValue);
    } else {
        CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
    }
}
