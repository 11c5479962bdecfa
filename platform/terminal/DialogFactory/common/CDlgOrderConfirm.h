#pragma once

#include "CPopupDialog.h"
#include "OrderConfirmParam.h"

#include <vector>

// The order confirmation (DLG_ORDER_CONFIRM, 23): the whole OrderConfirmParam as label and value rows, the
// operation in the colour of its side, the cost estimate, the risk tip with a link to its details, and
// 确认 (1: send the order) / 取消.
class CDlgOrderConfirm : public CPopupDialog {
public:
    explicit CDlgOrderConfirm(CWnd* pParentWnd);

    // Takes a CPackager<OrderConfirm::OrderConfirmParam>; any other box is refused.
    BOOL SetParam(IUnknown* pParam) override;

protected:
    BOOL OnInitDialog() override;
    void PaintBody(CDC& dc, const CRect& rcBody) override;
    afx_msg void OnRiskDetails();
    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        CString label;
        CString value;
        COLORREF colour;
    };
    static constexpr int kWidth = 380;
    static constexpr int kRowHeight = 28;
    static constexpr int kLabelWidth = 96;

    void BuildRows();
    int MeasureWrapped(const CString& text, HFONT font, int width) const;
    int RiskTextWidth() const;

    OrderConfirm::OrderConfirmParam m_param;
    std::vector<Row> m_rows;
    CString m_strNote;
    CExButton m_riskLink;
    int m_nRiskHeight = 0;
    int m_nNoteHeight = 0;
};
