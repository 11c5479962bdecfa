#pragma once

#include <afxwin.h>

#include <vector>

class CEditCtrl;

// The drop-down list of remembered accounts under an account edit: a topmost popup that never takes the
// activation, so the focus stays in the edit. Rows show the entries (while ShowPassword is on, one password character
// for each character, as the account edit shows a hidden account) with a delete mark on the row under the mouse; the
// entry equal to the edit's text is marked. A click, or Enter on the row chosen with the arrow keys, selects; the
// results go to the owner as WM_FUNDLIST_SELECT / _CLOSED / _DELETE (TradeControlMsg.h).
class CFundListWnd : public CDialog {
public:
    // pOwner receives the list's messages; pParent is unused by the list (its window's owner comes from Create);
    // bDropDown joins the list to the box above it (no top border).
    CFundListWnd(CWnd* pOwner, CWnd* pParent, BOOL bDropDown);

    using CDialog::Create;
    // The list carries no resources: its window is made from a template in memory, owned by pParentWnd.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd) override;

    void SetScale(int nPercent);
    void SetItemHeight(int nHeight);
    // Where the entry texts start, in pixels from the left edge.
    void SetLeftOffset(int nOffset);
    void SetEditPtr(CEditCtrl* pEdit) { m_pEdit = pEdit; }
    // The list's colours for the owner's skin; the entry equal to the edit's text keeps the accent colour.
    void SetColors(COLORREF background, COLORREF text, COLORREF hotBackground, COLORREF border);

    void AddString(const CString& text);
    void ResetContent();
    // Brings the scroll position back to the first entry (bTop) or into range.
    void ResetBar(BOOL bTop);
    // The last entry chosen, -1 when none.
    int GetCursel() const { return m_nCurSel; }
    // Hides the list and tells the owner (WM_FUNDLIST_CLOSED); nothing when it is not shown.
    void CloseDialog();
    // TRUE masks the entries.
    void ShowPassword(BOOL bPassword);
    // Just closed: a click that closed it by taking the focus from the edit must not open it again.
    BOOL IsHiding() const;
    // The entries as added, unmasked.
    std::vector<CString> GetCurrentTexts() const { return m_entries; }

    // The entry as the list shows it.
    CString GetDisplayText(int nIndex) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    // The row under a client point, -1 when none; deleteMark tells whether the point is on the delete mark.
    int HitTest(CPoint point, bool* deleteMark) const;
    int VisibleRows() const;
    void Choose(int index);
    void Delete(int index);
    void MoveHot(int delta);
    void Post(UINT message, WPARAM wParam, LPARAM lParam) const;
    int ScaleValue(int value) const { return MulDiv(value, m_nScale, 100); }

    CWnd* m_pOwner = nullptr;
    bool m_bDropDown = true;
    CEditCtrl* m_pEdit = nullptr;
    std::vector<CString> m_entries;
    CString m_strSelected;
    int m_nCurSel = -1;
    int m_nHot = -1;
    bool m_bHotDelete = false;
    bool m_bTracking = false;
    int m_nTop = 0;
    int m_nScale = 100;
    int m_nItemHeight = 30;
    int m_nLeftOffset = 8;
    bool m_bPassword = false;
    ULONGLONG m_closedAt = 0;
    COLORREF m_background = RGB(255, 255, 255);
    COLORREF m_text = RGB(51, 51, 51);
    COLORREF m_hotBackground = RGB(242, 244, 247);
    COLORREF m_border = RGB(211, 215, 223);
};
