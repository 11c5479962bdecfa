#pragma once

#include "CControlUI.h"

// Text in a font, colour, alignment and padding; with showhtml the text may carry the inline
// tags of CRenderEngine::DrawHtmlText.
class CLabelUI : public CControlUI {
public:
    CLabelUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    void SetTextStyle(UINT uStyle);
    UINT GetTextStyle() const { return m_uTextStyle; }
    // bInvalidate false leaves the repaint to the caller, when it sets several things at once.
    void SetTextColor(DWORD dwTextColor, bool bInvalidate = true);
    DWORD GetTextColor() const { return m_dwTextColor; }
    void SetDisabledTextColor(DWORD dwTextColor);
    DWORD GetDisabledTextColor() const { return m_dwDisabledTextColor; }
    void SetFont(int index);
    int GetFont() const { return m_iFont; }
    RECT GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(RECT rc);
    bool IsShowHtml() const { return m_bShowHtml; }
    void SetShowHtml(bool bShowHtml = true);
    bool GetAutoCalcWidth() const { return m_bAutoCalcWidth; }
    void SetAutoCalcWidth(bool bAutoCalcWidth);
    // Width in pixels of the current text in the label's font (tags measured as drawn with showhtml).
    int EstimateTextWidth();

    SIZE EstimateSize(SIZE szAvailable) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintText(HDC hDC) override;

protected:
    // The text colour for the current state, with the manager's defaults for unset colours.
    virtual DWORD GetPaintTextColor() const;
    void DrawLabelText(HDC hDC, const RECT& rc, LPCTSTR text, DWORD color);

    DWORD m_dwTextColor = 0;
    DWORD m_dwDisabledTextColor = 0;
    int m_iFont = -1;
    UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE;
    RECT m_rcTextPadding{};
    bool m_bShowHtml = false;
    bool m_bAutoCalcWidth = false;
};
