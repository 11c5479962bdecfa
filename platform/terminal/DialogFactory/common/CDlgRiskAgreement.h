#pragma once

#include "CPopupDialog.h"

// The electronic-trading risk agreement (DLG_RISK_AGREEMENT, 88): the disclosure in a scrollable, read-only text,
// 同意 and 不同意. The answer is stored as the terminal's setting (CCommonConfig::SetConfirmRiskByUser), which the
// login reads back; 同意 ends the dialog with 1.
class CDlgRiskAgreement : public CPopupDialog {
public:
    explicit CDlgRiskAgreement(CWnd* pParentWnd);

    static const wchar_t* AgreementText();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PaintBody(CDC& dc, const CRect& rcBody) override;

private:
    static constexpr int kWidth = 520;
    static constexpr int kTextHeight = 300;
    static constexpr UINT kTextId = 1003;

    CRect TextFrame() const;

    CEdit m_text;
};
