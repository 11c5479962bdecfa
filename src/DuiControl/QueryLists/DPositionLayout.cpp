/*
 * Reads the height of a bottom band and the colour of its button strip from the layout's
 * attributes, then draws both when the border is painted. SetAttribute only stores the values, and
 * PaintBorder derives every position from them and the control's rectangle.
 */
#include "DPositionLayout.h"

#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

#include <cwchar>

namespace {

LPCTSTR SkipHash(LPCTSTR value) {
    return *value == L'#' ? value + 1 : value;
}

} // namespace

void DPositionLayout::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (_wcsicmp(pstrName, L"borderpadding") == 0) {
        m_nBandHeight = static_cast<int>(wcstol(SkipHash(pstrValue), nullptr, 10));
        return;
    }
    if (_wcsicmp(pstrName, L"btnbk") == 0) {
        // The value goes on to the base class too, by then without its '#', whereas
        // "borderpadding" ends here.
        pstrValue = SkipHash(pstrValue);
        m_dwStripColor = static_cast<DWORD>(wcstoul(pstrValue, nullptr, 16));
    }
    CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
}

void DPositionLayout::PaintBorder(HDC hDC) {
    const RECT rc = GetPos();
    const auto scale = [this](int value) { return m_pManager != nullptr ? m_pManager->ScaleValue(value) : value; };
    const bool dpi = m_pManager != nullptr && m_pManager->IsUseDPIScale();
    const int left = rc.left + (dpi ? scale(16) + scale(8) + scale(8) : 32);
    const int width = dpi ? scale(48) + 32 : 80;
    const int top = rc.bottom - m_nBandHeight;
    CRenderEngine::DrawColor(hDC, RECT{left, top, left + width, rc.bottom}, GetAdjustColor(m_dwStripColor));
    CRenderEngine::DrawLine(hDC, RECT{left + width, top, left + width, rc.bottom}, 1, GetBorderColor(),
                            GetBorderStyle());
    // Drawn last, as it covers the top pixel row of the strip and the divider: it spans top - 2 up
    // to, not including, top + 1.
    CRenderEngine::DrawColor(hDC, RECT{rc.left, top - 2, rc.right, top + 1}, GetAdjustColor(GetBorderColor()));
}
