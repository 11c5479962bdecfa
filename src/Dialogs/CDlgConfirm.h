#pragma once

#include "CDialogBase.h"

// Asks whether the user who does not confirm the settlement now wants to log out (DConfirm inside the empty popup
// template). Ends with 2 (Cancel) for the log-out, 1 (OK) for going back to the statement.
class CDlgConfirm : public CDialogBase {
public:
    explicit CDlgConfirm(CWnd* pParentWnd = nullptr);

    static constexpr int kWidth = 282;
    static constexpr int kHeight = 162;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnHostEndDialog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSettlementClose(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
