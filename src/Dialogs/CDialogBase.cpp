#include "CDialogBase.h"

namespace {

// The empty popup that hosting dialogs size and fill at run time.
constexpr UINT IDD_EMPTY_POPUP = 10;

} // namespace

CDialogBase::CDialogBase(UINT nIDTemplate, CWnd* pParentWnd) : CNrvDialog(nIDTemplate, pParentWnd) {}

CDialogBase::CDialogBase(CWnd* pParentWnd) : CNrvDialog(IDD_EMPTY_POPUP, pParentWnd) {}

CDialogBase::~CDialogBase() {
    // A dialog object may be deleted while its window is still open.
    if (GetSafeHwnd() != nullptr) {
        DestroyWindow();
    }
}

void CDialogBase::OnHook1(int, int, int, int) {}

void CDialogBase::OnHook2(int, int, int) {}

int CDialogBase::OnHook3(CString) {
    return 1;
}

int CDialogBase::OnHook4(int, int) {
    return 1;
}

int CDialogBase::OnHook5(int, int) {
    return 1;
}

LRESULT CDialogBase::OnDialogMessage(WPARAM, LPARAM) {
    return 1;
}

BOOL CDialogBase::SetParam(IUnknown*) {
    return TRUE;
}

BOOL CDialogBase::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

LRESULT CDialogBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DIALOG_HOOK_MESSAGE) {
        return OnDialogMessage(wParam, lParam);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
