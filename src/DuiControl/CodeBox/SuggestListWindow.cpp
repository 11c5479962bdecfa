/*
 * Keeps a search's results in m_results and lets m_paging decide which of them the window shows. A
 * search refills the results, resets the paging, lays out the scroll bar and repaints; keys, wheel
 * and pointer then move the page or the hovered row. Painting reads the bar rectangles that
 * LayoutBar stored, so the handlers that move the page call LayoutBar before Repaint. A chosen row
 * is stored through StockChoice, and the owner receives the returned cookie before the list is
 * hidden. Derived classes supply the search, page step, scroll track, row details and thumb.
 */
#include "SuggestListWindow.h"

#include "HotKeyService.h"
#include "ScopedSelection.h"
#include "StockChoice.h"

BEGIN_MESSAGE_MAP(SuggestListWindow, CWnd)
ON_WM_CREATE()
ON_WM_MOUSEACTIVATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

SuggestListWindow::SuggestListWindow(int rowHeight, int barWidth, int codeInset)
    : m_nRowHeight(rowHeight), m_nBarWidth(barWidth), m_nCodeInset(codeInset) {}

SuggestListWindow::~SuggestListWindow() = default;

// Find returns the position of the match or -1, so a name that begins with the word, at position
// 0, counts too.
bool SuggestListWindow::IsContinuousName(const KeyboardItemInfo& item) {
    const CString name(item.szName);
    return name.Find(L"连续") >= 0 || name.Find(L"主力") >= 0;
}

// The whole code must match, whatever its case: "rb2501" equals the upper-cased text "RB2501",
// while "RB25" does not.
bool SuggestListWindow::HasCode(const KeyboardItemInfo& item, const CString& text) {
    return CString(item.szCode).CompareNoCase(text) == 0;
}

// Without the service it returns 0 before touching out or the results, so the list on screen stays
// as it was. A null text is searched as an empty one.
int SuggestListWindow::Search(const wchar_t* text, tagTradeStockName& out) {
    const HotKeyService wizard;
    if (!wizard) {
        return 0;
    }
    out = tagTradeStockName{};
    m_results.clear();
    CString upper(text != nullptr ? text : L"");
    upper.MakeUpper();
    // Collect must run before ShowResults, which takes the new row count and paints from
    // m_results.
    const int hit = Collect(wizard, upper, out);
    ShowResults();
    return hit;
}

int SuggestListWindow::TakeHit(const KeyboardItemInfo& item, tagTradeStockName& out) {
    m_results = {item};
    out = StockChoice::ToStockRecord(item);
    return 1;
}

// Before the window exists the rectangle stays empty and the paging is reset with height 0; OnSize
// supplies the number of rows once there is a client area.
void SuggestListWindow::ShowResults() {
    CRect client;
    if (m_hWnd != nullptr) {
        GetClientRect(&client);
    }
    m_paging.Reset(static_cast<int>(m_results.size()), client.Height());
    LayoutBar();
    Repaint();
}

void SuggestListWindow::LayoutBar() {
    CRect client;
    if (m_hWnd != nullptr) {
        GetClientRect(&client);
    }
    m_paging.Layout(ScrollTrack(client), m_nBarWidth);
}

void SuggestListWindow::Repaint() {
    if (m_hWnd != nullptr) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void SuggestListWindow::HideList() {
    if (m_hWnd != nullptr) {
        ShowWindow(SW_HIDE);
    }
}

// HasSelection guards the index into m_results: the selected row may lie below the last result of
// a short list. The hover is cleared so that the list does not come back with an old highlight.
void SuggestListWindow::SelectCurrent() {
    if (!HasOwner() || !m_paging.HasSelection()) {
        return;
    }
    HandOver(StockChoice::Store(m_results[static_cast<size_t>(m_paging.SelectedIndex())]));
    m_nHover = -1;
    HideList();
}

int SuggestListWindow::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    return 0;
}

