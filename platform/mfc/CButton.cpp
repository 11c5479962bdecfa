/*
 * Drives a button control by sending it BM_ messages and waiting for the answer. The check and
 * highlight state lives in the control, not in the object, so the window must exist first.
 */
#include "CButton.h"

BOOL CButton::Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(L"BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

int CButton::GetCheck() const {
    return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0));
}
void CButton::SetCheck(int nCheck) {
    ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}
UINT CButton::GetState() const {
    return static_cast<UINT>(::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0));
}
void CButton::SetState(BOOL bHighlight) {
    ::SendMessageW(m_hWnd, BM_SETSTATE, bHighlight, 0);
}
// The low 16 bits of a window style hold the button's own BS_ style: 0x50010003 gives 3, an
// automatic check box.
UINT CButton::GetButtonStyle() const {
    return static_cast<UINT>(GetStyle() & 0xFFFF);
}
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    ::SendMessageW(m_hWnd, BM_SETSTYLE, nStyle, bRedraw);
}
