#pragma once

#include "EditCtrlMsgInterface.h"

#include <afxwin.h>

// The library's single-line edit. Over the Win32 EDIT it adds: a default text painted in grey while the edit is
// empty and unfocused (it is never the edit's text), separate fonts for the text, the password characters and
// the default text, a switchable password mode, a paste that drops line breaks and outer spaces, the text line
// centred vertically in a taller control, and notifications of its focus, keys, clicks and wheel to the parent
// (WM_NOTIFY with EDITCTRL_NOTIFY, TradeControlMsg.h). EN_CHANGE reaches the parent as usual. Colours come from the
// parent's WM_CTLCOLOREDIT answer. Fonts are not owned.
class CEditCtrl : public CEdit {
public:
    // Public settings, read when they apply. Select the whole text when the edit gains the focus.
    BOOL m_bSelectAllOnFocus = FALSE;
    // At most this many characters can be typed or pasted; 0: the control's limit.
    int m_nMaxChars = 0;

    using CEdit::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    void SetDefaultText(LPCWSTR lpszText);
    void SetDefaultTextColor(COLORREF color);
    void SetDefaultTextFont(HFONT hFont);
    void SetTextFont(HFONT hFont);
    // The font of the password characters; without one the text font is used.
    void SetPasswordFont(HFONT hFont);
    // Sets the password character and switches the password mode on (ch 0: off), as EM_SETPASSWORDCHAR does.
    void SetPasswordChar(wchar_t ch);
    // Switches the password mode with the last password character ('*' when none was set).
    void SetPwdFlag(BOOL bPassword);
    BOOL GetPwdFlag() const { return m_bPassword ? TRUE : FALSE; }
    void SetStandardPasteText(BOOL bStandard);
    void SetMsgInterface(EditCtrlMsgInterface* pInterface) { m_pInterface = pInterface; }

    // True while the default text is what the edit shows.
    bool IsShowingDefaultText() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyFont();
    void Notify(UINT code, UINT nChar = 0, UINT nRepCnt = 0, UINT nFlags = 0, int zDelta = 0, POINT point = {});
    HBRUSH GetBackgroundBrush(HDC hdc) const;
    int GetLineHeight() const;
    void PaintDefaultText();
    void PasteStandardText();
    void ApplyMaxChars();

    CString m_strDefaultText;
    COLORREF m_defaultTextColor = RGB(170, 170, 170);
    HFONT m_hDefaultFont = nullptr;
    HFONT m_hTextFont = nullptr;
    HFONT m_hPasswordFont = nullptr;
    wchar_t m_chPassword = L'*';
    bool m_bPassword = false;
    bool m_bStandardPaste = false;
    EditCtrlMsgInterface* m_pInterface = nullptr;
};
