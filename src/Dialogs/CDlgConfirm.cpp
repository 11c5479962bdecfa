#include "CDlgConfirm.h"

#include "CDlgSettlementConfirm.h"
#include "TerminalDialogs.h"
#include "DConfirm.h"
#include "DialogMessages.h"

BEGIN_MESSAGE_MAP(CDlgConfirm, CDialogBase)
ON_MESSAGE(WM_HOST_END_DIALOG, &CDlgConfirm::OnHostEndDialog)
ON_MESSAGE(WM_SETTLEMENT_CLOSE, &CDlgConfirm::OnSettlementClose)
END_MESSAGE_MAP()

CDlgConfirm::CDlgConfirm(CWnd* pParentWnd) : CDialogBase(pParentWnd) {}

BOOL CDlgConfirm::OnInitDialog() {
    CDialogBase::OnInitDialog();
    const int width = TerminalScale(kWidth);
    const int height = TerminalScale(kHeight);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    // The window owns its object from here on: it deletes itself when the dialog's window takes it down.
    auto* content = new DConfirm();
    if (content->Create(m_hWnd, L"confirm", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, width,
                        height) == nullptr) {
        // An empty popup would only be in the way: back to the statement.
        EndDialog(IDOK);
        return TRUE;
    }
    content->ShowWindow(true);
    return TRUE;
}

BOOL CDlgConfirm::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        CNrvDialog::PostMessage(WM_SETTLEMENT_CLOSE);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        EndDialog(IDOK);
        return TRUE;
    }
    return CDialogBase::PreTranslateMessage(pMsg);
}

LRESULT CDlgConfirm::OnHostEndDialog(WPARAM, LPARAM lParam) {
    EndDialog(lParam == 1 ? IDCANCEL : IDOK);
    return 0;
}

LRESULT CDlgConfirm::OnSettlementClose(WPARAM, LPARAM) {
    // Esc withdraws the question like the close button: back to the statement, never a log-out.
    EndDialog(IDOK);
    return 0;
}
