#pragma once

#include "SuggestListWindow.h"

namespace Gdiplus {
class Image;
} // namespace Gdiplus

class DuiSmartKeyBoard;

// The popup list under the trading window's code box: the contracts the keyboard wizard finds for the typed text,
// main and second-main contracts first, in the terminal's skin with the flag images of main and second-main
// contracts, scaled with the DPI. Page keys move one row; the pick goes back to the box through the terminal
// environment, and the list hides itself once the box loses the focus. Sizes are device pixels.
class DuiSuggestListWnd : public SuggestListWindow {
public:
    explicit DuiSuggestListWnd(DuiSmartKeyBoard* pOwner);
    ~DuiSuggestListWnd() override;

    // The DPI scale in percent, before the window exists.
    void SetScale(int scale);
    // 2 selects the blue border.
    void SetSkinStyle(int style) { m_nSkinStyle = style; }
    // Colours, font and flag images of the current skin.
    void ApplySkin();
    // Shows the list at the screen rectangle, topmost and not activated, and starts watching the box's focus.
    void MoveAndShow(const RECT& rect);

    static constexpr UINT_PTR kFocusTimer = 100;

protected:
    int Collect(const HotKeyService& wizard, const CString& upper, tagTradeStockName& out) override;
    bool HasOwner() const override { return m_pOwner != nullptr; }
    void HandOver(int cookie) override;
    int PageStep() const override { return 1; }
    RECT ScrollTrack(const CRect& client) const override;
    bool FollowThumb(CPoint point) override;
    void OnPointerLeft() override;
    void PaintRowDetails(CDC& dc, const RECT& row, const KeyboardItemInfo& item) override;
    void PaintThumb(CDC& dc) override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);

    DECLARE_MESSAGE_MAP()

private:
    // The pairs of second-main and main contracts of one product put main first.
    static void PutMainsFirst(std::vector<KeyboardItemInfo>& mains);
    void PaintFlag(CDC& dc, const RECT& row, const KeyboardItemInfo& item);

    DuiSmartKeyBoard* m_pOwner;
    int m_nScale = 100;
    int m_nSkinStyle = 0;
    bool m_bThumbHover = false;
    COLORREF m_thumbHover = RGB(79, 85, 97);
    Gdiplus::Image* m_pMainFlag = nullptr;
    Gdiplus::Image* m_pSubFlag = nullptr;
};
