#pragma once

#include "DSimTradeEmpty.h"

#include <functional>

// The empty-list placeholder with a link under its message: the link lights up under the mouse, shows the hand
// cursor and runs the click handler when a press on it is let go on it. Without link text there is no link.
class DTradeOrderEmpty : public DSimTradeEmpty {
public:
    LPCTSTR GetClass() const override;
    UINT GetControlFlags() const override;
    void DoEvent(TEventUI& event) override;

    // Normal, hot and pressed link colours; shown from the next repaint.
    void SetLinkColors(DWORD normal, DWORD hot, DWORD pressed);
    // Ground, text and link colours of the current skin, repainted.
    void ApplyPalette();
    void SetLinkText(LPCTSTR pstrText);
    void SetClickHandler(std::function<void()> handler);
    // Where the link was last painted, in control coordinates.
    const RECT& GetLinkRect() const { return m_rcLink; }

protected:
    void PaintContent(HDC hDC, SIZE size) override;

private:
    static constexpr UINT kPressed = 1;
    static constexpr UINT kHot = 2;

    CDuiString m_sLinkText;
    RECT m_rcLink{};
    UINT m_uLinkState = 0;
    DWORD m_dwLinkColors[3] = {0, 0, 0};
    std::function<void()> m_onClick;
    bool m_bArrowCursor = true;
};
