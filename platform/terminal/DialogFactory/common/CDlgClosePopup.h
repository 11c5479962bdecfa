#pragma once

#include "CNrvDialog.h"
#include "DialogSkin.h"
#include "MENU_POSITION_DLG_PARAM.h"

// The popup under the positions page's close button (DLG_CLOSE_BTN_POPUP, 52): 平仓 1/3, 平仓 1/2, 全部平仓.
// SetParam tells it where and for whom; WM_CLOSE_BTN_POPUP shows it (lParam 0, wParam the button's width) or
// asks it to go (lParam 1), which it does once the mouse is neither on it nor back on the button. A chosen entry
// goes to the parameter's callback, or as WM_POSITION_CLOSE_SELECTED to its window. It never takes the activation.
class CDlgClosePopup : public CNrvDialog {
public:
    explicit CDlgClosePopup(CWnd* pParentWnd);

    // Takes a CPackager<MENU_POSITION_DLG_PARAM>; any other box is refused.
    BOOL SetParam(IUnknown* pParam) override;

    static constexpr int kEntryCount = 3;
    // The client rectangle of an entry (0 a third, 1 half, 2 all).
    CRect GetEntryRect(int index) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnPopupCommand(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT_PTR kHideTimer = 1;

    int HitTest(CPoint point) const;
    int HeadingHeight() const;
    void Choose(int index);
    int ScaleValue(int value) const { return MulDiv(value, m_nScale, 100); }

    MENU_POSITION_DLG_PARAM m_param;
    DialogSkin m_skin;
    int m_nScale = 100;
    int m_nHot = -1;
    bool m_bTracking = false;
};
