/*
 * Draws a check box on top of the option control, which keeps the selected state and handles its
 * changes. With neither a normal nor a selected image set, PaintStatusImage draws the square and
 * tick and PaintText moves the text clear of it; with either image set, both fall back to the
 * option's painting. BoxSize is shared by the two methods, so that the square and the text indent
 * agree.
 */
#include "CCheckBoxUI.h"

#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

#include <algorithm>

CCheckBoxUI::CCheckBoxUI() {
    // Its text reads from the box on, unlike a button's centred caption.
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
}

LPCTSTR CCheckBoxUI::GetClass() const {
    return L"CheckBoxUI";
}

LPVOID CCheckBoxUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"CheckBox") == 0) {
        return this;
    }
    return COptionUI::GetInterface(pstrName);
}

void CCheckBoxUI::SetCheck(bool bCheck, bool bTriggerEvent) {
    Selected(bCheck, bTriggerEvent);
}

// The side is 13 scaled units, cut down to the control's height and kept from going negative: at
// no scaling a control 20 high gets 13, one 10 high gets 10.
int CCheckBoxUI::BoxSize() const {
    const int size = m_pManager != nullptr ? m_pManager->ScaleValue(13) : 13;
    return std::min<int>(size, std::max<int>(0, m_rcItem.bottom - m_rcItem.top));
}

void CCheckBoxUI::PaintStatusImage(HDC hDC) {
    if (!DrawsOwnBox()) {
        COptionUI::PaintStatusImage(hDC);
        return;
    }
    const int size = BoxSize();
    // Centres the box vertically: with top 0, bottom 20 and size 13 it spans 3 to 16.
    const int top = (m_rcItem.top + m_rcItem.bottom - size) / 2;
    const RECT box{m_rcItem.left + 1, top, m_rcItem.left + 1 + size, top + size};
    const DWORD ink = GetPaintTextColor();
    CRenderEngine::DrawColor(hDC, box, m_bSelected ? ink : 0xFFFFFFFF);
    CRenderEngine::DrawRect(hDC, box, 1, ink);
    if (m_bSelected) {
        // A tick in the box's own white, so it reads on any text colour.
        const int w = std::max(1, size / 7);
        HPEN pen = CreatePen(PS_SOLID, w, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(hDC, pen);
        // The tick's corners are thirteenths of the box, so it scales along; at size 13 it runs
        // from (3,7) through (5,9) to (10,4).
        MoveToEx(hDC, box.left + size * 3 / 13, box.top + size * 7 / 13, nullptr);
        LineTo(hDC, box.left + size * 5 / 13, box.top + size * 9 / 13);
        LineTo(hDC, box.left + size * 10 / 13, box.top + size * 4 / 13);
        // The pen has to leave the device context before it is deleted, as GDI does not delete a
        // selected pen.
        SelectObject(hDC, old);
        DeleteObject(pen);
    }
}

void CCheckBoxUI::PaintText(HDC hDC) {
    if (!DrawsOwnBox() || m_sText.IsEmpty() || m_pManager == nullptr) {
        COptionUI::PaintText(hDC);
        return;
    }
    // The text padding counts only when it is wider than box and gap together: unscaled that is 13
    // + 6 = 19, so a padding of 4 gives 19 and one of 30 gives 30.
    const int left = std::max<int>(m_rcTextPadding.left, BoxSize() + m_pManager->ScaleValue(6));
    const RECT rc{m_rcItem.left + left, m_rcItem.top + m_rcTextPadding.top, m_rcItem.right - m_rcTextPadding.right,
                  m_rcItem.bottom - m_rcTextPadding.bottom};
    DrawLabelText(hDC, rc, m_sText, GetPaintTextColor());
}
