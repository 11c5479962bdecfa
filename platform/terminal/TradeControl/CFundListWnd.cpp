/*
 * Runs a popup list of texts that a click does not activate and that tells its owner what happened
 * by posted messages. Mouse, wheel and keys work on shared indexes: the selected row, the hot row
 * and the first visible row. OnPaint and HitTest both compute rows from the first visible row and
 * the item height, so their arithmetic must stay in step. Closing only hides the window, and the
 * entries stay for the next showing.
 */
#include "CFundListWnd.h"

#include "CEditCtrl.h"
#include "CPaletteAccess.h"
#include "InvalidateIfShown.h"
#include "TradeControlMsg.h"

#include <algorithm>

namespace {

constexpr ULONGLONG kHidingMs = 300;
constexpr COLORREF kCurrentText = RGB(253, 107, 58);
constexpr COLORREF kMark = RGB(153, 153, 153);
constexpr COLORREF kMarkHot = RGB(253, 107, 58);
constexpr COLORREF kThumb = RGB(200, 204, 212);

// A popup without controls; the list sizes itself.
struct ListTemplate {
    DLGTEMPLATE dlg;
    // The dialog manager reads these three words right behind the header; 0 means no menu, the
    // standard dialog class and an empty title.
    WORD menu;
    WORD windowClass;
    WORD title;
};

const ListTemplate kTemplate = {
    {WS_POPUP | WS_CLIPSIBLINGS, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, 0, 0, 0, 10, 10}, 0, 0, 0};

} // namespace

BEGIN_MESSAGE_MAP(CFundListWnd, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEACTIVATE()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CFundListWnd::CFundListWnd(CWnd* pOwner, CWnd*, BOOL bDropDown) : m_pOwner(pOwner), m_bDropDown(bDropDown != FALSE) {}

BOOL CFundListWnd::Create(UINT, CWnd* pParentWnd) {
    // The template id is ignored, so no dialog resource is needed.
    return CreateIndirect(&kTemplate.dlg, pParentWnd);
}

BOOL CFundListWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    // FALSE keeps the dialog manager from setting the focus itself.
    return FALSE;
}

// The base version would end the dialog. Here Enter chooses the hot row, or does nothing when
// there is none.
void CFundListWnd::OnOK() {
    if (m_nHot >= 0) {
        Choose(m_nHot);
    }
}

void CFundListWnd::OnCancel() {
    CloseDialog();
}

void CFundListWnd::SetScale(int nPercent) {
    m_nScale = nPercent > 0 ? nPercent : 100;
}

void CFundListWnd::SetItemHeight(int nHeight) {
    // At least 1, because VisibleRows and HitTest divide by it.
    m_nItemHeight = std::max(1, nHeight);
}

void CFundListWnd::SetLeftOffset(int nOffset) {
    m_nLeftOffset = nOffset;
}

void CFundListWnd::SetColors(COLORREF background, COLORREF text, COLORREF hotBackground, COLORREF border) {
    m_background = background;
    m_text = text;
    m_hotBackground = hotBackground;
    m_border = border;
    InvalidateIfShown(*this, FALSE);
}

void CFundListWnd::AddString(const CString& text) {
    m_entries.push_back(text);
    InvalidateIfShown(*this, FALSE);
}

void CFundListWnd::ResetContent() {
    m_entries.clear();
    m_nCurSel = -1;
    m_nHot = -1;
    m_nTop = 0;
    InvalidateIfShown(*this, FALSE);
}

void CFundListWnd::ResetBar(BOOL bTop) {
    // The last first row that still fills the list: 8 entries with 3 visible give 5. After a
    // deletion leaves 7, a top of 5 is pulled back to 4.
    const int maxTop = std::max(0, static_cast<int>(m_entries.size()) - VisibleRows());
    m_nTop = bTop ? 0 : std::clamp(m_nTop, 0, maxTop);
    InvalidateIfShown(*this, FALSE);
}

void CFundListWnd::CloseDialog() {
    // A hidden list returns here, so a repeated call posts no second WM_FUNDLIST_CLOSED and does
    // not restart the time that IsHiding measures.
    if (m_hWnd == nullptr || !IsWindowVisible()) {
        return;
    }
    ShowWindow(SW_HIDE);
    m_nHot = -1;
    m_closedAt = ::GetTickCount64();
    Post(WM_FUNDLIST_CLOSED, 0, 0);
}

void CFundListWnd::ShowPassword(BOOL bPassword) {
    m_bPassword = bPassword != FALSE;
    InvalidateIfShown(*this, FALSE);
}

BOOL CFundListWnd::IsHiding() const {
    // True during the first 300 ms after a close, so a caller can tell that the list has only just
    // gone. A time of 0 counts as not closed.
    return m_closedAt != 0 && ::GetTickCount64() - m_closedAt < kHidingMs;
}

