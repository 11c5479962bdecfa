#pragma once

#include <afxwin.h>

class DSmartKeyBorad;

// The plain edit of the standby keyboard dialog: it keeps out the characters a contract code cannot hold, tells
// its parent of focus, navigation keys, the wheel and every change of its text (WM_NOTIFY with the codes of
// SmartKeyboardMessages.h), remembers whether the last key deleted, and offers the edit commands in Chinese on
// its context menu.
class DInputEdit : public CEdit {
public:
    explicit DInputEdit(DSmartKeyBorad* pOwner);

    // Colours of the field; repaints at once.
    void SetColors(COLORREF background, COLORREF text);
    // The last key was Backspace or Delete.
    bool IsDeleting() const { return m_bDeleting; }
    bool IsMouseDown() const { return m_bMouseDown; }
    DSmartKeyBorad* GetOwner() const { return m_pOwner; }
    // The text as last reported.
    const wchar_t* GetReportedText() const { return m_szText; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    static constexpr int kTextBufferSize = 32;
    // The context menu's command that selects the whole text.
    static constexpr UINT kSelectAllCommand = 0x7400;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnFocusGained();
    afx_msg void OnFocusLost();
    afx_msg void OnTextChange();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

private:
    static bool IsKeptOut(UINT ch);
    void Report(UINT code, const void* data);
    void ReportKey(UINT nChar, UINT nRepCnt, UINT nFlags);

    DSmartKeyBorad* m_pOwner;
    wchar_t m_szText[kTextBufferSize] = {};
    CBrush m_background{RGB(255, 255, 255)};
    COLORREF m_textColour = RGB(0, 0, 0);
    bool m_bMouseDown = false;
    bool m_bDeleting = false;
};
