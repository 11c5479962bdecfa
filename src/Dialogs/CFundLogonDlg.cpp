/*
 * Runs and paints the account box: an edit, an arrow and a drop-down list that work through window
 * messages. An arrow click reaches ShowDropDown, which places the list under the box. The list
 * answers with select, closed and delete messages, which update the edit and the arrow, and the
 * login dialog is told of a selection or deletion by a posted message. Notifications from the edit
 * set m_bFocused, while m_bOpen follows the list; OnPaint chooses icon, border and underline from
 * these two. OnCreate makes the edit, the arrow and the list object, so calls that need them do
 * nothing before it.
 */
#include "CFundLogonDlg.h"

#include "CLightCanvas.h"
#include "CPaletteAccess.h"
#include "ColorConfig.h"
#include "EditFonts.h"
#include "GlobalConfig.h"
#include "TradeControlMsg.h"
#include "resource.h"

#include <gdiplus.h>

namespace {

constexpr COLORREF kAccent = RGB(0xFD, 0x6B, 0x3A);
constexpr COLORREF kDisabledText = RGB(0x88, 0x86, 0x86);
constexpr COLORREF kNoColour = static_cast<COLORREF>(-1);
// One row of the list at 100 %; ShowDropDown also derives the height of the whole drop-down from
// it.
constexpr int kItemHeight = 37;

} // namespace

BEGIN_MESSAGE_MAP(CFundLogonDlg, CDialog)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_SHOWWINDOW()
ON_MESSAGE(WM_TC_BUTTON_CLICK, &CFundLogonDlg::OnButtonClick)
ON_MESSAGE(WM_FUNDLIST_SELECT, &CFundLogonDlg::OnListSelect)
ON_MESSAGE(WM_FUNDLIST_CLOSED, &CFundLogonDlg::OnListClosed)
ON_MESSAGE(WM_FUNDLIST_DELETE, &CFundLogonDlg::OnListDelete)
END_MESSAGE_MAP()

CFundLogonDlg::CFundLogonDlg(CWnd* pParent) : CDialog(IDD_FUND_ACCOUNT_BOX, pParent) {
    m_bkBrush.CreateSolidBrush(m_bkColour);
}

// The window has to go while this class is still whole: once the base destructor runs, OnDestroy
// would no longer be reached and m_pList would already be gone.
CFundLogonDlg::~CFundLogonDlg() {
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

// The old brush is deleted first because a CBrush holds one handle at a time. The children are
// redrawn too, since the edit gets its background from this brush through OnCtlColor.
void CFundLogonDlg::SetBkColor(COLORREF colour) {
    m_bkColour = colour;
    m_bkBrush.DeleteObject();
    m_bkBrush.CreateSolidBrush(colour);
    if (m_hWnd != nullptr) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

void CFundLogonDlg::SetBorderColor(COLORREF colour) {
    m_borderColour = colour;
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

void CFundLogonDlg::SetTextColor(COLORREF colour) {
    m_textColour = colour;
    if (m_edit.GetSafeHwnd() != nullptr) {
        m_edit.Invalidate();
    }
}

// The colours go straight to the list object and are not kept here, so a call before OnCreate has
// no effect.
void CFundLogonDlg::SetListColors(COLORREF background, COLORREF text, COLORREF hotBackground, COLORREF border) {
    if (m_pList != nullptr) {
        m_pList->SetColors(background, text, hotBackground, border);
    }
}

int CFundLogonDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    CreateEditFont(m_passwordFont, L"宋体", Scale(14));
    CreateEditFont(m_textFont, EditTextFace(), Scale(14));
    // The 10 by 10 rectangles here and for the arrow are placeholders; OnSize computes the real
    // places.
    if (m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), this, IDC_ACCOUNT)) {
        m_edit.SetDefaultText(m_defaultText);
        m_edit.SetTextFont(m_textFont);
        m_edit.SetPasswordFont(m_passwordFont);
        HFONT defaultFont = GlobalConfig::g_pFontText != nullptr
                                ? static_cast<HFONT>(GlobalConfig::g_pFontText->GetSafeHandle())
                                : CPaletteAccess::Font(L"CommonFont.ChineseCharacters");
        m_edit.SetDefaultTextFont(defaultFont);
        m_edit.SetStandardPasteText(m_bStandardPaste);
    }
    // The arrow shares the edit's id, the only one ShowDropDown accepts.
    if (m_arrow.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, IDC_ACCOUNT)) {
        m_arrow.SetScale(m_scale);
        m_arrow.SetImage(L"Common.ArrowDown", 16, 3);
    }
    m_bOpen = false;
    // Only the list object is made here. Entries, colours and masking can be handed to it before
    // it has a window.
    m_pList = std::make_unique<CFundListWnd>(this, nullptr, m_bListStyle ? TRUE : FALSE);
    m_pList->SetScale(m_scale);
    m_pList->SetItemHeight(Scale(kItemHeight));
    m_pList->SetEditPtr(&m_edit);
    m_pList->SetLeftOffset(Scale(m_textInset + 3));
    m_pIcon = CPaletteAccess::Image(L"Fund.Account");
    return 0;
}

