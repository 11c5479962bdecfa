#pragma once

#include "CControlUI.h"

// One column title of a list header; its width is the column's width. A click sends
// "headerclick".
class CListHeaderItemUI : public CControlUI {
public:
    CListHeaderItemUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;
    void SetEnabled(bool bEnable = true) override;

    void SetTextStyle(UINT uStyle);
    UINT GetTextStyle() const { return m_uTextStyle; }
    void SetTextColor(DWORD dwTextColor);
    DWORD GetTextColor() const { return m_dwTextColor; }
    void SetFont(int index);
    int GetFont() const { return m_iFont; }
    void SetTextPadding(RECT rc);
    RECT GetTextPadding() const { return m_rcTextPadding; }
    void SetSepColor(DWORD dwColor);

    void DoEvent(TEventUI& event) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintText(HDC hDC) override;
    void PaintBorder(HDC hDC) override;

private:
    DWORD m_dwTextColor = 0;
    DWORD m_dwSepColor = 0;
    int m_iFont = -1;
    UINT m_uTextStyle = DT_VCENTER | DT_CENTER | DT_SINGLELINE;
    RECT m_rcTextPadding{2, 0, 2, 0};
    UINT m_uButtonState = 0;
    bool m_bShowHtml = false;
};
