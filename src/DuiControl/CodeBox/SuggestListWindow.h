#pragma once

#include "SuggestListPaging.h"

#include "KeyboardItemInfo.h"
#include "tagTradeStockName.h"

#include <afxwin.h>

#include <vector>

class HotKeyService;

// What the code box's popup and the standby keyboard's list share as windows: a topmost tool window that never
// takes the activation, so the keyboard stays in the edit; a search that replaces the results and shows the top of
// them; owner drawing off screen with the selected and hovered rows, the prompt of an empty list and the thumb;
// keys, wheel, track clicks and thumb drag that move the page; a click or Enter that hands the row to the owner.
// The two lists fill in how they search, how far a page moves, what a row shows and whom they hand the row to.
class SuggestListWindow : public CWnd {
public:
    ~SuggestListWindow() override;

    // Lists the contracts for the text; 1 with out filled when one of them has exactly the text as its code.
    int Search(const wchar_t* text, tagTradeStockName& out);
    // Hands the selected result to the owner and hides the list.
    void SelectCurrent();

    const std::vector<KeyboardItemInfo>& Results() const { return m_results; }
    const SuggestListPaging& Paging() const { return m_paging; }
    int HoverRow() const { return m_nHover; }
    int RowHeight() const { return m_nRowHeight; }
    int BarWidth() const { return m_nBarWidth; }

    static constexpr wchar_t kPrompt[] = L"请正确输入代码、名称或简拼";

protected:
    struct Colours {
        COLORREF background = RGB(31, 35, 41);
        COLORREF border = RGB(253, 107, 58);
        COLORREF selectedBk = RGB(58, 66, 80);
        COLORREF selectedText = RGB(255, 255, 255);
        COLORREF hoverBk = RGB(42, 48, 58);
        COLORREF hoverText = RGB(255, 255, 255);
        COLORREF normalText = RGB(171, 174, 182);
        COLORREF promptText = RGB(171, 174, 182);
        COLORREF thumb = RGB(58, 63, 71);
    };

    SuggestListWindow(int rowHeight, int barWidth, int codeInset);

    // Fills the results for the upper-cased text; 1 with out filled on an exact code hit.
    virtual int Collect(const HotKeyService& wizard, const CString& upper, tagTradeStockName& out) = 0;
    // The results become the item alone, which out receives: an exact code hit.
    int TakeHit(const KeyboardItemInfo& item, tagTradeStockName& out);
    // Continuous contracts known by their names ("连续", "主力").
    static bool IsContinuousName(const KeyboardItemInfo& item);
    static bool HasCode(const KeyboardItemInfo& item, const CString& text);

    // The owner that takes the chosen row, boxed in the terminal environment under the cookie.
    virtual bool HasOwner() const = 0;
    virtual void HandOver(int cookie) = 0;
    // How many rows Page Up and Page Down move.
    virtual int PageStep() const = 0;
    // The area whose right strip holds the scroll bar.
    virtual RECT ScrollTrack(const CRect& client) const = 0;
    // A press that closes the list rather than acting in it; true when it closed.
    virtual bool ClosesOnPressAt(CPoint) { return false; }
    // Follows the pointer over the thumb; true when the thumb's look changed.
    virtual bool FollowThumb(CPoint) { return false; }
    virtual void OnPointerLeft() {}

    // After the row's background, text colour and code column: the rest of the row.
    virtual void PaintRowDetails(CDC& dc, const RECT& row, const KeyboardItemInfo& item) = 0;
    // Over the painted rows, before the prompt and the thumb.
    virtual void PaintOverRows(CDC&) {}
    virtual void PaintThumb(CDC& dc) = 0;

    void LayoutBar();
    void Repaint();
    void HideList();
    RECT RowRect(int row) const;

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

    std::vector<KeyboardItemInfo> m_results;
    SuggestListPaging m_paging;
    int m_nRowHeight;
    int m_nBarWidth;
    int m_nCodeInset;
    int m_nHover = -1;
    Colours m_colours;
    HFONT m_hFont = nullptr;

private:
    void ShowResults();
    // Runs a navigation key and repaints when the page moved.
    void Navigate(UINT key);
    void PickRowAt(CPoint point);
    void PaintRow(CDC& dc, int row, const KeyboardItemInfo& item);
    void PaintPrompt(CDC& dc, const RECT& inner);

    bool m_bTracking = false;
};
