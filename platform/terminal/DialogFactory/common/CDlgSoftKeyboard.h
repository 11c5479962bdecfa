#pragma once

#include "CNrvDialog.h"
#include "CTextButton.h"
#include "DialogSkin.h"
#include "LOCK_DLG_PARAM.h"

#include <memory>
#include <vector>

// The terminal's on-screen password keyboard (DLG_SOFT_KEYBOARD, 8): a small topmost window with the keys of a
// QWERTY keyboard, a case switch, 退格, 确定 and 关闭. Each key goes to the caller's callback as LOCK_DLG_PARAM
// describes; 确定 and 关闭 hide the keyboard, and so does a click anywhere else (it loses the activation). The
// factory makes it once and keeps it; SetParam places it (its top-left corner at the point, inside the screen's
// work area, at once when it is shown) and takes the callback, the caller shows it.
class CDlgSoftKeyboard : public CNrvDialog, public ITextBtnInterface {
public:
    explicit CDlgSoftKeyboard(CWnd* pParentWnd);

    // Takes a CPackager<LOCK_DLG_PARAM>; any other box is refused.
    BOOL SetParam(IUnknown* pParam) override;
    void OnTextBtnMsg(int nCode, CString strText) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct KeyGroup {
        std::vector<std::unique_ptr<CTextButton>> keys;
        bool visible = true;
    };

    static constexpr int kWidth = 483;
    static constexpr int kHeight = 143;
    static constexpr int kTitleWidth = 381;
    static constexpr int kTitleHeight = 25;

    void BuildKeys();
    void AddKey(KeyGroup& group, const CString& label, const CRect& rect);
    CRect Scaled(int left, int top, int right, int bottom) const;
    void Send(int code, const CString& text);
    // Topmost at the parameter's point, moved inside the work area of its monitor in both directions.
    void HangAtPoint();
    template <typename F> void ForVisibleKeys(F&& f);

    DialogSkin m_skin;
    CFont m_keyFont;
    int m_nScale = 100;
    KeyGroup m_groupA; // digits, punctuation and the command keys
    KeyGroup m_groupB; // capitals
    KeyGroup m_groupC; // small letters
    bool m_bCapitals = false;
    bool m_bShuffle = false;
    bool m_bTracking = false;
    LOCK_DLG_PARAM m_param;
};
