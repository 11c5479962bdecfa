/*
 * Manages an ordered list of child controls: ownership, layout, painting, hit tests and scrolling.
 * SetPos places the children inside GetChildArea and then calls ProcessScrollBar, which shows or
 * hides the optional bars and may run the layout a second time. Scrolling does not lay out again;
 * SetScrollPos shifts the children by the distance the bar moved. The order in m_items is also the
 * painting order, so later children lie on top and a top-first search runs backwards. Calls
 * written with CContainerUI:: stay on this class's own list even where a derived class overrides
 * the method.
 */
#include "CContainerUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"

#include <algorithm>

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
    // Without auto-destroy the children belong to someone else, as in the combo's popup. The
    // scroll bars are created here and are deleted in either case.
    if (m_bAutoDestroy) {
        for (CControlUI* item : m_items) {
            delete item;
        }
    }
    m_items.clear();
    delete m_pVerticalScrollBar;
    delete m_pHorizontalScrollBar;
}

LPCTSTR CContainerUI::GetClass() const {
    return L"ContainerUI";
}

LPVOID CContainerUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && (wcscmp(pstrName, L"Container") == 0 || wcscmp(pstrName, L"IContainer") == 0)) {
        return this;
    }
    return CControlUI::GetInterface(pstrName);
}

// Accepts any index and returns null outside the list, so callers may pass -1 for "no item".
CControlUI* CContainerUI::GetItemAt(int iIndex) const {
    if (iIndex < 0 || iIndex >= static_cast<int>(m_items.size())) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(iIndex)];
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const {
    auto it = std::find(m_items.begin(), m_items.end(), pControl);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

// The index is the position the child has afterwards, counted with the child taken out: in A, B, C
// moving A to 2 gives B, C, A. It must name an existing position, so the count itself is refused.
bool CContainerUI::SetItemIndex(CControlUI* pControl, int iIndex) {
    const int current = CContainerUI::GetItemIndex(pControl);
    if (current < 0 || iIndex < 0 || iIndex >= static_cast<int>(m_items.size())) {
        return false;
    }
    m_items.erase(m_items.begin() + current);
    m_items.insert(m_items.begin() + iIndex, pControl);
    NeedUpdate();
    return true;
}

int CContainerUI::GetCount() const {
    return static_cast<int>(m_items.size());
}

bool CContainerUI::Add(CControlUI* pControl) {
    return CContainerUI::AddAt(pControl, static_cast<int>(m_items.size()));
}

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
    // An index equal to the count is allowed and appends. On false the child has not been taken
    // over, and the caller still owns it.
    if (pControl == nullptr || iIndex < 0 || iIndex > static_cast<int>(m_items.size())) {
        return false;
    }
    if (m_pManager != nullptr) {
        // With a manager the child's whole subtree is set up for it; without one the child keeps
        // the manager it has and only learns its parent.
        m_pManager->InitControls(pControl, this);
    } else {
        pControl->SetManager(pControl->GetManager(), this, false);
    }
    if (IsVisible()) {
        NeedUpdate();
    } else {
        // A child added to a hidden container must be hidden with it, and no new layout is needed
        // until the container shows.
        pControl->SetInternVisible(false);
    }
    m_items.insert(m_items.begin() + iIndex, pControl);
    return true;
}

bool CContainerUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    const int index = CContainerUI::GetItemIndex(pControl);
    return index >= 0 && CContainerUI::RemoveAt(index, bDoNotDestroy);
}

// Deletes the child only if bDoNotDestroy is false and the container owns its children; otherwise
// the pointer stays valid and the caller looks after it.
bool CContainerUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    CControlUI* pControl = CContainerUI::GetItemAt(iIndex);
    if (pControl == nullptr) {
        return false;
    }
    // Taken out of the list before it is deleted, so that code run by its destructor does not find
    // it here.
    m_items.erase(m_items.begin() + iIndex);
    NeedUpdate();
    if (!bDoNotDestroy && m_bAutoDestroy) {
        delete pControl;
    }
    return true;
}

