/*
 * Draws a two-line button whose lines have their own text, font and fixed place within the item.
 * Text and fonts arrive through SetAttribute or SetLines, and each change invalidates the control
 * so the next paint picks it up. The paint overrides share m_dimmed, which switches text,
 * background and border together to the disabled colours. Painting and measuring take the first
 * line from the same markup helper, so a measured width belongs to the text that is drawn.
 */
#include "PreviewButtonDeal.h"

#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

#include <regex>

namespace {

constexpr int kTopMargin = 5;
constexpr int kFirstLineHeight = 20;
constexpr int kGap = 1;
constexpr int kSecondLineHeight = 27;
constexpr UINT kLineStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

} // namespace

void PreviewButtonDeal::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    const std::wstring name(pstrName != nullptr ? pstrName : L"");
    // With DPI scaling on, font ids are shifted by 2000, so "3" is stored as 2003. The shift is
    // applied when the attribute is read, so the manager should be attached before the fonts are
    // set.
    const int dpiOffset = (m_pManager != nullptr && m_pManager->IsUseDPIScale()) ? 2000 : 0;
    if (name == L"text1") {
        m_text1 = pstrValue;
    } else if (name == L"text2") {
        m_text2 = pstrValue;
    } else if (name == L"font1") {
        m_font1 = _wtoi(pstrValue) + dpiOffset;
    } else if (name == L"font2") {
        m_font2 = _wtoi(pstrValue) + dpiOffset;
    } else {
        CButtonUI::SetAttribute(pstrName, pstrValue);
        // The base class has handled the attribute, so the Invalidate below is only for the four
        // handled here.
        return;
    }
    Invalidate();
}

void PreviewButtonDeal::SetLines(LPCTSTR text1, LPCTSTR text2) {
    m_text1 = text1;
    m_text2 = text2;
    Invalidate();
}

void PreviewButtonDeal::SetDimmed(bool dimmed) {
    m_dimmed = dimmed;
    Invalidate();
}

RECT PreviewButtonDeal::LineRect(int line) const {
    auto scale = [this](int v) { return m_pManager != nullptr ? MulDiv(v, m_pManager->GetDPIScale(), 100) : v; };
    RECT rc{m_rcItem.left, m_rcItem.top + scale(kTopMargin), m_rcItem.right, 0};
    rc.bottom = rc.top + scale(kFirstLineHeight);
    if (line == 2) {
        rc.top = rc.bottom + scale(kGap);
        rc.bottom = rc.top + scale(kSecondLineHeight);
    }
    return rc;
}

int PreviewButtonDeal::LineFont(int line) const {
    return line == 1 ? m_font1 : m_font2;
}

CDuiString PreviewButtonDeal::FirstLineMarkup() const {
    static const std::wregex number(L"-[0-9]+(.[0-9]+)?[%]?|[0-9]+(.[0-9]+)?[%]?");
    const std::wstring text(m_text1.GetData());
    // The whole text must be a number: "-3.5%" gets the font tag, while "3512 buy" is returned
    // unchanged.
    if (!std::regex_match(text, number)) {
        return m_text1;
    }
    const bool scaled = m_pManager != nullptr && m_pManager->IsUseDPIScale();
    return CDuiString((std::wstring(scaled ? L"<f 2000>" : L"<f 0>") + text + L"</f>").c_str());
}

int PreviewButtonDeal::LineTextWidth(int line) {
    if (m_pManager == nullptr) {
        return 0;
    }
    // DT_CALCRECT shrinks this oversized box to the text and draws nothing.
    RECT rc{0, 0, 9999, 9999};
    if (line == 1) {
        int links = 0;
        CRenderEngine::DrawHtmlText(m_pManager->GetPaintDC(), m_pManager, rc, FirstLineMarkup(), 0, nullptr, nullptr,
                                    links, m_font1, DT_SINGLELINE | DT_CALCRECT);
        return rc.right - rc.left;
    }
    return CRenderEngine::GetTextSize(m_pManager->GetPaintDC(), m_pManager, m_text2, m_font2, DT_SINGLELINE).cx;
}

void PreviewButtonDeal::PaintText(HDC hDC) {
    const DWORD colour = m_dimmed ? GetDisabledTextColor() : GetTextColor();
    RECT first = LineRect(1);
    RECT second = LineRect(2);
    int links = 0;
    CRenderEngine::DrawHtmlText(hDC, m_pManager, first, FirstLineMarkup(), colour, nullptr, nullptr, links, m_font1,
                                kLineStyle);
    CRenderEngine::DrawText(hDC, m_pManager, second, m_text2, colour, m_font2, kLineStyle);
}

void PreviewButtonDeal::PaintBkColor(HDC hDC) {
    if (m_dimmed) {
        CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(GetDisabledBkColor()));
        return;
    }
    CButtonUI::PaintBkColor(hDC);
}

void PreviewButtonDeal::PaintBorder(HDC hDC) {
    if (m_dimmed) {
        CRenderEngine::DrawRect(hDC, m_rcItem, 1, GetDisabledBorderColor(), GetBorderStyle());
        return;
    }
    CButtonUI::PaintBorder(hDC);
}
