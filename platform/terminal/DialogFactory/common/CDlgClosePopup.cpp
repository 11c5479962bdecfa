/*
 * Runs a small mouse-driven popup window that is shown and hidden again rather than closed after
 * each use. SetParam has to come before a show request, because position, heading and receiver are
 * read from the copy it stores. Painting and hit testing both take their rows from GetEntryRect,
 * so what is highlighted is what a click chooses. One timer does the delayed hiding: a hide
 * request or the mouse leaving starts it, and a show request, a mouse move or a choice stops it.
 */
#include "CDlgClosePopup.h"

#include "CPackager.h"
#include "CPaletteAccess.h"
#include "TerminalDialogMsg.h"
#include "TradeDialogCommonIds.h"

#include <algorithm>

namespace {

constexpr int kRowHeight = 28;
constexpr int kMinWidth = 88;
const wchar_t* const kEntries[CDlgClosePopup::kEntryCount] = {L"平仓 1/3", L"平仓 1/2", L"全部平仓"};

} // namespace

BEGIN_MESSAGE_MAP(CDlgClosePopup, CNrvDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEACTIVATE()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
ON_MESSAGE(WM_CLOSE_BTN_POPUP, &CDlgClosePopup::OnPopupCommand)
END_MESSAGE_MAP()

CDlgClosePopup::CDlgClosePopup(CWnd* pParentWnd) : CNrvDialog(IDD_CLOSE_BTN_POPUP, pParentWnd) {}

BOOL CDlgClosePopup::SetParam(IUnknown* pParam) {
    auto* box = CPackager<MENU_POSITION_DLG_PARAM>::FromUnknown(pParam);
    if (box == nullptr) {
        return FALSE;
    }
    box->AddRef();
    m_param = box->GetData();
    box->Release();
    return TRUE;
}

BOOL CDlgClosePopup::OnInitDialog() {
    CNrvDialog::OnInitDialog();
    m_skin = DialogSkin::Current();
    m_nScale = CPaletteAccess::ScalePercent();
    SetWindowText(L"平仓");
    // FALSE keeps the dialog manager from setting the focus to a control.
    return FALSE;
}

// Enter reaches a dialog as IDOK; it is swallowed here, so entries are chosen by mouse alone.
void CDlgClosePopup::OnOK() {}

void CDlgClosePopup::OnCancel() {
    ShowWindow(SW_HIDE);
}

int CDlgClosePopup::HeadingHeight() const {
    return m_param.strTitle.IsEmpty() ? 0 : ScaleValue(24);
}

CRect CDlgClosePopup::GetEntryRect(int index) const {
    CRect client;
    GetClientRect(&client);
    // At 100 % without a title, entry 1 spans 2 + 28 = 30 to 58; a title moves it down by 24.
    const int top = ScaleValue(2) + HeadingHeight() + index * ScaleValue(kRowHeight);
    return CRect(client.left + 1, top, client.right - 1, top + ScaleValue(kRowHeight));
}

int CDlgClosePopup::HitTest(CPoint point) const {
    for (int i = 0; i < kEntryCount; ++i) {
        if (GetEntryRect(i).PtInRect(point)) {
            return i;
        }
    }
    return -1;
}

LRESULT CDlgClosePopup::OnPopupCommand(WPARAM wParam, LPARAM lParam) {
    if (lParam == 1) {
        // Hiding waits for the timer, which leaves time to move the cursor from the button onto
        // the popup.
        SetTimer(kHideTimer, 250);
        return 0;
    }
    if (!m_param.bShow) {
        return 0;
    }
    // A hide still pending from an earlier leave would otherwise close the popup just after it is
    // shown.
    KillTimer(kHideTimer);
    m_skin = DialogSkin::Current();
    m_nScale = CPaletteAccess::ScalePercent();
    m_nHot = -1;
    const int width = std::max(static_cast<int>(wParam), ScaleValue(kMinWidth));
    const int height = ScaleValue(4) + HeadingHeight() + kEntryCount * ScaleValue(kRowHeight);
    SetWindowPos(&CWnd::wndTopMost, m_param.x, m_param.y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate(FALSE);
    return 0;
}

void CDlgClosePopup::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kHideTimer) {
        CNrvDialog::OnTimer(nIDEvent);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    // While the cursor is inside, the timer keeps running and the test repeats at the next tick.
    if (!window.PtInRect(cursor)) {
        KillTimer(kHideTimer);
        ShowWindow(SW_HIDE);
    }
}

void CDlgClosePopup::Choose(int index) {
    KillTimer(kHideTimer);
    // Hidden before the receiver is told, so the popup is already gone when a callback runs.
    ShowWindow(SW_HIDE);
    const int kind = index + 1;
    // The callback wins over the window when both are set. The kind is the index plus one: 1 a
    // third, 2 half, 3 all.
    if (m_param.callback) {
        m_param.callback(kind);
    } else if (m_param.hWnd != nullptr && ::IsWindow(m_param.hWnd)) {
        ::PostMessageW(m_param.hWnd, WM_POSITION_CLOSE_SELECTED, 0, kind);
    }
}

// OnPaint fills the whole client area through a memory DC, so erasing first would only add
// flicker.
BOOL CDlgClosePopup::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgClosePopup::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC memory(paint, client);
    CDC& dc = memory.GetDC();
    dc.FillSolidRect(&client, m_skin.background);
    dc.SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont =
        dc.SelectObject(m_skin.textFont != nullptr ? m_skin.textFont : ::GetStockObject(DEFAULT_GUI_FONT));
    if (!m_param.strTitle.IsEmpty()) {
        CRect rcHeading(client.left + ScaleValue(10), ScaleValue(2), client.right, ScaleValue(2) + HeadingHeight());
        dc.SetTextColor(m_skin.mutedText);
        dc.DrawText(m_param.strTitle, &rcHeading, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (int i = 0; i < kEntryCount; ++i) {
        const CRect row = GetEntryRect(i);
        if (i == m_nHot) {
            dc.FillSolidRect(&row, m_skin.hotBk);
        }
        dc.SetTextColor(i == m_nHot ? m_skin.accent : m_skin.text);
        CRect rcText = row;
        dc.DrawText(kEntries[i], -1, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.SelectObject(oldFont);
    CBrush frame(m_skin.splitLine);
    dc.FrameRect(&client, &frame);
}

int CDlgClosePopup::OnMouseActivate(CWnd*, UINT, UINT) {
    return MA_NOACTIVATE;
}

void CDlgClosePopup::OnMouseMove(UINT, CPoint point) {
    // TrackMouseEvent reports one leave per request, so OnMouseLeave clears the flag and the next
    // move asks again.
    if (!m_bTracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_bTracking = ::TrackMouseEvent(&track) != FALSE;
    }
    KillTimer(kHideTimer);
    const int hot = HitTest(point);
    if (hot != m_nHot) {
        m_nHot = hot;
        Invalidate(FALSE);
    }
}

void CDlgClosePopup::OnMouseLeave() {
    m_bTracking = false;
    m_nHot = -1;
    Invalidate(FALSE);
    SetTimer(kHideTimer, 250);
}

void CDlgClosePopup::OnLButtonUp(UINT, CPoint point) {
    const int index = HitTest(point);
    if (index >= 0) {
        Choose(index);
    }
}
