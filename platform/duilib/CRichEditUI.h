#pragma once

#include "CContainerUI.h"

#include <richedit.h>

// Multi-line text for reading: wrapped at the control's width, scrolled by its vertical scroll
// bar and the wheel, with the paragraph line spacing of SetParaFormat. The text cannot be edited.
class CRichEditUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    void SetText(LPCTSTR pstrText) override;
    void AppendText(LPCTSTR pstrText);
    void SetTextColor(DWORD dwTextColor);
    DWORD GetTextColor() const { return m_dwTextColor; }
    void SetFont(int index);
    int GetFont() const { return m_iFont; }
    void SetTextPadding(RECT rc);
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    bool SetParaFormat(PARAFORMAT2& pf);
    // The height the wrapped text needs at the current width, in pixels.
    int GetContentHeight();

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintText(HDC hDC) override;

private:
    struct Line {
        std::wstring text;
    };
    RECT GetTextArea() const;
    std::vector<Line> WrapLines(HDC hDC, int width);
    int LineHeight(HDC hDC) const;

    DWORD m_dwTextColor = 0;
    int m_iFont = -1;
    RECT m_rcTextPadding{2, 2, 2, 2};
    bool m_bReadOnly = true;
    BYTE m_bLineSpacingRule = 0;
    LONG m_dyLineSpacing = 0;
};
