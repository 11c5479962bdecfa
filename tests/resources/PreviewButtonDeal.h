#pragma once

#include "CButtonUI.h"

// Stands in for the trading window's two-line order button while the skins are checked: it takes the same skin
// attributes (text1, text2, font1, font2) and paints the two lines where the button will, so a screenshot shows the
// skin as the program draws it.
class PreviewButtonDeal : public CButtonUI {
public:
    LPCTSTR GetClass() const override { return L"PreviewButtonDealUI"; }
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintText(HDC hDC) override;
    void PaintBkColor(HDC hDC) override;
    void PaintBorder(HDC hDC) override;

    void SetLines(LPCTSTR text1, LPCTSTR text2);
    void SetDimmed(bool dimmed);
    const CDuiString& GetText1() const { return m_text1; }
    const CDuiString& GetText2() const { return m_text2; }
    // The two line rectangles and the width each text needs in its font.
    RECT LineRect(int line) const;
    int LineTextWidth(int line);
    int LineFont(int line) const;

private:
    CDuiString FirstLineMarkup() const;

    CDuiString m_text1;
    CDuiString m_text2;
    int m_font1 = -1;
    int m_font2 = -1;
    bool m_dimmed = false;
};