// The click does not activate the window but is still delivered, so OnLButtonDown gets it.
int SuggestListWindow::OnMouseActivate(CWnd*, UINT, UINT) {
    return MA_NOACTIVATE;
}

// Reports the background as erased, since OnPaint fills the whole client area itself; erasing
// first would flicker.
BOOL SuggestListWindow::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// The number of visible rows has to be set first, because the bar is laid out for the page it
// describes.
void SuggestListWindow::OnSize(UINT, int, int cy) {
    m_paging.SetClientHeight(cy, m_nRowHeight);
    LayoutBar();
}

void SuggestListWindow::Navigate(UINT key) {
    if (m_paging.OnKey(key, PageStep())) {
        LayoutBar();
        Repaint();
    }
}

void SuggestListWindow::OnKeyDown(UINT nChar, UINT, UINT) {
    switch (nChar) {
    case VK_RETURN:
        SelectCurrent();
        break;
    case VK_ESCAPE:
        m_nHover = -1;
        HideList();
        break;
    default:
        Navigate(nChar);
        break;
    }
}

// Just the sign of the delta counts: 120 and 240 both give a single page key, moved by PageStep
// like the keyboard's.
BOOL SuggestListWindow::OnMouseWheel(UINT, short zDelta, CPoint) {
    Navigate(zDelta > 0 ? VK_PRIOR : VK_NEXT);
    return TRUE;
}

// The derived class is asked first, since a press that closed the list must not also move the page
// or pick a row. The track and thumb come next, and what is left is tried as a row.
void SuggestListWindow::OnLButtonDown(UINT, CPoint point) {
    if (ClosesOnPressAt(point)) {
        return;
    }
    if (PtInRect(&m_paging.UpperTrack(), point)) {
        Navigate(VK_PRIOR);
    } else if (PtInRect(&m_paging.LowerTrack(), point)) {
        Navigate(VK_NEXT);
    } else if (PtInRect(&m_paging.Thumb(), point)) {
        m_paging.BeginDrag(point.y);
        // For a thumb that lights up while it is dragged.
        Repaint();
    } else {
        PickRowAt(point);
    }
}

// Windows can send the second of two quick presses as a double-click instead of a button-down.
// Presses in the bar are left out, so quick clicks on the track pick no row.
void SuggestListWindow::OnLButtonDblClk(UINT, CPoint point) {
    if (!ClosesOnPressAt(point) && !m_paging.InBar(point)) {
        PickRowAt(point);
    }
}

// A visible row can still be empty: with 3 results on a page of 10, row 5 is selected here, but
// SelectCurrent then finds no result 5 and hands nothing over.
void SuggestListWindow::PickRowAt(CPoint point) {
    CRect client;
    GetClientRect(&client);
    const int row = m_paging.RowAt(point, client, m_nRowHeight, m_nBarWidth);
    if (row >= 0 && row < m_paging.VisibleRows()) {
        m_paging.SelectRow(row);
        SelectCurrent();
    }
}

void SuggestListWindow::OnLButtonUp(UINT, CPoint point) {
    if (!m_paging.IsDragging()) {
        return;
    }
    // The last move has to come before EndDrag, which resets the start of the drag that DragTo
    // measures from.
    m_paging.DragTo(point.y);
    m_paging.EndDrag();
    LayoutBar();
    Repaint();
}

void SuggestListWindow::OnMouseMove(UINT, CPoint point) {
    // A leave request is good for one WM_MOUSELEAVE, so it is made again on the first move after
    // the pointer has left. If it fails, the flag stays false and the next move retries.
    if (!m_bTracking) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_bTracking = TrackMouseEvent(&track) != FALSE;
    }
    bool repaint = FollowThumb(point);
    if (m_paging.IsDragging()) {
        m_paging.DragTo(point.y);
        LayoutBar();
        repaint = true;
    }
    CRect client;
    GetClientRect(&client);
    const int hover = m_paging.HoverRowAt(point, client, m_nRowHeight, m_nBarWidth);
    // The list repaints on a move just when the thumb, the page or the hovered row calls for it,
    // not for each pixel within a row.
    repaint = repaint || hover != m_nHover;
    m_nHover = hover;
    if (repaint) {
        Repaint();
    }
}