void CFundLogonDlg::OnDestroy() {
    if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr) {
        m_pList->DestroyWindow();
    }
    CDialog::OnDestroy();
}

// A child box never ends itself: Enter and Esc belong to the login dialog.
void CFundLogonDlg::OnOK() {}

void CFundLogonDlg::OnCancel() {}

// Posting instead of sending lets the box's own handler finish before the login dialog reacts.
void CFundLogonDlg::PostToOwner(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (CWnd* owner = GetParent()) {
        owner->PostMessage(message, wParam, lParam);
    }
}

CString CFundLogonDlg::GetAccountText() const {
    CString text;
    if (m_edit.GetSafeHwnd() != nullptr) {
        m_edit.GetWindowText(text);
    }
    return text;
}

void CFundLogonDlg::SetAccountText(const CString& text) {
    if (m_edit.GetSafeHwnd() != nullptr) {
        m_edit.SetWindowText(text);
    }
}

// The first account added to an empty box is the one shown: after "1001" and then "1002" the edit
// still holds "1001".
void CFundLogonDlg::AddEntry(const CString& text) {
    if (m_pList == nullptr) {
        return;
    }
    m_pList->AddString(text);
    if (GetAccountText().IsEmpty()) {
        SetAccountText(text);
    }
}

void CFundLogonDlg::SetHideAccount(bool hide) {
    if (m_edit.GetSafeHwnd() == nullptr || m_pList == nullptr) {
        return;
    }
    m_edit.ModifyStyleEx(hide ? 0 : WS_EX_TRANSPARENT, hide ? WS_EX_TRANSPARENT : 0);
    m_edit.SetPwdFlag(hide ? TRUE : FALSE);
    m_pList->ShowPassword(hide ? TRUE : FALSE);
}

void CFundLogonDlg::ResetContent() {
    if (m_pList != nullptr) {
        m_pList->ResetContent();
    }
}

void CFundLogonDlg::ResetBar(BOOL top) {
    if (m_pList != nullptr) {
        m_pList->ResetBar(top);
    }
}

int CFundLogonDlg::GetCursel() const {
    return m_pList != nullptr ? m_pList->GetCursel() : -1;
}

// Only asks the list to close. The arrow and m_bOpen change when WM_FUNDLIST_CLOSED arrives in
// OnListClosed.
void CFundLogonDlg::CloseDialog() {
    if (m_pList != nullptr) {
        m_pList->CloseDialog();
    }
}

