#pragma once

#include "CLabelUI.h"

class CEditWnd;

// A single-line text field. While it has the focus a native Win32 EDIT sits over it and takes
// the keys; otherwise the control paints its text (bullets in password mode, the tip text when
// empty). Notifications: "textchanged" (typed, or SetText with notify), "editsetfocus" and
// "editkillfocus" (the native field gains or loses the keyboard), "return", "vkup", "vkdwon",
// "vkdelete", "vkback" (before the key acts) and "mousewheel" (delta in the high word of wParam).
class CEditUI : public CLabelUI {
    friend class CEditWnd;

public:
    CEditUI();
    ~CEditUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    void SetEnabled(bool bEnable = true) override;
    void SetText(LPCTSTR pstrText) override;
    void SetText(LPCTSTR pstrText, bool bNotify);
    void SetMaxChar(UINT uMax);
    UINT GetMaxChar() const { return m_uMaxChar; }
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetPasswordMode(bool bPasswordMode);
    bool IsPasswordMode() const { return m_bPasswordMode; }
    void SetPasswordChar(wchar_t cPasswordChar);
    wchar_t GetPasswordChar() const { return m_cPasswordChar; }
    void SetNumberOnly(bool bNumberOnly);
    bool IsNumberOnly() const { return m_bNumberOnly; }
    // The ground of the native field while the edit has the focus; 0, the default: the edit's own background, so
    // the field looks like the box the skin gave it (white when the skin gave none).
    void SetNativeEditBkColor(DWORD dwBkColor);
    DWORD GetNativeEditBkColor() const;
    void SetTipValue(LPCTSTR pStrTipValue);
    LPCTSTR GetTipValue() const { return m_sTipValue; }
    void SetTipValueColor(DWORD dwColor);

    // Selection in the native field (-1 as end: to the end); ignored while the field is closed.
    void SetSel(long nStartChar, long nEndChar);
    void SetSelAll();
    void SetReplaceSel(LPCTSTR lpszReplace);
    // The native field exists, holds the keyboard focus, and the text may be changed.
    bool IsFocusOnAndEditCanInput() const;
    HWND GetNativeEditHWND() const;

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetVisible(bool bVisible = true) override;
    void SetInternVisible(bool bVisible = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

private:
    void OpenNativeEdit();
    void CloseNativeEdit();
    RECT GetNativeRect() const;

    CEditWnd* m_pWindow = nullptr;
    UINT m_uMaxChar = 255;
    bool m_bReadOnly = false;
    bool m_bPasswordMode = false;
    bool m_bNumberOnly = false;
    wchar_t m_cPasswordChar = L'\x25CF';
    DWORD m_dwEditBkColor = 0;
    CDuiString m_sTipValue;
    DWORD m_dwTipValueColor = 0xFFBAC0C5;
    UINT m_uButtonState = 0;
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sFocusedImage;
    CDuiString m_sDisabledImage;
};
