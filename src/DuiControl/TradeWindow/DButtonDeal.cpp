/*
 * Draws a trade button of two text lines and builds the shown wording at paint time from the
 * stored texts, the kind, the simulation flag and the arrow. The stored texts stay undecorated, so
 * comparisons with them keep working. Attributes from the layout go through the same setters as
 * calls from code, and these request the repaint. Dimming only switches the paint methods to the
 * disabled colours; it does not disable the button.
 */
#include "DButtonDeal.h"

#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

#include <cwchar>
#include <regex>
#include <string>

namespace {

// The two lines at 100 %: a margin above, the price line, a gap, the action line.
constexpr int kTopMargin = 5;
constexpr int kFirstLineHeight = 20;
constexpr int kGap = 1;
constexpr int kSecondLineHeight = 27;
constexpr UINT kLineStyle = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// "l,t,r,b" or "l t r b": each number after exactly one separator; a value cut short leaves the rest 0.
RECT ParseRect(LPCTSTR value) {
    long parts[4] = {};
    const wchar_t* next = value;
    for (long& part : parts) {
        wchar_t* end = nullptr;
        part = wcstol(next, &end, 10);
        // Skips the one separator but never the terminator, so reading stays inside the string:
        // "5,6" gives 5, 6, 0, 0.
        next = *end != L'\0' ? end + 1 : end;
    }
    return RECT{parts[0], parts[1], parts[2], parts[3]};
}

// The whole text has to match: "0.0" and "-3.5%" count as numbers, an empty text or "无持仓" does
// not.
bool IsNumberText(const std::wstring& text) {
    static const std::wregex number(L"-[0-9]+(.[0-9]+)?[%]?|[0-9]+(.[0-9]+)?[%]?");
    return std::regex_match(text, number);
}

} // namespace

DButtonDeal::DButtonDeal(bool simulation) : m_bSimulation(simulation) {}

void DButtonDeal::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_MOUSEMOVE && m_pManager != nullptr) {
        // Sent for each move and synchronously, so the listener has run before the base class
        // handles the event.
        m_pManager->SendNotify(this, L"mousemove", 0, 0, false);
    }
    CButtonUI::DoEvent(event);
}

void DButtonDeal::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // A null must be caught first, since building a std::wstring from it is undefined.
    if (pstrName == nullptr || pstrValue == nullptr) {
        CButtonUI::SetAttribute(pstrName, pstrValue);
        return;
    }
    const std::wstring name(pstrName);
    if (name == L"text1") {
        SetText1(pstrValue);
    } else if (name == L"text2") {
        SetText2(pstrValue);
    } else if (name == L"imageup") {
        SetImageUp(pstrValue);
    } else if (name == L"imagedown") {
        SetImageDown(pstrValue);
    } else if (name == L"font1") {
        SetFont1(_wtoi(pstrValue));
    } else if (name == L"font2") {
        SetFont2(_wtoi(pstrValue));
    } else if (name == L"imgdest") {
        SetImageDest(ParseRect(pstrValue));
    } else {
        CButtonUI::SetAttribute(pstrName, pstrValue);
    }
}

void DButtonDeal::StoreText(CDuiString& field, LPCTSTR text) {
    // An unchanged text causes no repaint, which matters for prices that are set again and again.
    if (field != text) {
        field = text;
        Invalidate();
    }
}

void DButtonDeal::SetText1(LPCTSTR text) {
    StoreText(m_text1, text);
}

void DButtonDeal::SetText2(LPCTSTR text) {
    StoreText(m_text2, text);
}

void DButtonDeal::SetPriceText(LPCTSTR text) {
    // These two status words are ignored and the line keeps its last text. Reset therefore writes
    // "无持仓" through SetText1. The text must not be null, as wcscmp reads it.
    if (wcscmp(text, L"锁仓状态") != 0 && wcscmp(text, L"无持仓") != 0) {
        SetText1(text);
    }
}

void DButtonDeal::SetDimmed(bool dimmed) {
    m_bDimmed = dimmed;
    Invalidate();
}

void DButtonDeal::SetImageUp(LPCTSTR image) {
    StoreText(m_imageUp, image);
}

void DButtonDeal::SetImageDown(LPCTSTR image) {
    StoreText(m_imageDown, image);
}

void DButtonDeal::SetImageDest(RECT rc) {
    m_rcImageDest = rc;
    Invalidate();
}

// Evaluated when the font is set, not when it is painted: an index given before the manager is
// attached stays as it is, while under DPI scaling 5 becomes 2005.
int DButtonDeal::DpiFont(int index) const {
    return m_pManager != nullptr && m_pManager->IsUseDPIScale() ? index + 2000 : index;
}

