/*
 * Paints into a memory bitmap and copies the finished picture to the window. PaintBkColor prepares
 * the bitmap with the background and the font, then calls the virtual PaintContent, which measures
 * the text and has IconX and PaintIconAndText place it. Sizes pass through Scale and so follow the
 * paint manager's DPI. The painting helpers use m_pManager unchecked and rely on PaintBkColor
 * having returned early without one.
 */
#include "DSimTradeEmpty.h"

#include "CPaintManagerUI.h"
#include "CRenderEngine.h"
#include "DuiPalette.h"
#include "ScopedGdiObject.h"
#include "ScopedMemoryDC.h"
#include "ScopedSelection.h"

#include <gdiplus.h>

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kDpiFontSet = 2000;
constexpr int kIconGap = 4;
constexpr int kTextOffset = 21;

} // namespace

LPCTSTR DSimTradeEmpty::GetClass() const {
    return L"SimTradeEmptyUI";
}

int DSimTradeEmpty::Scale(int value) const {
    return m_pManager != nullptr ? m_pManager->ScaleValue(value) : value;
}

void DSimTradeEmpty::SetImage(LPCTSTR pstrKey) {
    m_sImage = pstrKey != nullptr ? pstrKey : L"";
    Invalidate();
}

void DSimTradeEmpty::SetFont(int index) {
    m_nFont = index;
    Invalidate();
}

int DSimTradeEmpty::GetFont() const {
    // The offset is added on reading, so m_nFont keeps the 100 % index: 13 is painted with 2013 on
    // a manager that scales.
    return m_nFont + (m_pManager != nullptr && m_pManager->IsUseDPIScale() ? kDpiFontSet : 0);
}

void DSimTradeEmpty::SetTextColor(DWORD colour) {
    m_dwTextColor = colour;
    Invalidate();
}

void DSimTradeEmpty::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    if (_wcsicmp(pstrName, L"textcolor") == 0) {
        // The "#" has to be skipped, since wcstoul would stop at it and return 0.
        SetTextColor(wcstoul(pstrValue + (*pstrValue == L'#' ? 1 : 0), nullptr, 16));
    } else if (_wcsicmp(pstrName, L"text") == 0) {
        SetText(pstrValue);
    } else if (_wcsicmp(pstrName, L"bkimage") == 0) {
        SetImage(pstrValue);
    } else if (_wcsicmp(pstrName, L"font") == 0) {
        SetFont(_wtoi(pstrValue));
    } else {
        CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
    }
}

SIZE DSimTradeEmpty::MeasureText(HDC hDC, LPCTSTR pstrText) const {
    // Measured without DT_VCENTER: with it Wine centres the measured line on the empty rectangle's top edge.
    RECT rc{};
    ::DrawTextW(hDC, pstrText, -1, &rc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

int DSimTradeEmpty::IconX(SIZE size, int textWidth) const {
    // At 100 %, a width of 200 and a text of 80 give (200 - 80 - 16 - 4) / 2 = 50. A text too wide
    // for the area starts the icon at 0 and is cut at the right.
    return std::max<int>(0, (size.cx - textWidth - Scale(kIconSize) - Scale(kIconGap)) / 2);
}

void DSimTradeEmpty::PaintIconAndText(HDC hDC, SIZE size, int x, int y, int top, int bottom) {
    const int icon = Scale(kIconSize);
    if (Gdiplus::Image* image = DuiPalette::Image(m_sImage, m_pManager->IsUseDPIScale())) {
        // The source rectangle is 32 pixels a side on a manager that scales and 16 otherwise;
        // DrawImage fits it to the scaled icon size.
        const int source = m_pManager->IsUseDPIScale() ? 2 * kIconSize : kIconSize;
        Gdiplus::Graphics graphics(hDC);
        graphics.DrawImage(image, Gdiplus::Rect(x, y, icon, icon), 0, 0, source, source, Gdiplus::UnitPixel);
    }
    RECT text{x + Scale(kTextOffset), top, size.cx, bottom};
    ::SetTextColor(hDC, CRenderEngine::ToColorRef(m_dwTextColor));
    ::DrawTextW(hDC, m_sText, m_sText.GetLength(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void DSimTradeEmpty::PaintContent(HDC hDC, SIZE size) {
    const SIZE text = MeasureText(hDC, m_sText);
    const int icon = Scale(kIconSize);
    const int y = std::max<int>(0, (size.cy - icon) / 2);
    // The text gets the icon's top and bottom, so DT_VCENTER lines both up on the same middle.
    PaintIconAndText(hDC, size, IconX(size, text.cx), y, y, y + icon);
}

void DSimTradeEmpty::PaintBkColor(HDC hDC) {
    const SIZE size{m_rcItem.right - m_rcItem.left, m_rcItem.bottom - m_rcItem.top};
    if (size.cx <= 0 || size.cy <= 0 || m_pManager == nullptr) {
        return;
    }
    const ScopedMemoryDC buffer(hDC);
    const HDC memory = buffer.Get();
    // Declared before its selection, because locals are destroyed in reverse order and GDI does
    // not delete a bitmap that is still selected into a DC.
    const ScopedGdiObject<HBITMAP> bitmap(CRenderEngine::CreatePaintBuffer(size.cx, size.cy));
    const ScopedSelection bitmapSelected(memory, bitmap.Get());
    // What lies behind first, so that a control without a background colour shows its parent's.
    ::BitBlt(memory, 0, 0, size.cx, size.cy, hDC, m_rcItem.left, m_rcItem.top, SRCCOPY);
    // The top byte is the alpha; zero means no background colour, and the copied pixels stay.
    if ((m_dwBackColor >> 24) != 0) {
        CRenderEngine::DrawColor(memory, RECT{0, 0, size.cx, size.cy}, GetAdjustColor(m_dwBackColor));
    }
    const ScopedSelection fontSelected(memory, m_pManager->GetFont(GetFont()));
    ::SetBkMode(memory, TRANSPARENT);
    PaintContent(memory, size);
    ::BitBlt(hDC, m_rcItem.left, m_rcItem.top, size.cx, size.cy, memory, 0, 0, SRCCOPY);
}
