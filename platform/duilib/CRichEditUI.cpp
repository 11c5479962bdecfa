/*
 * Shows a block of text, wrapped to the width of the control and scrolled vertically. Setters that
 * affect layout store their value and request an update; SetPos then measures the content for the
 * scroll bar, and PaintText draws it. Measuring and painting both go through WrapLines and
 * LineHeight with the same font and text area, which keeps the scroll range in step with what is
 * drawn. Wrapped lines are not cached, so each measurement or paint splits the whole text again.
 */
#include "CRichEditUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"
#include "CScrollBarUI.h"

#include <algorithm>

LPCTSTR CRichEditUI::GetClass() const {
    return L"RichEditUI";
}

LPVOID CRichEditUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"RichEdit") == 0) {
        // The pointer is returned untyped, so the caller has to cast it back to CRichEditUI and
        // not to a base class.
        return this;
    }
    return CContainerUI::GetInterface(pstrName);
}

void CRichEditUI::SetText(LPCTSTR pstrText) {
    m_sText = pstrText;
    NeedUpdate();
}

void CRichEditUI::AppendText(LPCTSTR pstrText) {
    m_sText += pstrText;
    NeedUpdate();
}

void CRichEditUI::SetTextColor(DWORD dwTextColor) {
    m_dwTextColor = dwTextColor;
    // The colour does not change the wrapping or the height, so a repaint is enough.
    Invalidate();
}

void CRichEditUI::SetFont(int index) {
    m_iFont = index;
    NeedUpdate();
}

void CRichEditUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    NeedUpdate();
}

void CRichEditUI::SetReadOnly(bool bReadOnly) {
    m_bReadOnly = bReadOnly;
}

// The caller must set cbSize to one of the two structure sizes, or the call is refused. The
// shorter structure has no line spacing fields, so it is accepted without effect, as is a mask
// without PFM_LINESPACING.
bool CRichEditUI::SetParaFormat(PARAFORMAT2& pf) {
    if (pf.cbSize != sizeof(PARAFORMAT2) && pf.cbSize != sizeof(PARAFORMAT)) {
        return false;
    }
    if ((pf.dwMask & PFM_LINESPACING) != 0 && pf.cbSize == sizeof(PARAFORMAT2)) {
        m_bLineSpacingRule = pf.bLineSpacingRule;
        m_dyLineSpacing = pf.dyLineSpacing;
        NeedUpdate();
    }
    return true;
}

RECT CRichEditUI::GetTextArea() const {
    RECT rc = GetChildArea();
    rc.left += m_rcTextPadding.left;
    rc.top += m_rcTextPadding.top;
    rc.right -= m_rcTextPadding.right;
    rc.bottom -= m_rcTextPadding.bottom;
    return rc;
}

// Measures the font currently selected into hDC, so callers select m_iFont first.
int CRichEditUI::LineHeight(HDC hDC) const {
    TEXTMETRICW tm{};
    GetTextMetricsW(hDC, &tm);
    const int single = tm.tmHeight;
    // This is the number of pixels per logical inch, and an inch has 1440 twips. At 96 pixels, a
    // spacing of 300 twips comes to 20 pixels.
    const int twipsToPixels = GetDeviceCaps(hDC, LOGPIXELSY);
    switch (m_bLineSpacingRule) {
    case 1:
        return single * 3 / 2;
    case 2:
        return single * 2;
    case 3:
        // The given spacing is a minimum here and never goes below the font height, while rule 4
        // takes it exactly and may be smaller, down to 1 pixel.
        return std::max(single, MulDiv(m_dyLineSpacing, twipsToPixels, 1440));
    case 4:
        return std::max(1, MulDiv(m_dyLineSpacing, twipsToPixels, 1440));
    case 5:
        // dyLineSpacing / 20 lines; tighter than single spacing would overlap the lines.
        return std::max(single, MulDiv(single, m_dyLineSpacing, 20));
    default:
        return single;
    }
}

