/*
 * Wraps an edit control so that its parent can drive a suggestion list from it. Keys, text
 * changes, focus changes and wheel turns are all sent to the parent as WM_NOTIFY with a code and a
 * data pointer, through Report. Keys that move the list stay away from the edit, and unwanted
 * characters are dropped before they reach the text. The context menu sends the edit's own
 * messages back to this window.
 */
#include "DInputEdit.h"

#include "SmartKeyboardMessages.h"

BEGIN_MESSAGE_MAP(DInputEdit, CEdit)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_MOUSEWHEEL()
ON_WM_CONTEXTMENU()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_CONTROL_REFLECT(EN_SETFOCUS, &DInputEdit::OnFocusGained)
ON_CONTROL_REFLECT(EN_KILLFOCUS, &DInputEdit::OnFocusLost)
ON_CONTROL_REFLECT(EN_CHANGE, &DInputEdit::OnTextChange)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

DInputEdit::DInputEdit(DSmartKeyBorad* pOwner) : m_pOwner(pOwner) {}

void DInputEdit::SetColors(COLORREF background, COLORREF text) {
    // The old brush must go first, because a CBrush that still holds a handle cannot take a new
    // one.
    m_background.DeleteObject();
    m_background.CreateSolidBrush(background);
    m_textColour = text;
    if (m_hWnd != nullptr) {
        RedrawWindow();
    }
}

HBRUSH DInputEdit::CtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(m_textColour);
    // The system uses the brush after this call returns, so it has to be a member and not a local.
    return m_background;
}

void DInputEdit::Report(UINT code, const void* data) {
    CWnd* parent = GetParent();
    if (parent == nullptr) {
        return;
    }
    // The notification header comes first, so the parent can read lParam as an NMHDR and look at
    // the code before it touches the data.
    const InputEditNotify notify{{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code}, data};
    // SendMessage returns only after the parent has handled it. The structures passed here live on
    // the stack, so a receiver that needs them later must copy them.
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notify));
}

void DInputEdit::ReportKey(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const InputEditKey key{nChar, nRepCnt, nFlags};
    Report(INPUT_EDIT_KEY, &key);
}

BOOL DInputEdit::PreTranslateMessage(MSG* pMsg) {
    // Escape would otherwise end the dialog before the list hears of it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        ReportKey(VK_ESCAPE, 0, 0);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void DInputEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Holds from one key press to the next: any other key clears it. It is set before the base
    // call because Delete changes the text, and so raises the change notification, inside that
    // call.
    m_bDeleting = false;
    switch (nChar) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB:
        // They move the list's selection, never the caret.
        ReportKey(nChar, nRepCnt, nFlags);
        return;
    case VK_BACK:
    case VK_DELETE:
        m_bDeleting = true;
        break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_HOME:
    case VK_END:
        // These keys are reported and then also go on to the edit, so Home and End still move the
        // caret.
        ReportKey(nChar, nRepCnt, nFlags);
        break;
    default:
        break;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

bool DInputEdit::IsKeptOut(UINT ch) {
    // The virtual key codes of Tab and Return equal their character codes, 9 and 13, so they can
    // be compared with a character here.
    if (ch == VK_TAB || ch == VK_RETURN || ch == L' ') {
        return true;
    }
    // The four ASCII ranges around the digits and letters. Control characters such as Backspace
    // (8) lie below them and pass, so editing keys keep working; characters above 0x7E pass too.
    const bool punctuation = (ch >= 0x21 && ch <= 0x2F) || (ch >= 0x3A && ch <= 0x40) || (ch >= 0x5B && ch <= 0x60) ||
                             (ch >= 0x7B && ch <= 0x7E);
    switch (ch) {
    case L'&':
    case L'*':
    case L'+':
    case L'-':
    case L'.':
    case L'/':
    case L':':
    case L'_':
        // Combinations, options and the exchanges' own spellings use them.
        return false;
    default:
        return punctuation;
    }
}

void DInputEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!IsKeptOut(nChar)) {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
}

void DInputEdit::OnTextChange() {
    ShowWindow(SW_SHOW);
    // Bounded by the buffer, whatever the text limit: WM_SETTEXT does not keep to it.
    GetWindowText(m_szText, kTextBufferSize);
    // The data is the address of this pointer, not the text itself, so the receiver has to
    // dereference it once more.
    const wchar_t* text = m_szText;
    Report(INPUT_EDIT_TEXT, &text);
    // The parent may have hidden the edit while handling the report, so visibility is checked
    // again before the focus is taken.
    if (IsWindowVisible()) {
        SetFocus();
    }
}

void DInputEdit::OnFocusGained() {
    Report(INPUT_EDIT_SETFOCUS, nullptr);
}

void DInputEdit::OnFocusLost() {
    Report(INPUT_EDIT_KILLFOCUS, nullptr);
}

BOOL DInputEdit::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    // The edit handles the wheel first, and its result is returned whatever the parent does with
    // the report.
    const BOOL result = CEdit::OnMouseWheel(nFlags, zDelta, pt);
    const InputEditWheel wheel{zDelta, nFlags, pt};
    Report(INPUT_EDIT_WHEEL, &wheel);
    return result;
}

void DInputEdit::OnContextMenu(CWnd*, CPoint) {
    SetFocus();
    int start = 0;
    int end = 0;
    GetSel(start, end);
    // Undo, cut, paste and delete need a writable edit; copying and selecting all do not.
    const bool writable = (GetStyle() & ES_READONLY) == 0;
    const bool selection = start != end;
    const int length = GetWindowTextLength();
    const auto state = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
    CMenu menu;
    menu.CreatePopupMenu();
    // The command IDs are the edit messages themselves, which lets OnCommand send the chosen one
    // on unchanged.
    menu.AppendMenu(state(CanUndo() && writable), EM_UNDO, L"撤销(U)");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(state(selection && writable), WM_CUT, L"剪切(T)");
    menu.AppendMenu(state(selection), WM_COPY, L"复制(C)");
    menu.AppendMenu(state(IsClipboardFormatAvailable(CF_UNICODETEXT) && writable), WM_PASTE, L"粘贴(P)");
    menu.AppendMenu(state(selection && writable), WM_CLEAR, L"删除(D)");
    menu.AppendMenu(MF_SEPARATOR);
    // Greyed for an empty text and when everything is already selected, such as 0 to 6 in a text
    // of length 6.
    menu.AppendMenu(state(length > 0 && !(start == 0 && end == length)), kSelectAllCommand, L"全选(A)");
    // At the pointer also when the keyboard asked for the menu.
    CPoint pointer;
    GetCursorPos(&pointer);
    // With this window as owner, the choice arrives as WM_COMMAND in OnCommand below.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pointer.x, pointer.y, this);
}

BOOL DInputEdit::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case EM_UNDO:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        SendMessage(LOWORD(wParam));
        return TRUE;
    case kSelectAllCommand:
        SetSel(0, -1);
        return TRUE;
    default:
        return CEdit::OnCommand(wParam, lParam);
    }
}

BOOL DInputEdit::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
    // TRUE ends the cursor handling, so the I-beam is not replaced by a default cursor.
    return TRUE;
}

void DInputEdit::OnLButtonDown(UINT nFlags, CPoint point) {
    // Set before the base call, which may give the edit the focus, so the flag already holds when
    // that focus change is reported; it is cleared only after the edit has finished with the
    // release.
    m_bMouseDown = true;
    CEdit::OnLButtonDown(nFlags, point);
}

void DInputEdit::OnLButtonUp(UINT nFlags, CPoint point) {
    CEdit::OnLButtonUp(nFlags, point);
    m_bMouseDown = false;
}
