/*
 * Runs a push button on top of the label control: DoEvent turns mouse, keyboard and focus events
 * into bits of m_uButtonState and into m_bFocused, and the paint methods pick colours and images
 * from them. A press inside the button sets the captured bit, moves switch the pushed look on and
 * off, and a release inside ends in Activate, which sends the click notification; Space and Enter
 * go straight to Activate. An empty image or a colour of 0 counts as not set and falls back to
 * another state or to the label.
 */
#include "CButtonUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

CButtonUI::CButtonUI() {
    m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
}

LPCTSTR CButtonUI::GetClass() const {
    return L"ButtonUI";
}

LPVOID CButtonUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"Button") == 0) {
        return this;
    }
    return CLabelUI::GetInterface(pstrName);
}

// Computed from the current settings at each call instead of stored, so enabling or disabling the
// button needs no update here.
UINT CButtonUI::GetControlFlags() const {
    return (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0) | (IsEnabled() ? UIFLAG_SETCURSOR : 0);
}

bool CButtonUI::Activate() {
    // The base class can refuse, and then no click is sent.
    if (!CControlUI::Activate()) {
        return false;
    }
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
    }
    return true;
}

void CButtonUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    if (bEnable) {
        m_uButtonState &= ~UISTATE_DISABLED;
    } else {
        // Assigned, not or-ed: this drops the pushed, hot and captured bits as well, so a button
        // disabled in the middle of a press ignores the release and sends no click.
        m_uButtonState = UISTATE_DISABLED;
        m_bHot = false;
    }
}

void CButtonUI::DoEvent(TEventUI& event) {
    // With the mouse switched off, mouse events go to the parent, which can then react as if the
    // button were not there. Both bounds are exclusive.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
        } else {
            CLabelUI::DoEvent(event);
        }
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
        Invalidate();
        return;
    case UIEVENT_KEYDOWN:
        // Other keys leave the switch and reach the label.
        if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
            Activate();
            return;
        }
        break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        // A double click counts as a press too, so the release after it clicks again. The captured
        // bit remembers that the press began on this button.
        if (PtInRect(&m_rcItem, event.ptMouse) && IsEnabled()) {
            m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSEMOVE:
        // Without this check, a press that began elsewhere and was dragged over the button would
        // make it look pushed. Dragging out clears the pushed bit but keeps the captured one, so
        // dragging back in pushes the button again.
        if ((m_uButtonState & UISTATE_CAPTURED) != 0) {
            if (PtInRect(&m_rcItem, event.ptMouse)) {
                m_uButtonState |= UISTATE_PUSHED;
            } else {
                m_uButtonState &= ~UISTATE_PUSHED;
            }
            Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        if ((m_uButtonState & UISTATE_CAPTURED) != 0) {
            const bool inside = PtInRect(&m_rcItem, event.ptMouse) != 0;
            // Both bits go even when the pointer is outside, so releasing there cancels the click.
            m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            // Last: the click may close the window and take this control with it.
            if (inside) {
                Activate();
            }
        }
        return;
    case UIEVENT_CONTEXTMENU:
        // When the context menu is not in use, the event ends here and does not reach the label.
        if (IsContextMenuUsed() && m_pManager != nullptr) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
        }
        return;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        UpdateHotState(event.Type == UIEVENT_MOUSEENTER, m_uButtonState);
        return;
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

// This image is the fallback for the other states: PaintStatusImage starts from it and keeps it
// when no matching state has an image.
void CButtonUI::SetNormalImage(LPCTSTR pStrImage) {
    m_sNormalImage = pStrImage;
    Invalidate();
}

void CButtonUI::SetHotImage(LPCTSTR pStrImage) {
    m_sHotImage = pStrImage;
    Invalidate();
}

void CButtonUI::SetPushedImage(LPCTSTR pStrImage) {
    m_sPushedImage = pStrImage;
    Invalidate();
}

void CButtonUI::SetFocusedImage(LPCTSTR pStrImage) {
    m_sFocusedImage = pStrImage;
    Invalidate();
}

void CButtonUI::SetDisabledImage(LPCTSTR pStrImage) {
    m_sDisabledImage = pStrImage;
    Invalidate();
}

// Drawn over the status image, also when the button is disabled or pushed; a hot foreground image
// replaces it while the button is hot.
void CButtonUI::SetForeImage(LPCTSTR pStrImage) {
    m_sForeImage = pStrImage;
    Invalidate();
}

void CButtonUI::SetHotForeImage(LPCTSTR pStrImage) {
    m_sHotForeImage = pStrImage;
    Invalidate();
}

// A value of 0 unsets the colour, and PaintBkColor then leaves the pushed background to the label.
void CButtonUI::SetPushedBkColor(DWORD dwColor) {
    m_dwPushedBkColor = dwColor;
    Invalidate();
}

void CButtonUI::SetDisabledBkColor(DWORD dwColor) {
    m_dwDisabledBkColor = dwColor;
    Invalidate();
}

void CButtonUI::SetHotTextColor(DWORD dwColor) {
    m_dwHotTextColor = dwColor;
    Invalidate();
}

void CButtonUI::SetPushedTextColor(DWORD dwColor) {
    m_dwPushedTextColor = dwColor;
    Invalidate();
}

void CButtonUI::SetFocusedTextColor(DWORD dwColor) {
    m_dwFocusedTextColor = dwColor;
    Invalidate();
}

void CButtonUI::SetPushedBorderColor(DWORD dwColor) {
    m_dwPushedBorderColor = dwColor;
    Invalidate();
}

void CButtonUI::SetDisabledBorderColor(DWORD dwColor) {
    m_dwDisabledBorderColor = dwColor;
    Invalidate();
}

void CButtonUI::SetHotFont(int index) {
    m_iHotFont = index;
    Invalidate();
}

void CButtonUI::SetPushedFont(int index) {
    m_iPushedFont = index;
    Invalidate();
}

void CButtonUI::SetFocusedFont(int index) {
    m_iFocusedFont = index;
    Invalidate();
}

// Names are compared exactly, case included. A name not listed here is passed to the label, so the
// label's attributes work on a button too.
void CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    const std::wstring name(pstrName);
    if (name == L"normalimage") {
        SetNormalImage(pstrValue);
    } else if (name == L"hotimage") {
        SetHotImage(pstrValue);
    } else if (name == L"pushedimage") {
        SetPushedImage(pstrValue);
    } else if (name == L"focusedimage") {
        SetFocusedImage(pstrValue);
    } else if (name == L"disabledimage") {
        SetDisabledImage(pstrValue);
    } else if (name == L"foreimage") {
        SetForeImage(pstrValue);
    } else if (name == L"hotforeimage") {
        SetHotForeImage(pstrValue);
    } else if (name == L"pushedbkcolor") {
        SetPushedBkColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"disabledbkcolor") {
        SetDisabledBkColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"hottextcolor") {
        SetHotTextColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"pushedtextcolor") {
        SetPushedTextColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"focusedtextcolor") {
        SetFocusedTextColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"pushedbordercolor") {
        SetPushedBorderColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"disabledbordercolor") {
        SetDisabledBorderColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"hotfont") {
        // _wtoi gives 0 for text that is not a number, so such a value selects index 0.
        SetHotFont(_wtoi(pstrValue));
    } else if (name == L"pushedfont") {
        SetPushedFont(_wtoi(pstrValue));
    } else if (name == L"focusedfont") {
        SetFocusedFont(_wtoi(pstrValue));
    } else {
        CLabelUI::SetAttribute(pstrName, pstrValue);
    }
}