CString CFundListWnd::GetDisplayText(int nIndex) const {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_entries.size())) {
        return CString();
    }
    const CString& text = m_entries[static_cast<size_t>(nIndex)];
    if (!m_bPassword) {
        return text;
    }
    // Masked as the account edit shows a hidden account: one password character for each character.
    return CString(L'*', text.GetLength());
}

int CFundListWnd::VisibleRows() const {
    if (m_hWnd == nullptr) {
        // Lets ResetBar work before the window exists.
        return 3;
    }
    CRect client;
    GetClientRect(&client);
    // Counts whole rows only: a height of 100 with rows of 30 gives 3, although OnPaint also draws
    // the part of a fourth.
    return std::max(1, client.Height() / m_nItemHeight);
}

int CFundListWnd::HitTest(CPoint point, bool* deleteMark) const {
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        return -1;
    }
    // With m_nTop 2 and rows of 30, y = 65 is in the third row shown, so the index is 4.
    const int index = m_nTop + point.y / m_nItemHeight;
    if (index >= static_cast<int>(m_entries.size())) {
        return -1;
    }
    // Written only when a row is hit, so callers start with false.
    if (deleteMark != nullptr) {
        *deleteMark = point.x >= client.right - ScaleValue(30);
    }
    return index;
}

void CFundListWnd::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr) {
        ::PostMessageW(m_pOwner->GetSafeHwnd(), message, wParam, lParam);
    }
}

void CFundListWnd::Choose(int index) {
    m_nCurSel = index;
    // A member because the posted message carries its address and is read after Choose has
    // returned; this object must live until then, and another Choose overwrites it. It holds the
    // text as shown, so asterisks in password mode.
    m_strSelected = GetDisplayText(index);
    // Closing first means the owner gets WM_FUNDLIST_CLOSED before WM_FUNDLIST_SELECT.
    CloseDialog();
    Post(WM_FUNDLIST_SELECT, 0, reinterpret_cast<LPARAM>(&m_strSelected));
}

void CFundListWnd::Delete(int index) {
    m_entries.erase(m_entries.begin() + index);
    // The selection stays with its entry: with 4 selected, deleting 2 makes it 3, and deleting 4
    // leaves none.
    if (m_nCurSel == index) {
        m_nCurSel = -1;
    } else if (m_nCurSel > index) {
        --m_nCurSel;
    }
    m_nHot = -1;
    ResetBar(FALSE);
    // The index is the row's place before the erase, so an owner with a parallel list must handle
    // these messages in order.
    Post(WM_FUNDLIST_DELETE, 0, index);
    if (m_entries.empty()) {
        CloseDialog();
    }
}

void CFundListWnd::MoveHot(int delta) {
    const int count = static_cast<int>(m_entries.size());
    if (count == 0) {
        return;
    }
    // Without a hot row, down starts at the first entry and up at the last. At either end the mark
    // stops and does not wrap.
    m_nHot = m_nHot < 0 ? (delta > 0 ? 0 : count - 1) : std::clamp(m_nHot + delta, 0, count - 1);
    m_bHotDelete = false;
    if (m_nHot < m_nTop) {
        m_nTop = m_nHot;
    } else if (m_nHot >= m_nTop + VisibleRows()) {
        // Scrolls just far enough: hot row 5 with 3 visible gives a top of 3, showing rows 3 to 5.
        m_nTop = m_nHot - VisibleRows() + 1;
    }
    Invalidate(FALSE);
}

BOOL CFundListWnd::OnEraseBkgnd(CDC*) {
    // OnPaint covers the whole client area, so erasing first would only flicker.
    return TRUE;
}

