#pragma once

#include "SuggestListPaging.h"

#include "KeyboardItemInfo.h"
#include "tagTradeStockName.h"

#include <afxwin.h>

#include <cstdint>
#include <set>
#include <vector>

class DSmartKeyBoardDlg;

// The suggestion list of the standby keyboard: the older form of the code box's popup. Its search keeps to a set
// of markets and lists main and second-main contracts in turn, it marks them with badges of its own, pages by
// whole pages, draws at fixed pixel sizes in the terminal's older palette, and posts the chosen row to its dialog.
// Like the popup it is a topmost tool window that never takes the activation.
class DSuggestListWnd : public CWnd {
public:
    explicit DSuggestListWnd(DSmartKeyBoardDlg* pOwner);
    ~DSuggestListWnd() override;

    // The dialog's edit, whose window counts as inside the list for clicks.
    void SetEdit(CWnd* pEdit) { m_pEdit = pEdit; }
    // 0 and 2 list main and second-main contracts only and leave out continuous ones; any other style lists the
    // other contracts after them. 2 also takes the trade grid's colour for the hovered text.
    void SetStyle(int style) { m_nStyle = style; }
    void SetMarketFilter(const std::set<uint16_t>& markets) { m_markets = markets; }
    const std::set<uint16_t>& GetMarketFilter() const { return m_markets; }
    void ApplySkin();
    // Lists the contracts of the filter's markets for the text; 1 with out filled when one has the text as its code.
    int Search(const wchar_t* text, tagTradeStockName& out);
    // Posts the selected result to the dialog.
    void SelectCurrent();
    bool HasSelection() const { return m_paging.HasSelection(); }

    const std::vector<KeyboardItemInfo>& Results() const { return m_results; }
    const SuggestListPaging& Paging() const { return m_paging; }
    int HoverRow() const { return m_nHover; }

    static constexpr int kRowHeight = 23;
    static constexpr int kBarWidth = 10;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();

    DECLARE_MESSAGE_MAP()

private:
    struct Colours {
        COLORREF background = RGB(31, 35, 41);
        COLORREF border = RGB(253, 107, 58);
        COLORREF selectedBk = RGB(58, 66, 80);
        COLORREF hoverBk = RGB(42, 48, 58);
        COLORREF selectedText = RGB(255, 255, 255);
        COLORREF hoverText = RGB(255, 255, 255);
        COLORREF normalText = RGB(171, 174, 182);
        COLORREF promptText = RGB(110, 115, 125);
        COLORREF thumb = RGB(58, 63, 71);
        COLORREF mainBadge = RGB(255, 50, 50);
        COLORREF subBadge = RGB(253, 160, 58);
    };

    bool ListsMainsOnly() const { return m_nStyle == 0 || m_nStyle == 2; }
    void ShowResults();
    void LayoutBar();
    void Repaint();
    void Navigate(UINT key);
    void HideList();
    // A press outside the list and its edit closes the list; true when the point was outside.
    bool ClosesOnPressAt(CPoint point);
    void PickRowAt(CPoint point);
    RECT RowRect(int row) const;
    void PaintRow(CDC& dc, int row, const KeyboardItemInfo& item);
    void PaintBadges(CDC& dc);

    DSmartKeyBoardDlg* m_pOwner;
    CWnd* m_pEdit = nullptr;
    int m_nStyle = 0;
    std::set<uint16_t> m_markets;
    std::vector<KeyboardItemInfo> m_results;
    SuggestListPaging m_paging;
    int m_nHover = -1;
    bool m_bTracking = false;
    Colours m_colours;
    HFONT m_hFont = nullptr;
};
