#pragma once

#include "DInputEdit.h"
#include "DSuggestListWnd.h"
#include "SmartKeyboardMessages.h"

#include "CNrvDialog.h"

class DSmartKeyBorad;

// The small window-based dialog that the standby keyboard control hosts over its own rectangle: it holds the
// code edit and owns the suggestion list, turns the edit's notifications into list actions and calls the control
// for the searches and the picks. Enter and Escape never close it.
class DSmartKeyBoardDlg : public CNrvDialog {
public:
    explicit DSmartKeyBoardDlg(DSmartKeyBorad* pOwner);
    ~DSmartKeyBoardDlg() override;

    // Creates the dialog as a visible child of the window, from a template in memory without controls.
    BOOL CreateOver(CWnd* pParentWnd);

    DInputEdit& GetEdit() { return m_edit; }
    DSuggestListWnd& GetList() { return m_list; }
    void SetColors(COLORREF background, COLORREF text);
    void SetEditFont(HFONT font);
    void SetListWidth(int width) { m_nListWidth = width; }
    // The skin's font for the edit, the list's colours, and the layout again.
    void ApplySkin();
    // Under the control, topmost and not activated; only while it is hidden.
    void ShowList();
    void HideList();

    static constexpr UINT kTemplateId = 832;
    static constexpr UINT kEditId = 833;
    static constexpr UINT kListId = 834;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnSuggestSelected(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void OnEditKey(const InputEditKey& key);

    DSmartKeyBorad* m_pOwner;
    DInputEdit m_edit;
    DSuggestListWnd m_list;
    int m_nLeftMargin = 4;
    int m_nListWidth = 210;
    HFONT m_hFont = nullptr;
    COLORREF m_background = RGB(255, 255, 255);
    COLORREF m_text = RGB(0, 0, 0);
    CBrush m_backgroundBrush{RGB(255, 255, 255)};
};
