#pragma once

#include "SuggestListPaging.h"

#include "KeyboardItemInfo.h"
#include "tagTradeStockName.h"

#include <afxwin.h>

#include <vector>

namespace Gdiplus {
class Graphics;
class Image;
} // namespace Gdiplus

class DuiSmartKeyBoard;

// The popup list under the trading window's code box: the contracts the keyboard wizard finds for the typed text,
// main and second-main contracts first, in the terminal's skin. A topmost tool window that never takes the
// activation, so the keyboard stays in the box while the user scrolls, hovers and picks a row; the pick goes back
// to the box through the terminal environment. Sizes are device pixels.
class DuiSuggestListWnd : public CWnd {
public:
    explicit DuiSuggestListWnd(DuiSmartKeyBoard* pOwner);
    ~DuiSuggestListWnd() override;

    // The DPI scale in percent, before the window exists.
    void SetScale(int scale);
    // 2 selects the blue border.
    void SetSkinStyle(int style) { m_nSkinStyle = style; }
    // Colours, font and flag images of the current skin.
    void ApplySkin();
    // Lists the contracts for the text; 1 with out filled when one of them has exactly the text as its code.
    int Search(const wchar_t* text, tagTradeStockName& out);
    // Shows the list at the screen rectangle, topmost and not activated, and starts watching the box's focus.
    void MoveAndShow(const RECT& rect);
    // Hands the selected result to the box.
    void SelectCurrent();

    const std::vector<KeyboardItemInfo>& Results() const { return m_results; }
    const SuggestListPaging& Paging() const { return m_paging; }
    int HoverRow() const { return m_nHover; }
    int RowHeight() const { return m_nRowHeight; }
    int BarWidth() const { return m_nBarWidth; }

    // The prompt of a list without results, centred in the inner area; the standby list shows it too.
    static void PaintPrompt(CDC& dc, const RECT& inner, COLORREF colour);

    static constexpr UINT_PTR kFocusTimer = 100;
    static constexpr wchar_t kPrompt[] = L"请正确输入代码、名称或简拼";

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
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
        COLORREF selectedText = RGB(255, 255, 255);
        COLORREF hoverBk = RGB(42, 48, 58);
        COLORREF hoverText = RGB(255, 255, 255);
        COLORREF normalText = RGB(171, 174, 182);
        COLORREF promptText = RGB(171, 174, 182);
        COLORREF thumb = RGB(58, 63, 71);
        COLORREF thumbHover = RGB(79, 85, 97);
    };

    // The pairs of second-main and main contracts of one product put main first.
    static void PutMainsFirst(std::vector<KeyboardItemInfo>& mains);
    void ShowResults();
    void LayoutBar();
    void Repaint();
    // Runs a navigation key and repaints when the page moved.
    void Navigate(UINT key);
    void PickRowAt(CPoint point);
    void PaintRow(CDC& dc, Gdiplus::Graphics& graphics, int row, const KeyboardItemInfo& item);
    void PaintFlag(Gdiplus::Graphics& graphics, const RECT& row, const KeyboardItemInfo& item);
    RECT RowRect(int row) const;
    void HideList();

    DuiSmartKeyBoard* m_pOwner;
    int m_nScale = 100;
    int m_nSkinStyle = 0;
    std::vector<KeyboardItemInfo> m_results;
    SuggestListPaging m_paging;
    int m_nRowHeight = 30;
    int m_nCodeInset = 11;
    int m_nBarWidth = 12;
    int m_nHover = -1;
    bool m_bThumbHover = false;
    bool m_bTracking = false;
    Colours m_colours;
    HFONT m_hFont = nullptr;
    Gdiplus::Image* m_pMainFlag = nullptr;
    Gdiplus::Image* m_pSubFlag = nullptr;
};