DWORD CButtonUI::GetPaintTextColor() const {
    if (IsEnabled()) {
        // Pushed wins over hot, and hot over focused, but a state without a colour is passed over:
        // a button both pushed and hot with no pushed colour takes the hot one. A disabled button
        // skips all three and uses the label's colour.
        if ((m_uButtonState & UISTATE_PUSHED) != 0 && m_dwPushedTextColor != 0) {
            return m_dwPushedTextColor;
        }
        if ((m_uButtonState & UISTATE_HOT) != 0 && m_dwHotTextColor != 0) {
            return m_dwHotTextColor;
        }
        if (m_bFocused && m_dwFocusedTextColor != 0) {
            return m_dwFocusedTextColor;
        }
    }
    return CLabelUI::GetPaintTextColor();
}

DWORD CButtonUI::GetCurrentBorderColor() const {
    // Disabled is tested first so that its colour wins over the other border colours.
    if (!IsEnabled() && m_dwDisabledBorderColor != 0) {
        return m_dwDisabledBorderColor;
    }
    if ((m_uButtonState & UISTATE_PUSHED) != 0 && m_dwPushedBorderColor != 0) {
        return m_dwPushedBorderColor;
    }
    return CLabelUI::GetCurrentBorderColor();
}

void CButtonUI::PaintBkColor(HDC hDC) {
    DWORD color = 0;
    if (!IsEnabled()) {
        color = m_dwDisabledBkColor;
    } else if ((m_uButtonState & UISTATE_PUSHED) != 0) {
        color = m_dwPushedBkColor;
    }
    // A state colour replaces the label's background instead of being painted over it.
    if (color != 0) {
        CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(color));
        return;
    }
    CLabelUI::PaintBkColor(hDC);
}

void CButtonUI::PaintStatusImage(HDC hDC) {
    const CDuiString* image = &m_sNormalImage;
    // Each test asks for the state and for its image, so a missing image lets a later state win:
    // pushed and hot without a pushed image draws the hot one.
    if (!IsEnabled() && !m_sDisabledImage.IsEmpty()) {
        image = &m_sDisabledImage;
    } else if ((m_uButtonState & UISTATE_PUSHED) != 0 && !m_sPushedImage.IsEmpty()) {
        image = &m_sPushedImage;
    } else if ((m_uButtonState & UISTATE_HOT) != 0 && !m_sHotImage.IsEmpty()) {
        image = &m_sHotImage;
    } else if (m_bFocused && !m_sFocusedImage.IsEmpty()) {
        image = &m_sFocusedImage;
    }
    if (!image->IsEmpty()) {
        DrawImage(hDC, *image);
    }
    // Chosen apart from the status image and painted after it, so that it lies on top.
    const CDuiString& fore =
        ((m_uButtonState & UISTATE_HOT) != 0 && !m_sHotForeImage.IsEmpty()) ? m_sHotForeImage : m_sForeImage;
    if (!fore.IsEmpty()) {
        DrawImage(hDC, fore);
    }
}
