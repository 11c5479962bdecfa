/*
 * Declares the scroll bar control, which works alone or on behalf of a container set with
 * SetOwner. Range and position are the input, and the button and thumb rectangles are derived from
 * them in SetPos, so the setters for these values have to go through it.
 */
#pragma once

#include "CControlUI.h"

// Pointers are all this header needs, so a declaration is enough.
class CContainerUI;

// A scroll bar with optional arrow buttons, a rail and a thumb. Without images it draws flat:
// the background colour and the thumb colour (trumbColor, trumbHotColor while hot or dragged),
// inset by trumbPadding.
class CScrollBarUI : public CControlUI {
public:
    CScrollBarUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    CContainerUI* GetOwner() const { return m_pOwner; }
    // Keeps a plain pointer and takes no ownership, so the container must outlive the bar or clear
    // the pointer.
    void SetOwner(CContainerUI* pOwner) { m_pOwner = pOwner; }
    void SetEnabled(bool bEnable = true) override;
    void SetFocus() override;

    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool bHorizontal = true);
    int GetScrollRange() const { return m_nRange; }
    void SetScrollRange(int nRange);
    int GetScrollPos() const { return m_nScrollPos; }
    void SetScrollPos(int nPos);
    int GetLineSize() const { return m_nLineSize; }
    void SetLineSize(int nSize);
    bool GetShowButton1() const { return m_bShowButton1; }
    void SetShowButton1(bool bShow);
    bool GetShowButton2() const { return m_bShowButton2; }
    void SetShowButton2(bool bShow);
    DWORD GetThumbColor() const { return m_dwThumbColor; }
    void SetThumbColor(DWORD dwColor);
    DWORD GetThumbHotColor() const { return m_dwThumbHotColor; }
    void SetThumbHotColor(DWORD dwColor);
    RECT GetThumbPadding() const { return m_rcThumbPadding; }
    void SetThumbPadding(RECT rc);
    const RECT& GetThumbRect() const { return m_rcThumb; }

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

private:
    // Used for positions that come from user input; SetScrollPos changes the bar alone.
    void ScrollTo(int nPos);
    void PaintButton(HDC hDC, const RECT& rc, bool first, UINT state);
    void PaintThumb(HDC hDC);

    bool m_bHorizontal = false;
    // Largest position, never negative; m_nScrollPos stays between 0 and this.
    int m_nRange = 100;
    int m_nScrollPos = 0;
    int m_nLineSize = 8;
    CContainerUI* m_pOwner = nullptr;
    // Mouse point at the press on the thumb, not at the latest move.
    POINT m_ptLastMouse{};
    // Scroll position at that same press.
    int m_nLastScrollPos = 0;
    int m_nRepeatCount = 0;
    // The part being repeated by the timer, or 0 for none.
    int m_nHeldPart = 0;
    bool m_bShowButton1 = true;
    bool m_bShowButton2 = true;
    RECT m_rcButton1{};
    RECT m_rcButton2{};
    RECT m_rcThumb{};
    UINT m_uButton1State = 0;
    UINT m_uButton2State = 0;
    // UISTATE flags; the captured flag marks a drag in progress.
    UINT m_uThumbState = 0;
    // Colours hold alpha in the top byte, then red, green and blue.
    DWORD m_dwThumbColor = 0xFFC2C2C2;
    DWORD m_dwThumbHotColor = 0xFF9A9A9A;
    RECT m_rcThumbPadding{};
    CDuiString m_sThumbNormalImage;
    CDuiString m_sThumbHotImage;
    CDuiString m_sThumbPushedImage;
    CDuiString m_sBkNormalImage;
    CDuiString m_sButton1NormalImage;
    CDuiString m_sButton2NormalImage;
};