void CFundLogonDlg::ShowDropDown(UINT id) {
    if (id != IDC_ACCOUNT || m_edit.GetSafeHwnd() == nullptr) {
        return;
    }
    // The edit takes the focus before the list appears, and SWP_NOACTIVATE leaves it there; losing
    // it would close the list again through the kill-focus notification.
    m_edit.SetFocus();
    m_edit.SetSel(0, -1);
    // The order of the tests matters: ListWindowMade must have supplied a window before its
    // visibility is asked. A list already open or still hiding is left alone.
    if (m_pList == nullptr || !ListWindowMade() || m_pList->IsWindowVisible() || m_pList->IsHiding()) {
        return;
    }
    CRect box;
    GetWindowRect(&box);
    // Three rows and one pixel: 3 * 37 + 1 = 112 at 100 %. At 150 % a row rounds to 56, which
    // gives 169.
    m_pList->SetWindowPos(&CWnd::wndTopMost, box.left, box.bottom, box.Width(), 3 * Scale(kItemHeight) + 1,
                          SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_arrow.SetImage(L"Common.ArrowUp", 16, 3);
    m_bOpen = true;
    Invalidate(FALSE);
}

// The list's window is made when it first drops down: the login dialog need not wait for a window nobody has opened.
bool CFundLogonDlg::ListWindowMade() {
    return m_pList->GetSafeHwnd() != nullptr || m_pList->Create(IDD_FUND_LIST, this);
}

void CFundLogonDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    if (m_edit.GetSafeHwnd() == nullptr) {
        return;
    }
    const int editX = Scale(m_textInset);
    // For a box of 250 by 40 at 100 % with an inset of 33, the edit starts at (33, 12 + 2 - 5 = 9)
    // and is 177 wide and 25 high. The arrow then sits at (224, 12).
    const int editY = (cy - Scale(16)) / 2 + Scale(2) - Scale(5);
    m_edit.MoveWindow(editX, editY, cx - Scale(40) - editX, cy - Scale(6) - editY);
    m_arrow.MoveWindow(cx - Scale(40) + Scale(14), (cy - Scale(16)) / 2, Scale(16), Scale(16));
    if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr && !m_pList->IsWindowVisible()) {
        m_pList->MoveWindow(0, 0, 10, 10);
    }
}

// OnPaint fills the whole client area from a memory DC, so erasing first would only add flicker.
BOOL CFundLogonDlg::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CFundLogonDlg::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC memory(paint, client);
    CDC& dc = memory.GetDC();
    // Declared after the memory DC, so it is destroyed first and restores that DC while it still
    // exists.
    CLightCanvas canvas(&dc);
    const int W = client.Width();
    const int H = client.Height();
    canvas.FillSolidRect(client, m_bkColour);
    const int iconX = Scale(m_iconInset);
    DrawImageFrame(&dc, m_bFocused ? m_iconHover.Get() : m_pIcon,
                   CRect(iconX, H - Scale(24), iconX + Scale(14), H - Scale(24) + Scale(14)), 0, 1, 0);
    if (m_bOpen && m_borderColour != kNoColour) {
        canvas.FrameRect(client, m_borderColour);
        // Overdraws the bottom edge of the frame so that the box opens towards the list below.
        // LineTo leaves out its end point: at a width of 200, pixels 1 to 198 are covered and both
        // corners stay.
        canvas.DrawLine(1, H - 1, m_bkColour, 1, W - 1, H - 1);
    }
    // The focus wins over the border colour, so a box without a border still gets its underline
    // while it is focused.
    const COLORREF underline = m_bFocused ? kAccent : m_borderColour;
    if (underline != kNoColour) {
        canvas.DrawLine(iconX, H - 1, underline, 1, W - iconX + 1, H - 1);
    }
}

HBRUSH CFundLogonDlg::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_STATIC) {
        // A disabled edit asks as a static.
        pDC->SetBkColor(m_bkColour);
        pDC->SetTextColor(nCtlColor == CTLCOLOR_EDIT ? m_textColour : kDisabledText);
    }
    return static_cast<HBRUSH>(m_bkBrush.GetSafeHandle());
}

// The list is a topmost window placed in screen coordinates, so it is closed explicitly when the
// box is hidden.
void CFundLogonDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow) {
        CloseDialog();
    }
}

LRESULT CFundLogonDlg::OnButtonClick(WPARAM wParam, LPARAM) {
    ShowDropDown(static_cast<UINT>(wParam));
    return 0;
}

// The text is taken from the pointer before the message is posted, and the pointer is not passed
// on; the login dialog can read the choice from the edit.
LRESULT CFundLogonDlg::OnListSelect(WPARAM, LPARAM lParam) {
    if (const auto* text = reinterpret_cast<const CString*>(lParam)) {
        SetAccountText(*text);
    }
    PostToOwner(WM_ACCOUNT_SELECTED);
    return 0;
}

