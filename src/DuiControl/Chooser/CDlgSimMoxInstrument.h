#pragma once

#include "CNrvDialog.h"

struct _PARAM_INSTRUMENT_QUOTE_;

// The host of the simulated-trading instrument chooser (DMoxInstrument inside the empty popup template): takes a
// CPackager<_PARAM_INSTRUMENT_QUOTE_*> whose record receives the picked code, and ends with IDOK when the user
// confirms, IDCANCEL otherwise.
class CDlgSimMoxInstrument : public CNrvDialog {
public:
    explicit CDlgSimMoxInstrument(CWnd* pParentWnd);

    static constexpr int kWidth = 680;
    static constexpr int kHeight = 453;

    BOOL SetParam(IUnknown* pParam) override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    afx_msg LRESULT OnHostEndDialog(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void RaiseOverQuickTrade();

    _PARAM_INSTRUMENT_QUOTE_* m_pParam = nullptr;
    bool m_bComInitialized = false;
};