int DButtonDeal::DpiLength(int length) const {
    // MulDiv rounds to the nearest pixel: 20 at a scale of 150 gives 30, and 5 gives 8.
    return m_pManager != nullptr && m_pManager->IsUseDPIScale() ? MulDiv(length, m_pManager->GetDPIScale(), 100)
                                                                : length;
}

void DButtonDeal::SetFont1(int index) {
    m_font1 = DpiFont(index);
    Invalidate();
}

void DButtonDeal::SetFont2(int index) {
    m_font2 = DpiFont(index);
    Invalidate();
}

void DButtonDeal::SetKind(int kind) {
    m_kind = kind;
    // Other kinds keep the arrow's last direction; for KindClose it does not matter, as
    // FirstLineText shows no arrow there.
    if (kind == KindBuy) {
        m_bArrowUp = true;
    } else if (kind == KindSell) {
        m_bArrowUp = false;
    }
    Invalidate();
}

void DButtonDeal::SetShowArrow(bool show) {
    if (m_bShowArrow != show) {
        m_bShowArrow = show;
        Invalidate();
    }
}

void DButtonDeal::Reset() {
    switch (m_kind) {
    case KindBuy:
        SetText1(L"0.0");
        SetText2(L"买多");
        break;
    case KindSell:
        SetText1(L"0.0");
        SetText2(L"卖空");
        break;
    case KindClose:
        SetText1(L"无持仓");
        SetText2(L"平仓");
        break;
    default:
        break;
    }
}

CDuiString DButtonDeal::FirstLineText() const {
    std::wstring text = m_text1.str();
    if (IsNumberText(text)) {
        const bool scaled = m_pManager != nullptr && m_pManager->IsUseDPIScale();
        // A number gets a font tag of its own and no simulation prefix, so a price stays a plain
        // figure; only other texts are marked with "模拟".
        text = (scaled ? L"<f 2000>" : L"<f 0>") + text + L"</f>";
    } else if (m_bSimulation) {
        text = L"模拟" + text;
    }
    if (m_bShowArrow && m_kind != KindClose) {
        // Added after the closing tag, so the arrow is drawn in m_font1 and not in the number's
        // font: "0.0" with an up arrow becomes "<f 0>0.0</f>↑" when unscaled.
        text += m_bArrowUp ? L'\u2191' : L'\u2193';
    }
    return CDuiString(text);
}

CDuiString DButtonDeal::SecondLineText() const {
    if (!m_bSimulation) {
        return m_text2;
    }
    // These two are replaced whole because the prefix alone would leave the final "单" in place.
    // Other texts just get the prefix, so "买多" becomes "模拟买多".
    if (m_text2 == L"平多单") {
        return CDuiString(L"模拟平多");
    }
    if (m_text2 == L"平空单") {
        return CDuiString(L"模拟平空");
    }
    return CDuiString(L"模拟") + m_text2;
}

void DButtonDeal::PaintText(HDC hDC) {
    if (m_pManager == nullptr) {
        return;
    }
    const DWORD colour = m_bDimmed ? GetDisabledTextColor() : GetTextColor();
    RECT first{m_rcItem.left, m_rcItem.top + DpiLength(kTopMargin), m_rcItem.right, 0};
    first.bottom = first.top + DpiLength(kFirstLineHeight);
    RECT second{m_rcItem.left, first.bottom + DpiLength(kGap), m_rcItem.right, 0};
    second.bottom = second.top + DpiLength(kSecondLineHeight);
    int links = 0;
    CRenderEngine::DrawHtmlText(hDC, m_pManager, first, FirstLineText(), colour, nullptr, nullptr, links, m_font1,
                                kLineStyle);
    CRenderEngine::DrawText(hDC, m_pManager, second, SecondLineText(), colour, m_font2, kLineStyle);
}

void DButtonDeal::PaintBkColor(HDC hDC) {
    if (m_bDimmed) {
        // Fills only the part being repainted, whereas PaintBorder needs the full m_rcItem, or the
        // frame would be drawn around the repainted part.
        CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(GetDisabledBkColor()));
        return;
    }
    CButtonUI::PaintBkColor(hDC);
}

void DButtonDeal::PaintBorder(HDC hDC) {
    if (m_bDimmed) {
        CRenderEngine::DrawRect(hDC, m_rcItem, 1, GetDisabledBorderColor(), GetBorderStyle());
        return;
    }
    CButtonUI::PaintBorder(hDC);
}
