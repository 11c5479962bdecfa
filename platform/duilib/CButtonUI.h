/*
 * Declares the button's state word and its per-state images, colours and fonts, with plain getters
 * inline and setters defined elsewhere. Input arrives through DoEvent, Activate and SetEnabled,
 * while drawing goes through the PaintBkColor and PaintStatusImage overrides and the two protected
 * colour getters. The members are protected rather than private, so derived controls such as the
 * check box read them directly, and a change to their meaning reaches those classes too.
 */
#pragma once

#include "CLabelUI.h"

// A label that can be pressed: "click" when the left button is released over it (or on Space or
// Return while it has the focus). Each state (normal, hot, pushed, focused, disabled) may have an
// image and colours of its own.
class CButtonUI : public CLabelUI {
public:
    CButtonUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;
    bool Activate() override;
    void SetEnabled(bool bEnable = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    UINT GetButtonState() const { return m_uButtonState; }
    // The image getters hand out a pointer into the button's own string member, so take a copy
    // before setting that image again or deleting the button.
    LPCTSTR GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(LPCTSTR pStrImage);
    LPCTSTR GetHotImage() const { return m_sHotImage; }
    void SetHotImage(LPCTSTR pStrImage);
    LPCTSTR GetPushedImage() const { return m_sPushedImage; }
    void SetPushedImage(LPCTSTR pStrImage);
    LPCTSTR GetFocusedImage() const { return m_sFocusedImage; }
    void SetFocusedImage(LPCTSTR pStrImage);
    LPCTSTR GetDisabledImage() const { return m_sDisabledImage; }
    void SetDisabledImage(LPCTSTR pStrImage);
    LPCTSTR GetForeImage() const { return m_sForeImage; }
    void SetForeImage(LPCTSTR pStrImage);
    LPCTSTR GetHotForeImage() const { return m_sHotForeImage; }
    void SetHotForeImage(LPCTSTR pStrImage);

    DWORD GetPushedBkColor() const { return m_dwPushedBkColor; }
    void SetPushedBkColor(DWORD dwColor);
    DWORD GetDisabledBkColor() const { return m_dwDisabledBkColor; }
    void SetDisabledBkColor(DWORD dwColor);
    DWORD GetHotTextColor() const { return m_dwHotTextColor; }
    void SetHotTextColor(DWORD dwColor);
    DWORD GetPushedTextColor() const { return m_dwPushedTextColor; }
    void SetPushedTextColor(DWORD dwColor);
    DWORD GetFocusedTextColor() const { return m_dwFocusedTextColor; }
    void SetFocusedTextColor(DWORD dwColor);
    DWORD GetPushedBorderColor() const { return m_dwPushedBorderColor; }
    void SetPushedBorderColor(DWORD dwColor);
    DWORD GetDisabledBorderColor() const { return m_dwDisabledBorderColor; }
    void SetDisabledBorderColor(DWORD dwColor);
    // Fonts of the states; -1 (unset) draws in the label's font.
    int GetHotFont() const { return m_iHotFont; }
    void SetHotFont(int index);
    int GetPushedFont() const { return m_iPushedFont; }
    void SetPushedFont(int index);
    int GetFocusedFont() const { return m_iFocusedFont; }
    void SetFocusedFont(int index);

    void PaintBkColor(HDC hDC) override;
    void PaintStatusImage(HDC hDC) override;

protected:
    // Derived controls draw with this too: CCheckBoxUI uses it for the box outline, the fill of a
    // ticked box and the text, so a new rule here recolours all three.
    DWORD GetPaintTextColor() const override;
    DWORD GetCurrentBorderColor() const override;

    UINT m_uButtonState = 0;
    // CCheckBoxUI tests this string to decide whether it draws a box of its own; giving it a value
    // switches that drawing off.
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sPushedImage;
    CDuiString m_sFocusedImage;
    CDuiString m_sDisabledImage;
    CDuiString m_sForeImage;
    CDuiString m_sHotForeImage;
    DWORD m_dwPushedBkColor = 0;
    DWORD m_dwDisabledBkColor = 0;
    DWORD m_dwHotTextColor = 0;
    DWORD m_dwPushedTextColor = 0;
    DWORD m_dwFocusedTextColor = 0;
    DWORD m_dwPushedBorderColor = 0;
    DWORD m_dwDisabledBorderColor = 0;
    // Fonts start at -1 and not at 0 like the colours, because 0 is a usable font index.
    int m_iHotFont = -1;
    int m_iPushedFont = -1;
    int m_iFocusedFont = -1;
};
