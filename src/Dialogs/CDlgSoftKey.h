#pragma once

#include "CDialogBase.h"
#include "CTextButton.h"

#include <functional>
#include <memory>
#include <vector>

// The standby on-screen password keyboard (template 30112, "密码输入器"): the keys of a QWERTY keyboard, a case
// switch, 退格, 确定 and 关闭, each press handed to the caller's callback as LOCK_DLG_PARAM describes (0 a character,
// 1 backspace, 2 confirm). Nothing opens it: the login dialog uses the terminal's own keyboard. It is placed with
// its top right corner at the parameter's point and hides when it loses the focus. Until SetParam has taken a
// parameter the keys do nothing.
class CDlgSoftKey : public CDialogBase, public ITextBtnInterface {
public:
    explicit CDlgSoftKey(CWnd* pParent);

    static constexpr int kWidth = 483;
    static constexpr int kHeight = 143;

    // Takes a CPackager<LOCK_DLG_PARAM>; any other box is refused.
    BOOL SetParam(IUnknown* pParam) override;
    void OnTextBtnMsg(int nCode, CString strText) override;

    bool IsCapitals() const { return m_bCapitals; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    struct KeyGroup {
        std::vector<std::unique_ptr<CTextButton>> keys;
        bool visible = true;
    };

    void BuildKeys();
    void AddKey(KeyGroup& group, const CString& label, int left, int top, int right, int bottom);
    CRect Scaled(int left, int top, int right, int bottom) const;
    void Send(int code, const CString& text) const;

    int m_nScale = 100;
    KeyGroup m_groupA; // digits, punctuation and the command keys
    KeyGroup m_groupB; // capitals
    KeyGroup m_groupC; // small letters
    bool m_bCapitals = false;
    bool m_bParamSet = false;
    int m_x = 0; // the keyboard's right edge on the screen
    int m_y = 0; // and its top
    std::function<void(int, CString)> m_callback;
};