void CContainerUI::RemoveAll() {
    std::vector<CControlUI*> items;
    // The children move to a local list first, so the container is already empty while their
    // destructors run.
    items.swap(m_items);
    if (m_bAutoDestroy) {
        for (CControlUI* item : items) {
            delete item;
        }
    }
    if (m_pVerticalScrollBar != nullptr) {
        // An emptied container starts again at the top, or new children would appear scrolled by
        // the old amount.
        m_pVerticalScrollBar->SetScrollPos(0);
    }
    if (m_pHorizontalScrollBar != nullptr) {
        m_pHorizontalScrollBar->SetScrollPos(0);
    }
    NeedUpdate();
}

void CContainerUI::DoEvent(TEventUI& event) {
    // A container that ignores the mouse hands mouse events to its parent; only one without a
    // parent passes them to the base class.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
        } else {
            CControlUI::DoEvent(event);
        }
        return;
    }
    if (event.Type == UIEVENT_SETFOCUS || event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
        return;
    }
    // A bar counts only while it is visible and enabled; otherwise keys and wheel fall through to
    // the base class.
    const bool vertical =
        m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible() && m_pVerticalScrollBar->IsEnabled();
    const bool horizontal =
        m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible() && m_pHorizontalScrollBar->IsEnabled();
    if (vertical && event.Type == UIEVENT_KEYDOWN) {
        switch (event.chKey) {
        case VK_DOWN:
            LineDown();
            return;
        case VK_UP:
            LineUp();
            return;
        case VK_NEXT:
            PageDown();
            return;
        case VK_PRIOR:
            PageUp();
            return;
        case VK_HOME:
            HomeUp();
            return;
        case VK_END:
            EndDown();
            return;
        default:
            break;
        }
    }
    if (event.Type == UIEVENT_SCROLLWHEEL && (vertical || horizontal)) {
        const bool up = LOWORD(event.wParam) == SB_LINEUP;
        // The wheel turns the vertical bar if there is one to turn, and moves sideways only when
        // the horizontal bar is the only one active.
        if (vertical) {
            up ? LineUp() : LineDown();
        } else {
            up ? LineLeft() : LineRight();
        }
        return;
    }
    CControlUI::DoEvent(event);
}

void CContainerUI::SetVisible(bool bVisible) {
    if (m_bVisible == bVisible) {
        return;
    }
    CControlUI::SetVisible(bVisible);
    for (CControlUI* item : m_items) {
        // Children get the container's resulting visibility rather than bVisible, since a
        // container switched on may still be hidden by its own parent.
        item->SetInternVisible(IsVisible());
    }
}

void CContainerUI::SetInternVisible(bool bVisible) {
    CControlUI::SetInternVisible(bVisible);
    for (CControlUI* item : m_items) {
        item->SetInternVisible(IsVisible());
    }
}

RECT CContainerUI::GetInset() const {
    return m_rcInset;
}

void CContainerUI::SetInset(RECT rcInset) {
    m_rcInset = rcInset;
    NeedUpdate();
}

int CContainerUI::GetChildPadding() const {
    return m_iChildPadding;
}

void CContainerUI::SetChildPadding(int iPadding) {
    m_iChildPadding = std::max(0, iPadding);
    NeedUpdate();
}

bool CContainerUI::IsAutoDestroy() const {
    return m_bAutoDestroy;
}

void CContainerUI::SetAutoDestroy(bool bAuto) {
    m_bAutoDestroy = bAuto;
}

bool CContainerUI::IsMouseChildEnabled() const {
    return m_bMouseChildEnabled;
}

void CContainerUI::SetMouseChildEnabled(bool bEnable) {
    m_bMouseChildEnabled = bEnable;
}

// Finds the nearest list item that is visible and enabled, beginning with iIndex itself, and
// returns -1 if there is none in that direction; it does not wrap round. The start is clamped, so
// with 5 children an index of 7 starts at 4 and one of -1 at 0.
int CContainerUI::FindSelectable(int iIndex, bool bForward) const {
    const int count = static_cast<int>(m_items.size());
    if (count == 0) {
        return -1;
    }
    iIndex = std::clamp(iIndex, 0, count - 1);
    for (int i = iIndex; i >= 0 && i < count; i += bForward ? 1 : -1) {
        CControlUI* item = m_items[static_cast<size_t>(i)];
        if (item->GetInterface(L"ListItem") != nullptr && item->IsVisible() && item->IsEnabled()) {
            return i;
        }
    }
    return -1;
}

