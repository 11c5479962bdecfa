#pragma once

#include "CNrvDialog.h"

class DBankTransferCTP;

// The host of the bank-futures transfer window: the empty popup template with DBankTransferCTP as its child,
// 873 x 358 at 100 % and scaled with the terminal's DPI setting. Enter does not end it; the window's close button
// does. The window deletes itself with its window.
class CDlgBankTransfer : public CNrvDialog {
public:
    explicit CDlgBankTransfer(CWnd* pParentWnd);

    static constexpr int kWidth = 873;
    static constexpr int kHeight = 358;

    // The trading window's and the funds panel's way to the transfer window: a host without a parent, run
    // modally.
    static INT_PTR Open();

    // The hosted window while the dialog's window is there; null otherwise.
    DBankTransferCTP* GetContent() const { return m_pContent; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg LRESULT OnHostEndDialog(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    DBankTransferCTP* m_pContent = nullptr;
};