LRESULT CFundLogonDlg::OnListClosed(WPARAM, LPARAM) {
    m_arrow.SetImage(L"Common.ArrowDown", 16, 3);
    m_bOpen = false;
    Invalidate(FALSE);
    return 0;
}

// Keeps the edit on an account that is still listed. With "1002" and "1003" left, "1003" stays,
// while a deleted "1001" gives way to "1002"; an empty list empties the edit. The login dialog is
// told afterwards, so it finds the new text.
LRESULT CFundLogonDlg::OnListDelete(WPARAM wParam, LPARAM lParam) {
    if (m_pList != nullptr) {
        const std::vector<CString> entries = m_pList->GetCurrentTexts();
        const CString current = GetAccountText();
        // With hidden accounts the edit holds an entry as the list shows it, masked; that one is still listed too,
        // and replacing it would switch the login to another account behind the user's back.
        bool listed = false;
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            listed = listed || entries[static_cast<size_t>(i)] == current || m_pList->GetDisplayText(i) == current;
        }
        if (!listed) {
            SetAccountText(entries.empty() ? CString() : entries.front());
        }
    }
    PostToOwner(WM_ACCOUNT_DELETED, wParam, lParam);
    return 0;
}

BOOL CFundLogonDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The cast to EDITCTRL_NOTIFY below holds only for the edit's own notifications; others go to
    // the base class.
    if (header == nullptr || header->hwndFrom != m_edit.GetSafeHwnd()) {
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    const auto* notify = reinterpret_cast<const EDITCTRL_NOTIFY*>(lParam);
    const bool listWindow = m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr;
    switch (header->code) {
    case EDITCTRL_NOTIFY_SETFOCUS:
        m_bFocused = true;
        Invalidate(FALSE);
        break;
    case EDITCTRL_NOTIFY_KILLFOCUS:
        m_bFocused = false;
        Invalidate(FALSE);
        CloseDialog();
        break;
    case EDITCTRL_NOTIFY_KEYDOWN:
        if (listWindow && m_pList->IsWindowVisible()) {
            // The focus stays in the edit, so the open list gets its keys from here. The lParam is
            // rebuilt as WM_KEYDOWN packs it: flags 0x50 and a repeat count of 1 give 0x00500001.
            m_pList->SendMessage(WM_KEYDOWN, notify->nChar,
                                 static_cast<LPARAM>(notify->nFlags) << 16 | notify->nRepCnt);
        }
        break;
    case EDITCTRL_NOTIFY_LBUTTONDOWN:
        CloseDialog();
        break;
    case EDITCTRL_NOTIFY_MOUSEWHEEL:
        if (listWindow) {
            // A wheel notification becomes a single arrow key, whatever its distance: -120 and
            // -240 both send one VK_DOWN.
            m_pList->SendMessage(WM_KEYDOWN, notify->zDelta < 0 ? VK_DOWN : VK_UP, 0);
        }
        break;
    default:
        break;
    }
    *pResult = 0;
    return TRUE;
}

// Runs before the message is translated. Returning TRUE for the space key therefore also prevents
// the WM_CHAR that would put it into the edit.
BOOL CFundLogonDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_TAB:
            PostToOwner(WM_ACCOUNT_TAB);
            return TRUE;
        case VK_ESCAPE:
            // With the drop-down open, Esc only closes it; the login dialog's Esc would end the program.
            if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr && m_pList->IsWindowVisible()) {
                CloseDialog();
                return TRUE;
            }
            PostToOwner(WM_KEYDOWN, pMsg->wParam, 0);
            return TRUE;
        case VK_RETURN:
            PostToOwner(WM_KEYDOWN, pMsg->wParam, 0);
            return TRUE;
        case VK_SPACE:
            PostToOwner(WM_ACCOUNT_SPACE);
            return TRUE;
        default:
            break;
        }
    }
    // The login dialog does the dialog keys of the whole form.
    return FALSE;
}