// Splits the text at line feeds, then each paragraph at the width, using the font selected in hDC.
// Empty paragraphs yield an empty line, so their height still counts.
std::vector<CRichEditUI::Line> CRichEditUI::WrapLines(HDC hDC, int width) {
    std::vector<Line> lines;
    const std::wstring& text = m_sText.str();
    size_t start = 0;
    // The comparison includes the end of the text, so "a" followed by a line feed gives two lines,
    // the second one empty.
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        std::wstring paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == L'\r') {
            paragraph.pop_back();
        }
        if (paragraph.empty()) {
            lines.push_back({L""});
        }
        while (!paragraph.empty()) {
            INT fit = 0;
            SIZE size{};
            GetTextExtentExPointW(hDC, paragraph.c_str(), static_cast<int>(paragraph.size()), std::max(1, width), &fit,
                                  nullptr, &size);
            // Taking at least one character guarantees progress when the area is narrower than a
            // single glyph.
            size_t take = std::max<size_t>(1, static_cast<size_t>(fit));
            if (take < paragraph.size()) {
                // Prefer a break after a blank, as word wrapping does.
                const size_t blank = paragraph.rfind(L' ', take);
                // With "hello world" and 7 characters fitting, the blank at index 5 gives "hello "
                // and leaves "world". The search also covers the first character that did not fit,
                // so a trailing blank may hang over the edge. Without a usable blank the word
                // itself is cut.
                if (blank != std::wstring::npos && blank > 0) {
                    take = blank + 1;
                }
            }
            lines.push_back({paragraph.substr(0, take)});
            paragraph.erase(0, take);
        }
        if (end == text.size()) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

// Wraps the text on the manager's paint DC and puts its previous font back. The padding is added
// because GetTextArea has taken it off.
int CRichEditUI::GetContentHeight() {
    if (m_pManager == nullptr || m_sText.IsEmpty()) {
        return 0;
    }
    HDC dc = m_pManager->GetPaintDC();
    HGDIOBJ old = SelectObject(dc, m_pManager->GetFont(m_iFont));
    const RECT area = GetTextArea();
    const int height = static_cast<int>(WrapLines(dc, area.right - area.left).size()) * LineHeight(dc);
    SelectObject(dc, old);
    return height + m_rcTextPadding.top + m_rcTextPadding.bottom;
}

void CRichEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // The new position has to be in place before the height is measured, as the wrapping depends
    // on the width of the text area.
    CControlUI::SetPos(rc, bNeedInvalidate);
    ProcessScrollBar(GetChildArea(), 0, GetContentHeight());
}

void CRichEditUI::DoEvent(TEventUI& event) {
    // Handled here and not passed on, so the arrow set here is not replaced by the container's own
    // handling.
    if (event.Type == UIEVENT_SETCURSOR) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    CContainerUI::DoEvent(event);
}

void CRichEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    const std::wstring name(pstrName);
    if (name == L"textcolor") {
        SetTextColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"font") {
        SetFont(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"textpadding") {
        SetTextPadding(CAttributeParser::ParseRect(pstrValue));
    } else if (name == L"readonly") {
        SetReadOnly(CAttributeParser::ParseBool(pstrValue));
    } else {
        CContainerUI::SetAttribute(pstrName, pstrValue);
    }
}

void CRichEditUI::PaintText(HDC hDC) {
    if (m_sText.IsEmpty() || m_pManager == nullptr) {
        return;
    }
    const RECT area = GetTextArea();
    // RestoreDC at the end brings back the font, colour, background mode and clip region together.
    const int saved = SaveDC(hDC);
    const RECT child = GetChildArea();
    // The clip is the child area and not the padded text area, so scrolled lines can pass through
    // the padding without leaving the control's content.
    IntersectClipRect(hDC, child.left, child.top, child.right, child.bottom);
    SelectObject(hDC, m_pManager->GetFont(m_iFont));
    SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC,
                   CRenderEngine::ToColorRef(m_dwTextColor != 0 ? m_dwTextColor : m_pManager->GetDefaultFontColor()));
    const int lineHeight = LineHeight(hDC);
    // With a text area starting at 10, a scroll position of 50 and lines of 20 pixels, the first
    // line lies at -40 and the third at 0.
    int y = area.top - GetScrollPos().cy;
    for (const Line& line : WrapLines(hDC, area.right - area.left)) {
        // Lines outside the area being repainted are skipped, but y still advances for them so
        // that the later ones keep their place.
        if (y + lineHeight >= m_rcPaint.top && y <= m_rcPaint.bottom && !line.text.empty()) {
            TextOutW(hDC, area.left, y, line.text.c_str(), static_cast<int>(line.text.size()));
        }
        y += lineHeight;
    }
    RestoreDC(hDC, saved);
}