// The space left for children after the inset and the visible bars: a container 200 wide with an
// inset of 1 and a vertical bar of 16 has its area end at 183. Hidden bars take no room, so the
// result changes when a bar is shown.
RECT CContainerUI::GetChildArea() const {
    RECT rc = m_rcItem;
    rc.left += m_rcInset.left;
    rc.top += m_rcInset.top;
    rc.right -= m_rcInset.right;
    rc.bottom -= m_rcInset.bottom;
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()) {
        rc.right -= m_pVerticalScrollBar->GetFixedWidth();
    }
    if (m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible()) {
        rc.bottom -= m_pHorizontalScrollBar->GetFixedHeight();
    }
    return rc;
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    const RECT area = GetChildArea();
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        CControlUI* item = m_items[static_cast<size_t>(i)];
        // A hidden child keeps its old rectangle and gets a new one at the first layout after it
        // is shown.
        if (!item->IsVisible()) {
            continue;
        }
        if (item->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        const RECT padding = item->GetPadding();
        // Each child that is not floating gets the whole area less its padding, so children
        // overlap unless a derived layout places them otherwise.
        RECT rcCtrl{area.left + padding.left, area.top + padding.top, area.right - padding.right,
                    area.bottom - padding.bottom};
        // A fixed size holds the left or top edge and moves the opposite one: area left 10,
        // padding 5 and width 50 give 15 to 65. Zero means fill the area.
        if (item->GetFixedWidth() > 0) {
            rcCtrl.right = rcCtrl.left + item->GetFixedWidth();
        }
        if (item->GetFixedHeight() > 0) {
            rcCtrl.bottom = rcCtrl.top + item->GetFixedHeight();
        }
        item->SetPos(rcCtrl, bNeedInvalidate);
    }
    // The area is read again here and the content size is given as 0 by 0, so this plain layout
    // asks for no scrolling and its bars get hidden.
    ProcessScrollBar(GetChildArea(), 0, 0);
}

// Places a floating child from the container's outer rectangle, so inset and scroll position play
// no part.
void CContainerUI::SetFloatPos(int iIndex) {
    CControlUI* pControl = CContainerUI::GetItemAt(iIndex);
    if (pControl == nullptr || !pControl->IsVisible() || !pControl->IsFloat()) {
        return;
    }
    const SIZE xy = pControl->GetFixedXY();
    const SIZE size{pControl->GetFixedWidth(), pControl->GetFixedHeight()};
    RECT rc{};
    // A negative offset counts from the right or bottom edge of the parent.
    if (xy.cx >= 0) {
        rc.left = m_rcItem.left + xy.cx;
        rc.right = rc.left + size.cx;
    } else {
        // With the container's right edge at 300, an offset of -10 and a width of 50 the child
        // spans 240 to 290.
        rc.right = m_rcItem.right + xy.cx;
        rc.left = rc.right - size.cx;
    }
    if (xy.cy >= 0) {
        rc.top = m_rcItem.top + xy.cy;
        rc.bottom = rc.top + size.cy;
    } else {
        rc.bottom = m_rcItem.bottom + xy.cy;
        rc.top = rc.bottom - size.cy;
    }
    pControl->SetPos(rc);
}

