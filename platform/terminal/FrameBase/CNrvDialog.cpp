#include "CNrvDialog.h"

CNrvDialog::CNrvDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

INT_PTR CNrvDialog::DoModal() {
    if (m_hWndOwner == nullptr || !::IsWindow(m_hWndOwner)) {
        return CDialog::DoModal();
    }
    // A wrapper made from the handle lives only until the next idle time, so it serves this run alone.
    CWnd* const pParent = m_pParentWnd;
    m_pParentWnd = CWnd::FromHandle(m_hWndOwner);
    const INT_PTR result = CDialog::DoModal();
    m_pParentWnd = pParent;
    return result;
}

BOOL CNrvDialog::SetParam(IUnknown*) {
    return FALSE;
}

CString CNrvDialog::GetUserData() {
    return CString();
}

IUnknown* CNrvDialog::GetReturnUserData() {
    return nullptr;
}
