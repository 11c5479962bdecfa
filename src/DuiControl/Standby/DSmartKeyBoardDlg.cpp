/*
 * Joins a plain edit and a popup suggestion list into one keyboard dialog that works for its owner
 * control. The edit's notifications arrive in OnNotify, which shows, hides or steers the list and
 * passes focus and text changes on to the owner; a pick comes back from the list as
 * WM_SUGGEST_SELECTED and goes the same way. Layout places the edit over the client area and must
 * run again whenever the size or the font changes.
 */
#include "DSmartKeyBoardDlg.h"

#include "CPaintManagerUI.h"
#include "DSmartKeyBorad.h"
#include "NrPaletteAccess.h"
#include "ScopedSelection.h"
#include "SmartKeyboardMessages.h"

#include <algorithm>

namespace {

// A child dialog without controls: style, extended style, no items, no size, then no menu, class or title.
alignas(4) const WORD kTemplate[] = {
    LOWORD(WS_CHILD | WS_VISIBLE), HIWORD(WS_CHILD | WS_VISIBLE), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

} // namespace

BEGIN_MESSAGE_MAP(DSmartKeyBoardDlg, CNrvDialog)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_KEYDOWN()
ON_WM_SHOWWINDOW()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_SUGGEST_SELECTED, &DSmartKeyBoardDlg::OnSuggestSelected)
END_MESSAGE_MAP()

DSmartKeyBoardDlg::DSmartKeyBoardDlg(DSmartKeyBorad* pOwner)
    : CNrvDialog(kTemplateId, nullptr), m_pOwner(pOwner), m_edit(pOwner), m_list(this) {}

// The list was created with the desktop window as its parent, so destroying the dialog does not
// take it along; it has to be destroyed here.
DSmartKeyBoardDlg::~DSmartKeyBoardDlg() {
    if (m_list.m_hWnd != nullptr) {
        m_list.DestroyWindow();
    }
}

BOOL DSmartKeyBoardDlg::CreateOver(CWnd* pParentWnd) {
    return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(kTemplate), pParentWnd);
}

int DSmartKeyBoardDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CNrvDialog::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    m_hFont = NrPaletteAccess::Font(L"DirozOvere.SmartKeyboard.Name");
    // ES_MULTILINE is needed although the field shows one line: an edit accepts the formatting
    // rectangle that Layout sets with SetRect only in multiline mode.
    m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(), this, kEditId);
    m_edit.SendMessage(WM_SETFONT,
                       reinterpret_cast<WPARAM>(m_hFont != nullptr ? m_hFont : GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    // A child of this dialog would be clipped to its small client area. With the desktop as parent
    // the list can hang below the field, but it no longer follows the dialog when that is moved,
    // hidden or destroyed.
    m_list.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), CWnd::GetDesktopWindow(), kListId);
    m_list.SetEdit(&m_edit);
    m_list.ShowWindow(SW_HIDE);
    return 0;
}

BOOL DSmartKeyBoardDlg::OnInitDialog() {
    CNrvDialog::OnInitDialog();
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // FALSE tells the dialog manager not to move the focus itself, so creating the dialog does not
    // take it from another control.
    return FALSE;
}

void DSmartKeyBoardDlg::SetColors(COLORREF background, COLORREF text) {
    m_background = background;
    m_text = text;
    // The old brush must be deleted first, since a CBrush that still holds a handle cannot take a
    // new one.
    m_backgroundBrush.DeleteObject();
    m_backgroundBrush.CreateSolidBrush(background);
    m_edit.SetColors(background, text);
    Invalidate();
}

void DSmartKeyBoardDlg::SetEditFont(HFONT font) {
    m_hFont = font;
    m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The vertical offset of the text depends on the font's height, so it is worked out again.
    Layout();
}

void DSmartKeyBoardDlg::ApplySkin() {
    if (HFONT font = NrPaletteAccess::Font(L"DirozOvere.SmartKeyboard.Name")) {
        SetEditFont(font);
    }
    m_list.ApplySkin();
    Layout();
}

void DSmartKeyBoardDlg::Layout() {
    // WM_SIZE can arrive before OnCreate has made the edit, and there is nothing to lay out until
    // then.
    if (m_hWnd == nullptr || m_edit.m_hWnd == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    m_edit.MoveWindow(&client);
    int fontHeight = 0;
    {
        CClientDC dc(&m_edit);
        const ScopedSelection font(dc.GetSafeHdc(), m_hFont != nullptr ? m_hFont : GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics{};
        dc.GetTextMetrics(&metrics);
        fontHeight = metrics.tmHeight;
    }
    // The text sits in the middle of the field, a little in from its left edge.
    CRect format = client;
    // With a client height of 24 and a font height of 16 the text starts 4 pixels down. A font
    // taller than the field would give a negative offset, which max turns into 0.
    format.OffsetRect(m_nLeftMargin, std::max(0, client.Height() - fontHeight) / 2);
    m_edit.SetRect(&format);
    CRect window;
    GetWindowRect(&window);
    // For a dialog 200 wide at screen x 100 this gives a list at x 99, 202 wide. ShowList sets its
    // own position and width later, so these values hold only until the list is next shown.
    m_list.MoveWindow(window.left - 1, window.bottom + 1, window.Width() + 2, 186, FALSE);
}

void DSmartKeyBoardDlg::OnSize(UINT, int, int) {
    Layout();
}

void DSmartKeyBoardDlg::OnPaint() {
    CPaintDC paint(this);
    CMemDC memory(paint, this);
    CRect client;
    GetClientRect(&client);
    memory.GetDC().FillSolidRect(&client, m_background);
}

BOOL DSmartKeyBoardDlg::OnEraseBkgnd(CDC*) {
    // Reporting the background as erased avoids flicker, because OnPaint fills the whole client
    // area through a memory DC.
    return TRUE;
}

// Keys that reach the dialog itself are passed to the edit. MAKELPARAM puts the message's lParam
// together again: repeat count in the low word, flags in the high word.
void DSmartKeyBoardDlg::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    m_edit.SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
}

void DSmartKeyBoardDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
    if (!bShow) {
        // The list is not a child of this dialog and would otherwise stay on the screen alone.
        HideList();
    }
    CNrvDialog::OnShowWindow(bShow, nStatus);
}