// Takes the child area and the size the content needs. The scroll range is the part that does not
// fit: content 250 high in an area of 100 gives 150.
void CContainerUI::ProcessScrollBar(RECT rc, int cxRequired, int cyRequired) {
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    // The flag marks the second pass. SetPos ends up in this method again, and without the flag
    // bars that keep changing each other's room could make the two call each other without end.
    if (!m_bScrollProcess) {
        // Showing or hiding a bar changes the child area: lay the children out once more for it,
        // and place the bars in that second pass.
        bool changed = false;
        if (m_pHorizontalScrollBar != nullptr && (cxRequired > width) != m_pHorizontalScrollBar->IsVisible()) {
            m_pHorizontalScrollBar->SetVisible(cxRequired > width);
            changed = true;
        }
        if (m_pVerticalScrollBar != nullptr && (cyRequired > height) != m_pVerticalScrollBar->IsVisible()) {
            m_pVerticalScrollBar->SetVisible(cyRequired > height);
            changed = true;
        }
        const SIZE oldPos = GetScrollPos();
        if (m_pHorizontalScrollBar != nullptr) {
            m_pHorizontalScrollBar->SetScrollRange(std::max(0, cxRequired - width));
        }
        if (m_pVerticalScrollBar != nullptr) {
            m_pVerticalScrollBar->SetScrollRange(std::max(0, cyRequired - height));
        }
        const SIZE newPos = GetScrollPos();
        // A new range can also move the scroll position; the children were placed for the old one,
        // so that calls for another layout just as a bar appearing does.
        if (changed || oldPos.cx != newPos.cx || oldPos.cy != newPos.cy) {
            m_bScrollProcess = true;
            SetPos(m_rcItem, false);
            m_bScrollProcess = false;
            return;
        }
    }
    if (m_pHorizontalScrollBar != nullptr) {
        if (m_pHorizontalScrollBar->IsVisible()) {
            m_pHorizontalScrollBar->SetScrollRange(std::max(0, cxRequired - width));
            // The bar sits just outside rc, in the strip that GetChildArea cut off for it.
            m_pHorizontalScrollBar->SetPos(
                RECT{rc.left, rc.bottom, rc.right, rc.bottom + m_pHorizontalScrollBar->GetFixedHeight()});
        } else {
            m_pHorizontalScrollBar->SetScrollRange(0);
        }
    }
    if (m_pVerticalScrollBar != nullptr) {
        if (m_pVerticalScrollBar->IsVisible()) {
            // Worked out again because in the second pass the area may be smaller than the one the
            // first range was based on.
            m_pVerticalScrollBar->SetScrollRange(std::max(0, cyRequired - height));
            m_pVerticalScrollBar->SetPos(
                RECT{rc.right, rc.top, rc.right + m_pVerticalScrollBar->GetFixedWidth(), rc.bottom});
        } else {
            // A hidden bar keeps no range, so nothing is left to scroll.
            m_pVerticalScrollBar->SetScrollRange(0);
        }
    }
}

// Paints from back to front: the container's background, status image and text, then the children
// in list order, then the border and last the bars, so that children cannot cover the border or
// the bars.
void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    if (!IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) {
        return;
    }
    // Saves the clipping, which is narrowed below; the RestoreDC at the end undoes it for whatever
    // is painted next.
    const int saved = SaveDC(hDC);
    IntersectClipRect(hDC, m_rcPaint.left, m_rcPaint.top, m_rcPaint.right, m_rcPaint.bottom);
    if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0) {
        // The region leaves out its right and bottom edges, so one pixel is added to cover the
        // whole rectangle.
        HRGN region = CreateRoundRectRgn(m_rcItem.left, m_rcItem.top, m_rcItem.right + 1, m_rcItem.bottom + 1,
                                         m_cxyBorderRound.cx, m_cxyBorderRound.cy);
        ExtSelectClipRgn(hDC, region, RGN_AND);
        // The device context works with a copy of the region, so the handle can be deleted at
        // once.
        DeleteObject(region);
    }
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
    const RECT area = GetChildArea();
    RECT rcChildren{};
    const bool childrenVisible = IntersectRect(&rcChildren, &rcPaint, &area) != 0;
    for (CControlUI* item : m_items) {
        if (!item->IsVisible()) {
            continue;
        }
        RECT test{};
        const RECT& pos = item->GetPos();
        if (!IntersectRect(&test, &rcPaint, &pos)) {
            continue;
        }
        // Floating children may lie outside the child area and are drawn without its clip. The
        // others are clipped to it, so that a child scrolled halfway out does not paint over the
        // inset or the bars.
        if (item->IsFloat()) {
            item->DoPaint(hDC, rcPaint);
        } else if (childrenVisible && IntersectRect(&test, &area, &pos)) {
            const int childSaved = SaveDC(hDC);
            IntersectClipRect(hDC, rcChildren.left, rcChildren.top, rcChildren.right, rcChildren.bottom);
            item->DoPaint(hDC, rcPaint);
            RestoreDC(hDC, childSaved);
        }
    }
    PaintBorder(hDC);
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()) {
        m_pVerticalScrollBar->DoPaint(hDC, rcPaint);
    }
    if (m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible()) {
        m_pHorizontalScrollBar->DoPaint(hDC, rcPaint);
    }
    RestoreDC(hDC, saved);
}

void CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    if (wcscmp(pstrName, L"inset") == 0) {
        SetInset(CAttributeParser::ParseRect(pstrValue));
    } else if (wcscmp(pstrName, L"childpadding") == 0) {
        SetChildPadding(CAttributeParser::ParseInt(pstrValue));
    } else if (wcscmp(pstrName, L"mousechild") == 0) {
        SetMouseChildEnabled(CAttributeParser::ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"autodestroy") == 0) {
        SetAutoDestroy(CAttributeParser::ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"vscrollbar") == 0) {
        // Each of the two attributes passes on the present state of the other bar, because
        // EnableScrollBar sets both and would otherwise remove it.
        EnableScrollBar(CAttributeParser::ParseBool(pstrValue), GetHorizontalScrollBar() != nullptr);
    } else if (wcscmp(pstrName, L"hscrollbar") == 0) {
        EnableScrollBar(GetVerticalScrollBar() != nullptr, CAttributeParser::ParseBool(pstrValue));
    } else if (wcscmp(pstrName, L"vscrollbarstyle") == 0) {
        // Kept as well as applied: a bar that exists takes the style now, and one enabled later
        // takes it in EnableScrollBar, so the order of the attributes does not matter.
        m_sVerticalScrollBarStyle = pstrValue;
        if (GetVerticalScrollBar() != nullptr) {
            GetVerticalScrollBar()->ApplyAttributeList(pstrValue);
        }
    } else if (wcscmp(pstrName, L"hscrollbarstyle") == 0) {
        m_sHorizontalScrollBarStyle = pstrValue;
        if (GetHorizontalScrollBar() != nullptr) {
            GetHorizontalScrollBar()->ApplyAttributeList(pstrValue);
        }
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

// The new parent is for the container alone; children and bars get this container as their parent.
// The combo's popup relies on that to take its items back.
void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    for (CControlUI* item : m_items) {
        item->SetManager(pManager, this, bInit);
    }
    if (m_pVerticalScrollBar != nullptr) {
        m_pVerticalScrollBar->SetManager(pManager, this, bInit);
    }
    if (m_pHorizontalScrollBar != nullptr) {
        m_pHorizontalScrollBar->SetManager(pManager, this, bInit);
    }
    CControlUI::SetManager(pManager, pParent, bInit);
}

CControlUI* CContainerUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    if ((uFlags & UIFIND_VISIBLE) != 0 && !IsVisible()) {
        return nullptr;
    }
    if ((uFlags & UIFIND_ENABLED) != 0 && !IsEnabled()) {
        return nullptr;
    }
    const bool hitTest = (uFlags & UIFIND_HITTEST) != 0;
    // The data is a point only in a hit test; in other searches it belongs to Proc, so pt must not
    // be read then.
    const POINT* pt = static_cast<const POINT*>(pData);
    if (hitTest) {
        if (!PtInRect(&m_rcItem, *pt)) {
            return nullptr;
        }
        // With mouse input to the children switched off, only the bars and the container itself
        // can be hit.
        if (!m_bMouseChildEnabled) {
            CControlUI* result = nullptr;
            if (m_pVerticalScrollBar != nullptr) {
                result = m_pVerticalScrollBar->FindControl(Proc, pData, uFlags);
            }
            if (result == nullptr && m_pHorizontalScrollBar != nullptr) {
                result = m_pHorizontalScrollBar->FindControl(Proc, pData, uFlags);
            }
            return result != nullptr ? result : CControlUI::FindControl(Proc, pData, uFlags);
        }
    }
    if ((uFlags & UIFIND_ME_FIRST) != 0) {
        if (CControlUI* me = CControlUI::FindControl(Proc, pData, uFlags)) {
            return me;
        }
    }
    // The bars come before the children, so a click on a bar is not taken by a child lying beneath
    // it.
    if (m_pVerticalScrollBar != nullptr) {
        if (CControlUI* result = m_pVerticalScrollBar->FindControl(Proc, pData, uFlags)) {
            return result;
        }
    }
    if (m_pHorizontalScrollBar != nullptr) {
        if (CControlUI* result = m_pHorizontalScrollBar->FindControl(Proc, pData, uFlags)) {
            return result;
        }
    }
    const RECT area = GetChildArea();
    // Works on a copy, so a Proc that adds or removes children does not upset the loop.
    const std::vector<CControlUI*> items = m_items;
    const bool topFirst = (uFlags & UIFIND_TOP_FIRST) != 0;
    for (size_t n = 0; n < items.size(); ++n) {
        // Top-first goes from the last child to the first, since later ones are painted over
        // earlier ones: three children are tried as 2, 1, 0.
        CControlUI* item = items[topFirst ? items.size() - 1 - n : n];
        CControlUI* result = item->FindControl(Proc, pData, uFlags);
        if (result != nullptr) {
            // The part of a child scrolled out of the area is not visible and must not be hit; the
            // search goes on, as a floating child may still lie there.
            if (hitTest && !item->IsFloat() && !PtInRect(&area, *pt)) {
                continue;
            }
            return result;
        }
    }
    if ((uFlags & UIFIND_ME_FIRST) == 0) {
        return CControlUI::FindControl(Proc, pData, uFlags);
    }
    return nullptr;
}

