/*
 * Wraps the EDIT control by turning each operation into a message to m_hWnd. Nothing is cached
 * here, so text, selection, limits and undo state live in the control, and the window must exist
 * before these methods are of use.
 */
#include "CEdit.h"

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(L"EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::SetPasswordChar(wchar_t ch) {
    ::SendMessageW(m_hWnd, EM_SETPASSWORDCHAR, ch, 0);
}
wchar_t CEdit::GetPasswordChar() const {
    return static_cast<wchar_t>(::SendMessageW(m_hWnd, EM_GETPASSWORDCHAR, 0, 0));
}
// Limits what the user can type or paste, not text the program sets.
void CEdit::SetLimitText(UINT nMax) {
    ::SendMessageW(m_hWnd, EM_SETLIMITTEXT, nMax, 0);
}
void CEdit::LimitText(int nChars) {
    ::SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
}
UINT CEdit::GetLimitText() const {
    return static_cast<UINT>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0));
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
    ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    // Setting the selection does not scroll by itself, so the caret is brought into view unless
    // the caller opts out.
    if (!bNoScroll) {
        ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
    }
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    // The casts to short keep the sign: a high word of 0xFFFF becomes -1, so 0xFFFF0000 means (0,
    // -1) and selects everything, where an unsigned reading would give 65535.
    SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
}

// Passing pointers yields full 32-bit positions, which the packed form below cannot hold.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}

// Start is in the low word, end in the high word; the control returns -1 when either exceeds
// 65535.
DWORD CEdit::GetSel() const {
    return static_cast<DWORD>(::SendMessageW(m_hWnd, EM_GETSEL, 0, 0));
}

// With no selection the text is inserted at the caret.
void CEdit::ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo) {
    ::SendMessageW(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_SETREADONLY, bReadOnly, 0));
}

// Both flags are sent, so both margins change together; each is a 16-bit pixel width.
void CEdit::SetMargins(UINT nLeft, UINT nRight) {
    ::SendMessageW(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(nLeft, nRight));
}

// Applies to multiline controls only; a null rectangle restores the default one.
void CEdit::SetRect(LPCRECT lpRect) {
    ::SendMessageW(m_hWnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect));
}
void CEdit::GetRect(LPRECT lpRect) const {
    ::SendMessageW(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect));
}
// An empty control still counts as one line.
int CEdit::GetLineCount() const {
    return static_cast<int>(::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0));
}
int CEdit::LineFromChar(int nIndex) const {
    return static_cast<int>(::SendMessageW(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(nIndex), 0));
}
// The message takes the horizontal count first, so the arguments are swapped on purpose.
void CEdit::LineScroll(int nLines, int nChars) {
    ::SendMessageW(m_hWnd, EM_LINESCROLL, nChars, nLines);
}
BOOL CEdit::GetModify() const {
    return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0));
}
void CEdit::SetModify(BOOL bModified) {
    ::SendMessageW(m_hWnd, EM_SETMODIFY, bModified, 0);
}
BOOL CEdit::CanUndo() const {
    return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_CANUNDO, 0, 0));
}
BOOL CEdit::Undo() {
    return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_UNDO, 0, 0));
}
void CEdit::EmptyUndoBuffer() {
    ::SendMessageW(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0);
}
// Deletes the selection only and leaves the clipboard unchanged.
void CEdit::Clear() {
    ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
}
void CEdit::Copy() {
    ::SendMessageW(m_hWnd, WM_COPY, 0, 0);
}
void CEdit::Cut() {
    ::SendMessageW(m_hWnd, WM_CUT, 0, 0);
}
void CEdit::Paste() {
    ::SendMessageW(m_hWnd, WM_PASTE, 0, 0);
}