// Ends a drag as well: a pointer that comes back moves no page until the thumb is pressed again.
void SuggestListWindow::OnMouseLeave() {
    m_bTracking = false;
    m_paging.EndDrag();
    m_nHover = -1;
    OnPointerLeft();
}

// Rows start below the one-pixel border: with a row height of 24, row 2 spans 49 to 73. The right
// edge gives way to the bar while it is shown.
RECT SuggestListWindow::RowRect(int row) const {
    CRect client;
    GetClientRect(&client);
    const int right = client.right - 1 - (m_paging.IsBarShown() ? m_nBarWidth : 0);
    const int top = client.top + 1 + row * m_nRowHeight;
    return RECT{client.left + 1, top, right, top + m_nRowHeight};
}

void SuggestListWindow::OnPaint() {
    CPaintDC paint(this);
    CRect clip;
    if (paint.GetClipBox(&clip) == NULLREGION || clip.IsRectEmpty()) {
        return;
    }
    // Drawing goes to a memory bitmap that CMemDC copies to the window when it is destroyed, so no
    // half-painted list appears.
    CMemDC memory(paint, this);
    CDC& dc = memory.GetDC();
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_colours.background);
    CBrush border(m_colours.border);
    dc.FrameRect(&client, &border);
    dc.SetBkMode(TRANSPARENT);
    const ScopedSelection font(dc.GetSafeHdc(), m_hFont);
    const int first = m_paging.First();
    // Stops at the page's end or the last result, whichever comes first: with first 10, 8 visible
    // rows and 13 results, rows 0 to 2 are painted.
    for (int row = 0; row < m_paging.VisibleRows() && first + row < static_cast<int>(m_results.size()); ++row) {
        PaintRow(dc, row, m_results[static_cast<size_t>(first + row)]);
    }
    PaintOverRows(dc);
    if (m_results.empty()) {
        PaintPrompt(dc, RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom});
    }
    if (m_paging.IsBarShown()) {
        PaintThumb(dc);
    }
}

void SuggestListWindow::PaintRow(CDC& dc, int row, const KeyboardItemInfo& item) {
    const RECT rc = RowRect(row);
    COLORREF text = m_colours.normalText;
    // The selection wins over the hover when both fall on the same row.
    if (row == m_paging.Selected()) {
        dc.FillSolidRect(&rc, m_colours.selectedBk);
        text = m_colours.selectedText;
    } else if (row == m_nHover) {
        dc.FillSolidRect(&rc, m_colours.hoverBk);
        text = m_colours.hoverText;
    }
    dc.SetTextColor(text);
    RECT code = rc;
    code.left += m_nCodeInset;
    CString codeText;
    // Items whose market byte is 8 show their name in the code column.
    codeText.Format(L"%s", item.MarketByte() == 8 ? item.szName : item.szCode);
    dc.DrawText(codeText, &code, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    PaintRowDetails(dc, rc, item);
}

void SuggestListWindow::PaintPrompt(CDC& dc, const RECT& inner) {
    dc.SetTextColor(m_colours.promptText);
    CRect measured(inner);
    // DT_CALCRECT draws nothing but measures the wrapped height, which centres the text
    // vertically: 40 pixels of text in an inner height of 100 start 30 below its top.
    dc.DrawText(kPrompt, -1, &measured, DT_WORDBREAK | DT_CALCRECT);
    const int top = inner.top + (inner.bottom - inner.top - measured.Height()) / 2;
    RECT text{inner.left + 5, top, inner.right - 5, inner.bottom};
    dc.DrawText(kPrompt, -1, &text, DT_CENTER | DT_WORDBREAK);
}