// An axis whose bar is missing or hidden counts as 0, so callers can do their sums without testing
// for bars.
SIZE CContainerUI::GetScrollPos() const {
    SIZE pos{};
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()) {
        pos.cy = m_pVerticalScrollBar->GetScrollPos();
    }
    if (m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible()) {
        pos.cx = m_pHorizontalScrollBar->GetScrollPos();
    }
    return pos;
}

SIZE CContainerUI::GetScrollRange() const {
    SIZE range{};
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()) {
        range.cy = m_pVerticalScrollBar->GetScrollRange();
    }
    if (m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible()) {
        range.cx = m_pHorizontalScrollBar->GetScrollRange();
    }
    return range;
}

void CContainerUI::SetScrollPos(SIZE szPos) {
    int cx = 0;
    int cy = 0;
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()) {
        const int last = m_pVerticalScrollBar->GetScrollPos();
        m_pVerticalScrollBar->SetScrollPos(szPos.cy);
        // The distance is read back from the bar, which may not accept the full request: if it
        // stands at 140 and stops at 150, asking for 172 moves the children by 10.
        cy = m_pVerticalScrollBar->GetScrollPos() - last;
    }
    if (m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible()) {
        const int last = m_pHorizontalScrollBar->GetScrollPos();
        m_pHorizontalScrollBar->SetScrollPos(szPos.cx);
        cx = m_pHorizontalScrollBar->GetScrollPos() - last;
    }
    if (cx == 0 && cy == 0) {
        return;
    }
    for (CControlUI* item : m_items) {
        // Floating children stay where they are while the rest scrolls, and hidden ones are placed
        // when they are next laid out.
        if (!item->IsVisible() || item->IsFloat()) {
            continue;
        }
        RECT pos = item->GetPos();
        OffsetRect(&pos, -cx, -cy);
        // The children move without repainting one by one; the single Invalidate below covers them
        // all.
        item->SetPos(pos, false);
    }
    Invalidate();
}

int CContainerUI::GetScrollLineSize() const {
    // As DuiLib steps its containers: a line of the default font and a little; a bar's own line size only
    // serves the bar's arrow buttons.
    int line = 8;
    if (m_pManager != nullptr) {
        // A default font 16 high gives steps of 24; without a manager there is no font to ask and
        // the step stays 8.
        line = m_pManager->GetDefaultFontInfo()->tm.tmHeight + 8;
    }
    return line;
}

// Like the other step methods, reads the whole position, changes one axis and hands it back, so
// the other axis stays put.
void CContainerUI::LineUp() {
    SIZE pos = GetScrollPos();
    pos.cy -= GetScrollLineSize();
    SetScrollPos(pos);
}

void CContainerUI::LineDown() {
    SIZE pos = GetScrollPos();
    pos.cy += GetScrollLineSize();
    SetScrollPos(pos);
}

void CContainerUI::PageUp() {
    SIZE pos = GetScrollPos();
    const RECT area = GetChildArea();
    // A page is the height of the child area, but at least 1, so an area with no height left still
    // moves in the right direction.
    pos.cy -= std::max<int>(1, area.bottom - area.top);
    SetScrollPos(pos);
}