void CFundListWnd::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Drawing goes to a buffer that is copied to the window when memory is destroyed. It is
    // declared after paint, so it goes first, while the paint DC is still valid.
    CMemDC memory(paint, client);
    CDC& dc = memory.GetDC();
    dc.FillSolidRect(&client, m_background);
    HFONT font = CPaletteAccess::Font(L"CommonFont.CaptionMenu");
    HGDIOBJ oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    CString current;
    if (m_pEdit != nullptr && m_pEdit->GetSafeHwnd() != nullptr) {
        m_pEdit->GetWindowText(current);
    }
    const int count = static_cast<int>(m_entries.size());
    for (int row = 0; m_nTop + row < count; ++row) {
        const int index = m_nTop + row;
        CRect rcRow(client.left, client.top + row * m_nItemHeight, client.right,
                    client.top + (row + 1) * m_nItemHeight);
        if (rcRow.top >= client.bottom) {
            break;
        }
        if (index == m_nHot) {
            dc.FillSolidRect(&rcRow, m_hotBackground);
        }
        const CString shown = GetDisplayText(index);
        // Compared with both the stored and the shown text, since the two differ in password mode.
        const bool isCurrent =
            !current.IsEmpty() && (current == m_entries[static_cast<size_t>(index)] || current == shown);
        dc.SetTextColor(isCurrent ? kCurrentText : m_text);
        CRect rcText = rcRow;
        rcText.left += m_nLeftOffset;
        // Keeps the text clear of the cross and of the 30 units at the right that HitTest takes as
        // the delete mark.
        rcText.right -= ScaleValue(32);
        dc.DrawText(shown, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (index == m_nHot) {
            // The delete mark: a small cross right in the row.
            const int half = ScaleValue(4);
            const int cx = rcRow.right - ScaleValue(16);
            const int cy = rcRow.CenterPoint().y;
            CPen pen(PS_SOLID, std::max(1, ScaleValue(1)), m_bHotDelete ? kMarkHot : kMark);
            CPen* oldPen = dc.SelectObject(&pen);
            dc.MoveTo(cx - half, cy - half);
            // LineTo leaves out its end point, so the lines run one pixel further to make both
            // arms equal.
            dc.LineTo(cx + half + 1, cy + half + 1);
            dc.MoveTo(cx + half, cy - half);
            dc.LineTo(cx - half - 1, cy + half + 1);
            dc.SelectObject(oldPen);
        }
    }
    const int visible = VisibleRows();
    if (count > visible) {
        const int track = client.Height();
        // With a track of 120, 4 of 10 rows visible and m_nTop 3, the thumb is 48 high and starts
        // at 72 * 3 / 6 = 36. At the last top, 6, it starts at 72 and touches the bottom.
        const int thumb = std::max(ScaleValue(12), track * visible / count);
        const int top = (track - thumb) * m_nTop / std::max(1, count - visible);
        dc.FillSolidRect(client.right - ScaleValue(4), top, ScaleValue(3), thumb, kThumb);
    }
    if (oldFont != nullptr) {
        dc.SelectObject(oldFont);
    }
    // Joined to the box above it, the drop-down leaves its top edge open.
    dc.FillSolidRect(client.left, client.top, 1, client.Height(), m_border);
    dc.FillSolidRect(client.right - 1, client.top, 1, client.Height(), m_border);
    dc.FillSolidRect(client.left, client.bottom - 1, client.Width(), 1, m_border);
    if (!m_bDropDown) {
        dc.FillSolidRect(client.left, client.top, client.Width(), 1, m_border);
    }
}

int CFundListWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return MA_NOACTIVATE;
}

void CFundListWnd::OnMouseMove(UINT, CPoint point) {
    if (!m_bTracking) {
        // Windows sends WM_MOUSELEAVE once per request, so OnMouseLeave clears the flag and the
        // next move asks again.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_bTracking = ::TrackMouseEvent(&track) != FALSE;
    }
    bool onDelete = false;
    const int hot = HitTest(point, &onDelete);
    if (hot != m_nHot || onDelete != m_bHotDelete) {
        m_nHot = hot;
        m_bHotDelete = onDelete;
        Invalidate(FALSE);
    }
}

void CFundListWnd::OnMouseLeave() {
    m_bTracking = false;
    if (m_nHot >= 0) {
        m_nHot = -1;
        Invalidate(FALSE);
    }
}

void CFundListWnd::OnLButtonDown(UINT, CPoint point) {
    bool onDelete = false;
    // Tested afresh, because the wheel may have moved other rows under the mouse since the hot row
    // was set.
    const int index = HitTest(point, &onDelete);
    if (index < 0) {
        return;
    }
    if (onDelete) {
        Delete(index);
    } else {
        Choose(index);
    }
}

BOOL CFundListWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
    const int maxTop = std::max(0, static_cast<int>(m_entries.size()) - VisibleRows());
    // One row for each message, whatever the size of zDelta.
    m_nTop = std::clamp(m_nTop + (zDelta < 0 ? 1 : -1), 0, maxTop);
    Invalidate(FALSE);
    return TRUE;
}

void CFundListWnd::OnKeyDown(UINT nChar, UINT, UINT) {
    switch (nChar) {
    case VK_UP:
        MoveHot(-1);
        break;
    case VK_DOWN:
        MoveHot(1);
        break;
    // Enter and Escape do here what OnOK and OnCancel do when the dialog manager takes these keys
    // first.
    case VK_RETURN:
        if (m_nHot >= 0) {
            Choose(m_nHot);
        }
        break;
    case VK_ESCAPE:
        CloseDialog();
        break;
    default:
        break;
    }
}
