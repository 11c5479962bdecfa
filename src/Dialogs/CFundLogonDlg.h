#pragma once

#include "CDpiButton.h"
#include "CEditCtrl.h"
#include "CFundListWnd.h"
#include "PaletteImageOnUse.h"

#include <afxwin.h>

#include <memory>
#include <vector>

namespace Gdiplus {
class Image;
}

// Messages of the account box to the login dialog, its parent (wParam and lParam 0 unless said).
inline constexpr UINT WM_ACCOUNT_TAB = 2048;
inline constexpr UINT WM_ACCOUNT_SELECTED = 2050;
// wParam and lParam of the list's deletion: lParam is the index of the entry removed.
inline constexpr UINT WM_ACCOUNT_DELETED = 2051;
inline constexpr UINT WM_ACCOUNT_SPACE = 2052;

// The account box of the login dialog (template 20108): the account edit, the arrow and the drop-down list of the
// remembered accounts, owner-painted with an account icon and an underline that follows the focus. Tab, Enter, Esc
// and Space typed into it go to the login dialog, so a space can never become part of an account; only an Esc while
// the drop-down is open stays here and closes it.
class CFundLogonDlg : public CDialog {
public:
    explicit CFundLogonDlg(CWnd* pParent);
    ~CFundLogonDlg() override;

    static constexpr UINT IDC_ACCOUNT = 817;

    // Settings taken before the window is created; sizes are at 100 %.
    void SetScale(int percent) { m_scale = percent > 0 ? percent : 100; }
    void SetTextInset(int inset) { m_textInset = inset; }
    void SetIconInset(int inset) { m_iconInset = inset; }
    // The box's look for the login dialog's skin; border −1 draws no border.
    void SetBkColor(COLORREF colour);
    void SetBorderColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    void SetListColors(COLORREF background, COLORREF text, COLORREF hotBackground, COLORREF border);

    CString GetAccountText() const;
    void SetAccountText(const CString& text);
    // Appends a remembered account to the list; an empty edit takes it as its text.
    void AddEntry(const CString& text);
    // Shows the account as password characters and masks the list's entries.
    void SetHideAccount(bool hide);
    void ResetContent();
    void ResetBar(BOOL top);
    int GetCursel() const;
    void CloseDialog();
    void ShowDropDown(UINT id);

    bool IsFocused() const { return m_bFocused; }
    bool IsOpen() const { return m_bOpen; }
    CEditCtrl* GetEdit() { return m_edit.GetSafeHwnd() != nullptr ? &m_edit : nullptr; }
    CFundListWnd* GetList() const { return m_pList.get(); }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg virtual void OnSize(UINT nType, int cx, int cy);
    afx_msg virtual void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnButtonClick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListSelect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListClosed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListDelete(WPARAM wParam, LPARAM lParam);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()

private:
    int Scale(int value) const { return MulDiv(value, m_scale, 100); }
    void PostToOwner(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool ListWindowMade();

    int m_scale = 100;
    int m_textInset = 33;
    int m_iconInset = 9;
    bool m_bFocused = false;
    BOOL m_bStandardPaste = FALSE;
    CEditCtrl m_edit;
    CDpiButton m_arrow;
    std::unique_ptr<CFundListWnd> m_pList;
    Gdiplus::Image* m_pIcon = nullptr;
    PaletteImageOnUse m_iconHover{L"Fund.AccountHover"};
    CFont m_passwordFont;
    CFont m_textFont;
    CBrush m_bkBrush;
    COLORREF m_bkColour = RGB(0xFF, 0xFF, 0xFF);
    COLORREF m_borderColour = static_cast<COLORREF>(-1);
    COLORREF m_textColour = RGB(0x33, 0x33, 0x33);
    bool m_bOpen = false;
    CString m_defaultText = L"资金账号";
    bool m_bListStyle = true;
};
