/*
 * Runs the transfer window inside a modal popup. OnInitDialog scales the popup first and then
 * creates the content to fill its client area; WM_HOST_END_DIALOG ends the dialog through OnOK,
 * and OnDestroy drops the pointer to the content.
 */
#include "CDlgBankTransfer.h"

#include "DBankTransferCTP.h"
#include "DialogMessages.h"
#include "TerminalDialogs.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CDlgBankTransfer, CNrvDialog)
ON_WM_DESTROY()
ON_MESSAGE(WM_HOST_END_DIALOG, &CDlgBankTransfer::OnHostEndDialog)
END_MESSAGE_MAP()

CDlgBankTransfer::CDlgBankTransfer(CWnd* pParentWnd) : CNrvDialog(IDD_HOST_POPUP, pParentWnd) {}

INT_PTR CDlgBankTransfer::Open() {
    CDlgBankTransfer dialog(nullptr);
    return dialog.DoModal();
}

BOOL CDlgBankTransfer::OnInitDialog() {
    CNrvDialog::OnInitDialog();
    // The popup draws no caption of its own; the title names it to the window manager.
    SetWindowText(L"银期转账");
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, TerminalScale(kWidth), TerminalScale(kHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pContent == nullptr) {
        m_pContent = new DBankTransferCTP;
    }
    // Read after the resize, so that the content gets the scaled size and not the template's.
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (m_pContent->Create(m_hWnd, L"BankTransfer", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0,
                           client.right - client.left, client.bottom - client.top) == nullptr) {
        // Without its content the popup would stay open empty, so it ends at once.
        EndDialog(IDCANCEL);
        return FALSE;
    }
    m_pContent->ShowWindow(true);
    CenterWindow();
    // FALSE keeps the dialog manager from setting the focus to a control of the template.
    return FALSE;
}

void CDlgBankTransfer::OnDestroy() {
    // The window goes with the dialog's and takes its object along.
    m_pContent = nullptr;
    CNrvDialog::OnDestroy();
}

BOOL CDlgBankTransfer::PreTranslateMessage(MSG* pMsg) {
    // Swallowed before the dialog's own key handling, which would turn Enter into IDOK and close
    // the window while the user is typing.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        return TRUE;
    }
    return CNrvDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgBankTransfer::OnHostEndDialog(WPARAM, LPARAM) {
    OnOK();
    return 0;
}