HBRUSH DSmartKeyBoardDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (pWnd != nullptr && pWnd->m_hWnd == m_edit.m_hWnd) {
        CRect client;
        m_edit.GetClientRect(&client);
        pDC->FillRect(&client, &m_backgroundBrush);
        pDC->SetBkColor(m_background);
    }
    // The edit chooses its text colour and brush itself.
    return CNrvDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL DSmartKeyBoardDlg::PreTranslateMessage(MSG* pMsg) {
    // Escape is caught before the dialog manager can turn it into a cancel command, and the edit
    // gets it as an ordinary key.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        m_edit.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        return TRUE;
    }
    return CNrvDialog::PreTranslateMessage(pMsg);
}

void DSmartKeyBoardDlg::ShowList() {
    if (m_pOwner == nullptr || m_list.m_hWnd == nullptr || m_list.IsWindowVisible()) {
        return;
    }
    // GetPos is relative to the paint window, while the list needs screen coordinates. A control
    // with left 50 and bottom 40 in a window whose client origin is at 300, 200 puts the list at
    // 348, 239.
    CRect rc = m_pOwner->GetPos();
    POINT origin{0, 0};
    if (CPaintManagerUI* manager = m_pOwner->GetManager()) {
        ::ClientToScreen(manager->GetPaintWindow(), &origin);
    }
    rc.OffsetRect(origin.x, origin.y);
    // SWP_NOACTIVATE leaves the focus in the edit; losing it would send INPUT_EDIT_KILLFOCUS,
    // which hides the list again.
    m_list.SetWindowPos(&wndTopMost, rc.left - 2, rc.bottom - 1, m_nListWidth, 187, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void DSmartKeyBoardDlg::HideList() {
    if (m_list.m_hWnd != nullptr) {
        m_list.ShowWindow(SW_HIDE);
    }
}

BOOL DSmartKeyBoardDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notify = reinterpret_cast<const InputEditNotify*>(lParam);
    // pData may be read only after the sender's id matched, and its type then depends on the code.
    // Other notifications go to the base class.
    if (notify == nullptr || notify->hdr.idFrom != kEditId || m_pOwner == nullptr) {
        return CNrvDialog::OnNotify(wParam, lParam, pResult);
    }
    switch (notify->hdr.code) {
    case INPUT_EDIT_SETFOCUS:
        m_pOwner->SendControlNotify(DUI_MSGTYPE_SETFOCUS);
        break;
    case INPUT_EDIT_KILLFOCUS:
        HideList();
        m_pOwner->SendControlNotify(DUI_MSGTYPE_KILLFOCUS);
        break;
    case INPUT_EDIT_KEY:
        OnEditKey(*static_cast<const InputEditKey*>(notify->pData));
        break;
    case INPUT_EDIT_WHEEL:
        if (m_list.m_hWnd != nullptr) {
            const short delta = static_cast<const InputEditWheel*>(notify->pData)->zDelta;
            // Only the wheel's direction counts: a delta of -120 and one of -240 both move down by
            // a single key press.
            m_list.SendMessage(WM_KEYDOWN, delta < 0 ? VK_DOWN : VK_UP, 0);
        }
        break;
    // Here pData points to a pointer to the text, hence the double indirection. The list is shown
    // before the owner searches, because the owner hides it again when the text is an exact code;
    // the other way round it would stay open.
    case INPUT_EDIT_TEXT: {
        const wchar_t* text = *static_cast<const wchar_t* const*>(notify->pData);
        if (text != nullptr && *text != L'\0') {
            ShowList();
        } else {
            HideList();
        }
        m_pOwner->OnKeyboardMessage(kKeyboardTextChanged, 0, 0);
        break;
    }
    default:
        break;
    }
    *pResult = 0;
    return TRUE;
}

void DSmartKeyBoardDlg::OnEditKey(const InputEditKey& key) {
    // With the list closed, Enter and Tab ask the owner to move on, and other keys have no effect
    // here.
    if (m_list.m_hWnd == nullptr || !m_list.IsWindowVisible()) {
        if (key.nChar == VK_RETURN || key.nChar == VK_TAB) {
            m_pOwner->SendControlNotify(DUI_MSGTYPE_TAB);
        }
        return;
    }
    // Enter with the list open but no row chosen does nothing: it neither picks a contract nor
    // moves on.
    if (key.nChar == VK_RETURN && !m_list.HasSelection()) {
        return;
    }
    m_list.SendMessage(WM_KEYDOWN, key.nChar, MAKELPARAM(key.nRepCnt, key.nFlags));
}

LRESULT DSmartKeyBoardDlg::OnSuggestSelected(WPARAM wParam, LPARAM lParam) {
    // lParam carries the cookie of the picked contract, which the owner exchanges for the record.
    return m_pOwner != nullptr ? m_pOwner->OnKeyboardMessage(kKeyboardStockChosen, wParam, lParam) : 0;
}
