#pragma once

#include "CEditCtrl.h"
#include "CPopupDialog.h"
#include "TradeOrderPriceChangeParam.h"

// The modify-price (DLG_MODIFY_PRICE, 25) and chase-price (DLG_CHASE_PRICE, 126) dialogs of a working order.
// Modify: the user enters a new price within the limit prices; GetUserData answers it formatted with the
// instrument's decimals. Chase: the user confirms that the order follows the counterparty price. Both hear of the
// order through WM_PRICE_DIALOG_ORDER_CHANGED and say what happened to it.
class CDlgPriceChange : public CPopupDialog {
public:
    CDlgPriceChange(bool bChase, CWnd* pParentWnd);

    // Takes a CPackager<OrderConfirm::TradeOrderPriceChangeParam>; any other box is refused.
    BOOL SetParam(IUnknown* pParam) override;
    CString GetUserData() override { return m_strResult; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void PaintBody(CDC& dc, const CRect& rcBody) override;
    // The price edit's focus notifications: its frame follows the focus.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT OnOrderChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kWidth = 360;
    static constexpr int kRowHeight = 28;
    static constexpr int kLabelWidth = 90;
    static constexpr UINT kPriceEditId = 1002;

    // The number of a price text, or false when it is none.
    static bool ParsePrice(const CString& text, double& value);
    int RowCount() const { return 5; }
    CRect EditFrame() const;

    bool m_bChase;
    OrderConfirm::TradeOrderPriceChangeParam m_param;
    CEditCtrl m_priceEdit;
    CString m_strResult;
    CStatic* m_pMessage = nullptr; // errors and what happened to the order
};
