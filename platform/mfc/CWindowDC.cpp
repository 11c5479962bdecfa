/*
 * Pairs GetWindowDC with ReleaseDC; a null window means the whole screen.
 */
#include "CWindowDC.h"

#include "CWnd.h"

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr) {
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
