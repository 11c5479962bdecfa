#include "CMenuPopupWnd.h"

#include "CPaletteAccess.h"

#include <algorithm>

namespace {

constexpr UINT WM_MENU_CHOSEN = WM_APP + 0x31;
constexpr UINT WM_MENU_CLOSE = WM_APP + 0x32;
constexpr int kPadding = 4;
constexpr int kRowHeight = 28;
constexpr int kSeparatorHeight = 9;
constexpr int kTextLeft = 28;
constexpr int kMinWidth = 120;

HFONT MenuFont(const DialogSkin& skin) {
    return skin.valueFont != nullptr ? skin.valueFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace

CMenuPopupWnd::CMenuPopupWnd(const std::vector<MenuEntry>& entries, CMenuPopupWnd* root, const DialogSkin& skin,
                             int scale)
    : m_entries(entries), m_pRoot(root != nullptr ? root : this), m_skin(skin), m_nScale(scale) {}

CMenuPopupWnd* CMenuPopupWnd::Open(const std::vector<MenuEntry>& entries, CPoint screen, HWND owner,
                                   const CString& name, Chosen chosen, Closed closed) {
    auto* root = new CMenuPopupWnd(entries, nullptr, DialogSkin::Current(), CPaletteAccess::ScalePercent());
    root->m_chosen = std::move(chosen);
    root->m_closed = std::move(closed);
    // Only a window of this thread can own the menu.
    if (owner != nullptr && ::GetWindowThreadProcessId(owner, nullptr) != ::GetCurrentThreadId()) {
        owner = nullptr;
    }
    if (!root->CreatePopup(screen, owner, name, -1)) {
        Closed onClosed = std::move(root->m_closed);
        delete root;
        if (onClosed) {
            onClosed();
        }
        return nullptr;
    }
    root->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(root->m_hWnd);
    ::SetActiveWindow(root->m_hWnd);
    return root;
}

std::vector<MenuEntry> CMenuPopupWnd::FromQuoteList(const std::vector<tagMenuQuoteListItem>& items,
                                                    const CString& parentReport) {
    std::vector<MenuEntry> entries;
    for (const tagMenuQuoteListItem& item : items) {
        MenuEntry entry;
        if (item.bSeparator) {
            entry.separator = true;
            entries.push_back(entry);
            continue;
        }
        const CString& raw = item.strText;
        entry.report = parentReport.IsEmpty() ? raw : parentReport + L"," + raw;
        entry.text = raw;
        const int length = raw.GetLength();
        const int hintStart = raw.Find(L",[");
        if (length >= 2 && raw.Right(2) == L",>") {
            entry.submenu = true;
            entry.text = raw.Left(length - 2);
        } else if (hintStart > 0 && raw.Right(1) == L"]") {
            entry.text = raw.Left(hintStart);
            entry.hint = raw.Mid(hintStart + 2, length - hintStart - 3);
        }
        entry.enabled = item.bEnable;
        entry.checked = item.bCheck;
        entry.children = FromQuoteList(item.children, entry.report);
        entries.push_back(entry);
    }
    return entries;
}

int CMenuPopupWnd::GetEntryHeight(int index) const {
    return ScaleValue(m_entries[static_cast<size_t>(index)].separator ? kSeparatorHeight : kRowHeight);
}

int CMenuPopupWnd::GetEntryTop(int index) const {
    int top = ScaleValue(kPadding);
    for (int i = 0; i < index; ++i) {
        top += GetEntryHeight(i);
    }
    return top;
}

CSize CMenuPopupWnd::Measure() const {
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, MenuFont(m_skin));
    int textWidth = 0;
    int hintWidth = 0;
    for (const MenuEntry& entry : m_entries) {
        SIZE size{};
        ::GetTextExtentPoint32W(hdc, entry.text, entry.text.GetLength(), &size);
        textWidth = std::max(textWidth, static_cast<int>(size.cx));
        if (!entry.hint.IsEmpty()) {
            ::GetTextExtentPoint32W(hdc, entry.hint, entry.hint.GetLength(), &size);
            hintWidth = std::max(hintWidth, static_cast<int>(size.cx));
        }
    }
    ::SelectObject(hdc, old);
    ::ReleaseDC(nullptr, hdc);
    const int width =
        ScaleValue(kTextLeft) + textWidth + (hintWidth > 0 ? ScaleValue(24) + hintWidth : 0) + ScaleValue(30);
    const int count = static_cast<int>(m_entries.size());
    return CSize(std::max(ScaleValue(kMinWidth), width), GetEntryTop(count) + ScaleValue(kPadding));
}

bool CMenuPopupWnd::CreatePopup(CPoint screen, HWND owner, const CString& name, int alignRightOf) {
    const CSize size = Measure();
    MONITORINFO monitor{sizeof(monitor), {}, {}, 0};
    ::GetMonitorInfoW(::MonitorFromPoint(screen, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    int x = screen.x;
    int y = screen.y;
    if (x + size.cx > work.right) {
        // A submenu that does not fit to the right opens to the left of its parent.
        x = alignRightOf >= 0 ? alignRightOf - size.cx + 2 : work.right - size.cx;
    }
    if (y + size.cy > work.bottom) {
        y = alignRightOf >= 0 ? work.bottom - size.cy : screen.y - size.cy;
    }
    x = std::max(static_cast<int>(work.left), x);
    y = std::max(static_cast<int>(work.top), y);
    const bool submenu = m_pRoot != this;
    const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | (submenu ? WS_EX_NOACTIVATE : 0);
    LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(exStyle, className, name, WS_POPUP | WS_CLIPSIBLINGS, x, y, size.cx, size.cy, owner, nullptr) !=
           FALSE;
}

void CMenuPopupWnd::Paint(CDC& dc) const {
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_skin.background);
    dc.SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont = dc.SelectObject(MenuFont(m_skin));
    const int count = static_cast<int>(m_entries.size());
    for (int i = 0; i < count; ++i) {
        const MenuEntry& entry = m_entries[static_cast<size_t>(i)];
        const CRect row(client.left + 1, GetEntryTop(i), client.right - 1, GetEntryTop(i) + GetEntryHeight(i));
        if (entry.separator) {
            dc.FillSolidRect(row.left + ScaleValue(8), row.CenterPoint().y, row.Width() - ScaleValue(16), 1,
                             m_skin.splitLine);
            continue;
        }
        if (i == m_nHot && entry.enabled) {
            dc.FillSolidRect(&row, m_skin.hotBk);
        }
        const COLORREF textColour = entry.enabled ? (i == m_nHot ? m_skin.accent : m_skin.text) : m_skin.mutedText;
        if (entry.checked) {
            CPen tick(PS_SOLID, std::max(1, ScaleValue(2)), m_skin.accent);
            CPen* oldPen = dc.SelectObject(&tick);
            const int cx = row.left + ScaleValue(13);
            const int cy = row.CenterPoint().y;
            dc.MoveTo(cx - ScaleValue(4), cy);
            dc.LineTo(cx - ScaleValue(1), cy + ScaleValue(3));
            dc.LineTo(cx + ScaleValue(5), cy - ScaleValue(3));
            dc.SelectObject(oldPen);
        }
        CRect rcText = row;
        rcText.left += ScaleValue(kTextLeft);
        rcText.right -= ScaleValue(24);
        dc.SetTextColor(textColour);
        dc.DrawText(entry.text, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (!entry.hint.IsEmpty()) {
            dc.SetTextColor(m_skin.mutedText);
            dc.DrawText(entry.hint, &rcText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (entry.submenu && !entry.children.empty()) {
            // A small chevron pointing right.
            CPen pen(PS_SOLID, std::max(1, ScaleValue(1)), textColour);
            CPen* oldPen = dc.SelectObject(&pen);
            const int cx = row.right - ScaleValue(14);
            const int cy = row.CenterPoint().y;
            const int arm = ScaleValue(4);
            dc.MoveTo(cx - arm / 2, cy - arm);
            dc.LineTo(cx + arm / 2, cy);
            dc.LineTo(cx - arm / 2 - 1, cy + arm + 1);
            dc.SelectObject(oldPen);
        }
    }
    dc.SelectObject(oldFont);
    CBrush frame(m_skin.splitLine);
    dc.FrameRect(&client, &frame);
}

int CMenuPopupWnd::HitTest(CPoint point) const {
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        return -1;
    }
    const int count = static_cast<int>(m_entries.size());
    for (int i = 0; i < count; ++i) {
        const int top = GetEntryTop(i);
        if (point.y >= top && point.y < top + GetEntryHeight(i)) {
            return m_entries[static_cast<size_t>(i)].separator ? -1 : i;
        }
    }
    return -1;
}

void CMenuPopupWnd::SetHot(int index) {
    if (index != m_nHot) {
        m_nHot = index;
        Invalidate(FALSE);
    }
}

void CMenuPopupWnd::OpenSubmenu(int index, bool selectFirst) {
    const MenuEntry& entry = m_entries[static_cast<size_t>(index)];
    if (m_pSubmenu != nullptr && m_nSubIndex == index) {
        if (selectFirst) {
            m_pSubmenu->MoveHot(1);
        }
        return;
    }
    CloseSubmenu();
    if (!entry.submenu || entry.children.empty()) {
        return;
    }
    auto* child = new CMenuPopupWnd(entry.children, m_pRoot, m_skin, m_nScale);
    child->m_pParentMenu = this;
    CRect window;
    GetWindowRect(&window);
    const CPoint at(window.right - 2, window.top + GetEntryTop(index) - ScaleValue(kPadding));
    if (!child->CreatePopup(at, m_pRoot->m_hWnd, CString(), window.left)) {
        delete child;
        return;
    }
    m_pSubmenu = child;
    m_nSubIndex = index;
    child->ShowWindow(SW_SHOWNOACTIVATE);
    if (selectFirst) {
        child->MoveHot(1);
    }
}

void CMenuPopupWnd::CloseSubmenu() {
    if (m_pSubmenu == nullptr) {
        return;
    }
    CMenuPopupWnd* child = m_pSubmenu;
    child->CloseSubmenu();
    m_pSubmenu = nullptr;
    m_nSubIndex = -1;
    child->DestroyWindow();
}

void CMenuPopupWnd::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) {
        return;
    }
    const MenuEntry& entry = m_entries[static_cast<size_t>(index)];
    if (entry.separator || !entry.enabled) {
        return;
    }
    if (entry.submenu && !entry.children.empty()) {
        OpenSubmenu(index, true);
        return;
    }
    CMenuPopupWnd* root = m_pRoot;
    if (root->m_bHasPending) {
        return;
    }
    root->m_strPending = entry.report;
    root->m_bHasPending = true;
    for (CMenuPopupWnd* popup = root; popup != nullptr; popup = popup->m_pSubmenu) {
        popup->ShowWindow(SW_HIDE);
    }
    // The owner hears of the choice once the menu is gone, outside the menu's own messages.
    root->PostMessage(WM_MENU_CHOSEN);
}

void CMenuPopupWnd::MoveHot(int delta) {
    const int count = static_cast<int>(m_entries.size());
    if (count == 0) {
        return;
    }
    int index = m_nHot;
    for (int step = 0; step < count; ++step) {
        index = index < 0 ? (delta > 0 ? 0 : count - 1) : (index + delta + count) % count;
        const MenuEntry& entry = m_entries[static_cast<size_t>(index)];
        if (!entry.separator && entry.enabled) {
            SetHot(index);
            return;
        }
    }
}

CMenuPopupWnd* CMenuPopupWnd::Deepest() {
    CMenuPopupWnd* popup = this;
    while (popup->m_pSubmenu != nullptr) {
        popup = popup->m_pSubmenu;
    }
    return popup;
}

void CMenuPopupWnd::OnKey(UINT key) {
    CMenuPopupWnd* target = Deepest();
    switch (key) {
    case VK_UP:
        target->MoveHot(-1);
        break;
    case VK_DOWN:
        target->MoveHot(1);
        break;
    case VK_RIGHT:
        if (target->m_nHot >= 0) {
            target->OpenSubmenu(target->m_nHot, true);
        }
        break;
    case VK_LEFT:
        if (target->m_pParentMenu != nullptr) {
            target->m_pParentMenu->CloseSubmenu();
        }
        break;
    case VK_RETURN:
        target->Choose(target->m_nHot);
        break;
    case VK_ESCAPE:
        if (target->m_pParentMenu != nullptr) {
            target->m_pParentMenu->CloseSubmenu();
        } else {
            CloseMenu();
        }
        break;
    default:
        break;
    }
}

void CMenuPopupWnd::CloseMenu() {
    CMenuPopupWnd* root = m_pRoot;
    if (root->m_bClosing) {
        return;
    }
    root->m_bClosing = true;
    root->DestroyWindow();
}

void CMenuPopupWnd::PostNcDestroy() {
    if (m_pRoot != this) {
        if (m_pParentMenu != nullptr && m_pParentMenu->m_pSubmenu == this) {
            m_pParentMenu->m_pSubmenu = nullptr;
            m_pParentMenu->m_nSubIndex = -1;
        }
        delete this;
        return;
    }
    Chosen chosen = m_bHasPending ? std::move(m_chosen) : Chosen();
    Closed closed = std::move(m_closed);
    const CString report = m_strPending;
    delete this;
    if (chosen) {
        chosen(report);
    }
    if (closed) {
        closed();
    }
}

LRESULT CMenuPopupWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        CPaintDC paint(this);
        CRect client;
        GetClientRect(&client);
        CMemDC memory(paint, client);
        Paint(memory.GetDC());
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return m_pRoot != this ? MA_NOACTIVATE : MA_ACTIVATE;
    case WM_MOUSEMOVE: {
        if (!m_bTracking) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
            m_bTracking = ::TrackMouseEvent(&track) != FALSE;
        }
        const int index = HitTest(CPoint(lParam));
        SetHot(index);
        if (index >= 0) {
            OpenSubmenu(index, false);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        m_bTracking = false;
        if (m_pSubmenu == nullptr) {
            SetHot(-1);
        }
        return 0;
    case WM_LBUTTONDOWN:
        return 0;
    case WM_LBUTTONUP:
        Choose(HitTest(CPoint(lParam)));
        return 0;
    case WM_KEYDOWN:
        OnKey(static_cast<UINT>(wParam));
        return 0;
    case WM_ACTIVATE:
        if (m_pRoot == this && LOWORD(wParam) == WA_INACTIVE && !m_bHasPending) {
            PostMessage(WM_MENU_CLOSE);
        }
        break;
    case WM_CANCELMODE:
    case WM_MENU_CLOSE:
        if (!m_bHasPending) {
            CloseMenu();
        }
        return 0;
    case WM_MENU_CHOSEN:
        m_bClosing = true;
        DestroyWindow();
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
