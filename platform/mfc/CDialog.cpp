/*
 * Creates dialogs from resource or memory templates and runs them modeless or modal. Both kinds go
 * through CreateDlgIndirect, which makes a modeless window; DoModal adds the modal behaviour by
 * disabling the owner and running its own loop until EndDialog supplies a result. OnInitDialog and
 * OnOK move data through UpdateData in opposite directions.
 */
#include "CDialog.h"

#include "AfxGlobals.h"

namespace {

// Everything is handled in the subclassed window procedure; the dialog procedure only has to exist.
INT_PTR CALLBACK DialogProcedure(HWND, UINT, WPARAM, LPARAM) {
    // FALSE reports each message as not handled here, which leaves it to the default dialog
    // handling.
    return FALSE;
}

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_pParentWnd(pParentWnd), m_nIDHelp(nIDTemplate) {}

// Only the pointer is kept, so a name string must stay valid until DoModal has looked it up.
CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

LPCDLGTEMPLATEW CDialog::FindTemplate(LPCWSTR lpszTemplateName, HINSTANCE hInst) const {
    HRSRC hResource = ::FindResourceW(hInst, lpszTemplateName, RT_DIALOG);
    HGLOBAL hTemplate = hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
    // The pointer refers to the loaded module's own data, so it needs no freeing and is valid
    // while that module stays loaded.
    return hTemplate != nullptr ? static_cast<LPCDLGTEMPLATEW>(::LockResource(hTemplate)) : nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATEW lpTemplate = FindTemplate(lpszTemplateName, hInst);
    if (lpTemplate == nullptr) {
        return FALSE;
    }
    return CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, void*) {
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, AfxGetResourceHandle());
}

// Creates nothing yet; DoModal prefers this stored template to a template name.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, void*) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    // WM_INITDIALOG arrives while the create call is still running, so the object has to be tied
    // to the window by this hook; the returned handle is only tested for success.
    HookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(
        hInst, lpDialogTemplate, pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, &DialogProcedure, 0);
    UnhookWindowCreate();
    return hWnd != nullptr;
}

INT_PTR CDialog::DoModal() {
    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATEW lpTemplate = m_lpDialogTemplate;
    if (lpTemplate == nullptr && m_lpszTemplateName != nullptr) {
        lpTemplate = FindTemplate(m_lpszTemplateName, hInst);
    }
    if (lpTemplate == nullptr) {
        return -1;
    }
    HWND hWndOwner = GetSafeOwner(m_pParentWnd);
    // An owner that was already disabled, for instance by another modal dialog, is left alone here
    // and is not enabled at the end.
    const bool enableOwner = hWndOwner != nullptr && ::IsWindowEnabled(hWndOwner);
    if (enableOwner) {
        ::EnableWindow(hWndOwner, FALSE);
    }
    m_nModalResult = -1;
    // Set before creation so that EndDialog called from OnInitDialog takes the modal path;
    // ContinueModal is then checked before the loop starts.
    m_nFlags |= WF_CONTINUEMODAL;
    if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndOwner), hInst) && ContinueModal()) {
        RunModalLoop(MLF_SHOWONIDLE);
    }
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    if (m_hWnd != nullptr) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // The owner is enabled before the dialog goes, so that the activation passes back to it.
    if (enableOwner) {
        ::EnableWindow(hWndOwner, TRUE);
    }
    if (hWndOwner != nullptr && ::GetActiveWindow() == m_hWnd) {
        ::SetActiveWindow(hWndOwner);
    }
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    // A dialog run by DoModal must leave through its own loop, since it was not made by the
    // system's modal call.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(nResult);
        return;
    }
    ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed exchange keeps the dialog open so the user can correct the input.
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    const bool keyboard = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    const bool mouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
    if (!keyboard && !mouse) {
        return FALSE;
    }
    // Handles Tab, arrows, Enter and Esc. A nonzero result means the message has already been
    // processed and must not be dispatched again.
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

void CDialog::NextDlgCtrl() const {
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}
void CDialog::PrevDlgCtrl() const {
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}
// The final 1 marks the first argument as a window handle; with 0, as in NextDlgCtrl and
// PrevDlgCtrl, it selects the direction. Going through the dialog also keeps the default button up
// to date, which a bare SetFocus would not.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1);
}
void CDialog::SetDefID(UINT nID) {
    ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0);
}
// The low word is the button's id and the high word is DC_HASDEFID; the result is 0 when there is
// no default button.
DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0));
}