void CContainerUI::PageDown() {
    SIZE pos = GetScrollPos();
    const RECT area = GetChildArea();
    pos.cy += std::max<int>(1, area.bottom - area.top);
    SetScrollPos(pos);
}

void CContainerUI::HomeUp() {
    SIZE pos = GetScrollPos();
    pos.cy = 0;
    SetScrollPos(pos);
}

void CContainerUI::EndDown() {
    SIZE pos = GetScrollPos();
    // The range is the largest scroll position, where the end of the content meets the end of the
    // area; it is 0 while the bar is hidden.
    pos.cy = GetScrollRange().cy;
    SetScrollPos(pos);
}

void CContainerUI::LineLeft() {
    SIZE pos = GetScrollPos();
    pos.cx -= GetScrollLineSize();
    SetScrollPos(pos);
}

void CContainerUI::LineRight() {
    SIZE pos = GetScrollPos();
    pos.cx += GetScrollLineSize();
    SetScrollPos(pos);
}

void CContainerUI::PageLeft() {
    SIZE pos = GetScrollPos();
    const RECT area = GetChildArea();
    // Sideways a page is the width of the child area, which is already reduced by a visible
    // vertical bar.
    pos.cx -= std::max<int>(1, area.right - area.left);
    SetScrollPos(pos);
}

void CContainerUI::PageRight() {
    SIZE pos = GetScrollPos();
    const RECT area = GetChildArea();
    pos.cx += std::max<int>(1, area.right - area.left);
    SetScrollPos(pos);
}

void CContainerUI::HomeLeft() {
    SIZE pos = GetScrollPos();
    pos.cx = 0;
    SetScrollPos(pos);
}

void CContainerUI::EndRight() {
    SIZE pos = GetScrollPos();
    pos.cx = GetScrollRange().cx;
    SetScrollPos(pos);
}

// Both arguments state the wanted result: a bar that is wanted and exists is kept with its
// settings, one no longer wanted is deleted.
void CContainerUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal) {
    if (bEnableVertical && m_pVerticalScrollBar == nullptr) {
        m_pVerticalScrollBar = new CScrollBarUI;
        m_pVerticalScrollBar->SetOwner(this);
        // The bar gets its manager but no parent yet, so its attributes are applied before it
        // becomes part of the container.
        m_pVerticalScrollBar->SetManager(m_pManager, nullptr, false);
        if (m_pManager != nullptr) {
            m_pVerticalScrollBar->ApplyAttributeList(m_pManager->GetDefaultAttributeList(L"VScrollBar"));
        }
        // The container's own style comes after the manager's defaults and overrides them.
        m_pVerticalScrollBar->ApplyAttributeList(m_sVerticalScrollBarStyle);
        m_pVerticalScrollBar->SetManager(m_pManager, this, false);
    } else if (!bEnableVertical && m_pVerticalScrollBar != nullptr) {
        delete m_pVerticalScrollBar;
        // Cleared at once, because a null pointer is how the other methods know that there is no
        // bar.
        m_pVerticalScrollBar = nullptr;
    }
    if (bEnableHorizontal && m_pHorizontalScrollBar == nullptr) {
        m_pHorizontalScrollBar = new CScrollBarUI;
        m_pHorizontalScrollBar->SetHorizontal(true);
        m_pHorizontalScrollBar->SetOwner(this);
        m_pHorizontalScrollBar->SetManager(m_pManager, nullptr, false);
        if (m_pManager != nullptr) {
            m_pHorizontalScrollBar->ApplyAttributeList(m_pManager->GetDefaultAttributeList(L"HScrollBar"));
        }
        m_pHorizontalScrollBar->ApplyAttributeList(m_sHorizontalScrollBarStyle);
        m_pHorizontalScrollBar->SetManager(m_pManager, this, false);
    } else if (!bEnableHorizontal && m_pHorizontalScrollBar != nullptr) {
        delete m_pHorizontalScrollBar;
        m_pHorizontalScrollBar = nullptr;
    }
    // Adding or removing a bar changes the room for the children, so a new layout is requested.
    NeedUpdate();
}

CScrollBarUI* CContainerUI::GetVerticalScrollBar() const {
    return m_pVerticalScrollBar;
}

CScrollBarUI* CContainerUI::GetHorizontalScrollBar() const {
    return m_pHorizontalScrollBar;
}
