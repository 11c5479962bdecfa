#include "CEditUI.h"

#include "CAttributeParser.h"
#include "CEditWnd.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

#include <algorithm>

CEditUI::CEditUI() {
    m_rcTextPadding = RECT{4, 3, 4, 3};
}

CEditUI::~CEditUI() {
    CloseNativeEdit();
}

LPCTSTR CEditUI::GetClass() const {
    return L"EditUI";
}

LPVOID CEditUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"Edit") == 0) {
        return this;
    }
    return CLabelUI::GetInterface(pstrName);
}

UINT CEditUI::GetControlFlags() const {
    return IsEnabled() ? (UIFLAG_SETCURSOR | UIFLAG_TABSTOP) : 0;
}

void CEditUI::OpenNativeEdit() {
    if (m_pWindow != nullptr || m_pManager == nullptr || !IsVisible() || !IsEnabled()) {
        return;
    }
    m_pWindow = new CEditWnd(this);
    if (!m_pWindow->Init()) {
        // Init failed before a window existed, so nothing will delete the object for us.
        delete m_pWindow;
        m_pWindow = nullptr;
    }
}

void CEditUI::CloseNativeEdit() {
    if (m_pWindow == nullptr) {
        return;
    }
    CEditWnd* window = m_pWindow;
    m_pWindow = nullptr;
    window->Detach();
    HWND hwnd = window->GetHWND();
    if (hwnd != nullptr && IsWindow(hwnd)) {
        DestroyWindow(hwnd);
    }
}

RECT CEditUI::GetNativeRect() const {
    RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
            m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    if (m_pManager != nullptr) {
        // A single-line EDIT draws at its top: size it to one line, centred like the painted text.
        const int height = m_pManager->GetFontInfo(m_iFont)->tm.tmHeight + 2;
        if (rc.bottom - rc.top > height) {
            rc.top += (rc.bottom - rc.top - height) / 2;
            rc.bottom = rc.top + height;
        }
    }
    return rc;
}

void CEditUI::SetEnabled(bool bEnable) {
    CLabelUI::SetEnabled(bEnable);
    if (!bEnable) {
        m_uButtonState = 0;
        CloseNativeEdit();
    }
}

void CEditUI::SetText(LPCTSTR pstrText) {
    SetText(pstrText, false);
}

void CEditUI::SetText(LPCTSTR pstrText, bool bNotify) {
    m_sText = pstrText;
    if (m_pWindow != nullptr) {
        m_pWindow->SetTextQuietly(m_sText);
        const int length = m_sText.GetLength();
        ::SendMessageW(m_pWindow->GetHWND(), EM_SETSEL, length, length);
    }
    Invalidate();
    if (bNotify && m_pManager != nullptr) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
    }
}

void CEditUI::SetMaxChar(UINT uMax) {
    m_uMaxChar = uMax;
    if (m_pWindow != nullptr) {
        ::SendMessageW(m_pWindow->GetHWND(), EM_LIMITTEXT, m_uMaxChar, 0);
    }
}

void CEditUI::SetReadOnly(bool bReadOnly) {
    m_bReadOnly = bReadOnly;
    if (m_pWindow != nullptr) {
        ::SendMessageW(m_pWindow->GetHWND(), EM_SETREADONLY, m_bReadOnly ? TRUE : FALSE, 0);
    }
    Invalidate();
}

void CEditUI::SetPasswordMode(bool bPasswordMode) {
    if (m_bPasswordMode == bPasswordMode) {
        return;
    }
    m_bPasswordMode = bPasswordMode;
    if (m_pWindow != nullptr) {
        ::SendMessageW(m_pWindow->GetHWND(), EM_SETPASSWORDCHAR, m_bPasswordMode ? m_cPasswordChar : 0, 0);
        InvalidateRect(m_pWindow->GetHWND(), nullptr, TRUE);
    }
    Invalidate();
}

void CEditUI::SetPasswordChar(wchar_t cPasswordChar) {
    m_cPasswordChar = cPasswordChar;
    if (m_pWindow != nullptr && m_bPasswordMode) {
        ::SendMessageW(m_pWindow->GetHWND(), EM_SETPASSWORDCHAR, m_cPasswordChar, 0);
    }
    Invalidate();
}

void CEditUI::SetNumberOnly(bool bNumberOnly) {
    m_bNumberOnly = bNumberOnly;
    if (m_pWindow != nullptr) {
        const LONG style = GetWindowLongW(m_pWindow->GetHWND(), GWL_STYLE);
        SetWindowLongW(m_pWindow->GetHWND(), GWL_STYLE, bNumberOnly ? (style | ES_NUMBER) : (style & ~ES_NUMBER));
    }
}

void CEditUI::SetNativeEditBkColor(DWORD dwBkColor) {
    m_dwEditBkColor = dwBkColor;
}

DWORD CEditUI::GetNativeEditBkColor() const {
    if (m_dwEditBkColor != 0) {
        return m_dwEditBkColor;
    }
    return GetBkColor() != 0 ? GetBkColor() : 0xFFFFFFFF;
}

void CEditUI::SetTipValue(LPCTSTR pStrTipValue) {
    m_sTipValue = pStrTipValue;
    Invalidate();
}

void CEditUI::SetTipValueColor(DWORD dwColor) {
    m_dwTipValueColor = dwColor;
    Invalidate();
}

void CEditUI::SetSel(long nStartChar, long nEndChar) {
    if (m_pWindow != nullptr) {
        ::SendMessageW(m_pWindow->GetHWND(), EM_SETSEL, static_cast<WPARAM>(nStartChar), static_cast<LPARAM>(nEndChar));
    }
}

void CEditUI::SetSelAll() {
    SetSel(0, -1);
}

void CEditUI::SetReplaceSel(LPCTSTR lpszReplace) {
    if (m_pWindow != nullptr) {
        ::SendMessageW(m_pWindow->GetHWND(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(lpszReplace));
    }
}

bool CEditUI::IsFocusOnAndEditCanInput() const {
    return m_pWindow != nullptr && m_pWindow->GetHWND() != nullptr && ::GetFocus() == m_pWindow->GetHWND() &&
           IsEnabled() && !m_bReadOnly;
}

HWND CEditUI::GetNativeEditHWND() const {
    return m_pWindow != nullptr ? m_pWindow->GetHWND() : nullptr;
}

void CEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CLabelUI::SetPos(rc, bNeedInvalidate);
    if (m_pWindow != nullptr && m_pWindow->GetHWND() != nullptr) {
        const RECT native = GetNativeRect();
        SetWindowPos(m_pWindow->GetHWND(), nullptr, native.left, native.top, native.right - native.left,
                     native.bottom - native.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CEditUI::SetVisible(bool bVisible) {
    CLabelUI::SetVisible(bVisible);
    if (!IsVisible()) {
        CloseNativeEdit();
    }
}

void CEditUI::SetInternVisible(bool bVisible) {
    CLabelUI::SetInternVisible(bVisible);
    if (!IsVisible()) {
        CloseNativeEdit();
    }
}

void CEditUI::DoEvent(TEventUI& event) {
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
        } else {
            CLabelUI::DoEvent(event);
        }
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETCURSOR:
        if (IsEnabled()) {
            ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
            return;
        }
        break;
    case UIEVENT_SETFOCUS:
        m_bFocused = true;
        Invalidate();
        OpenNativeEdit();
        return;
    case UIEVENT_KILLFOCUS:
        m_bFocused = false;
        Invalidate();
        CloseNativeEdit();
        return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
    case UIEVENT_RBUTTONDOWN:
        if (IsEnabled()) {
            // The native field takes the mouse from here on.
            m_pManager->ReleaseCapture();
            if (m_bFocused && m_pWindow == nullptr) {
                OpenNativeEdit();
            }
            if (m_pWindow != nullptr && event.Type != UIEVENT_RBUTTONDOWN) {
                const RECT native = GetNativeRect();
                const LPARAM at = MAKELPARAM(event.ptMouse.x - native.left, event.ptMouse.y - native.top);
                HWND hwnd = m_pWindow->GetHWND();
                ::SendMessageW(hwnd, event.Type == UIEVENT_DBLCLICK ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON,
                               at);
                ::SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
            }
        }
        return;
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_BUTTONUP:
        return;
    case UIEVENT_SCROLLWHEEL:
        if (IsEnabled() && m_pManager != nullptr) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_MOUSEWHEEL, MAKEWPARAM(0, HIWORD(event.wParam)), event.lParam);
            return;
        }
        break;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        if (event.Type == UIEVENT_MOUSEENTER && IsEnabled()) {
            m_uButtonState |= UISTATE_HOT;
        } else {
            m_uButtonState &= ~UISTATE_HOT;
        }
        m_bHot = (m_uButtonState & UISTATE_HOT) != 0;
        Invalidate();
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

void CEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    const std::wstring name(pstrName);
    if (name == L"readonly") {
        SetReadOnly(CAttributeParser::ParseBool(pstrValue));
    } else if (name == L"numberonly") {
        SetNumberOnly(CAttributeParser::ParseBool(pstrValue));
    } else if (name == L"password") {
        SetPasswordMode(CAttributeParser::ParseBool(pstrValue));
    } else if (name == L"passwordchar") {
        SetPasswordChar(*pstrValue != L'\0' ? *pstrValue : L'*');
    } else if (name == L"maxchar") {
        SetMaxChar(static_cast<UINT>(std::max(0, CAttributeParser::ParseInt(pstrValue))));
    } else if (name == L"nativebkcolor") {
        SetNativeEditBkColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"tipvalue") {
        SetTipValue(pstrValue);
    } else if (name == L"tipvaluecolor") {
        SetTipValueColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"normalimage") {
        m_sNormalImage = pstrValue;
    } else if (name == L"hotimage") {
        m_sHotImage = pstrValue;
    } else if (name == L"focusedimage") {
        m_sFocusedImage = pstrValue;
    } else if (name == L"disabledimage") {
        m_sDisabledImage = pstrValue;
    } else {
        CLabelUI::SetAttribute(pstrName, pstrValue);
    }
}

void CEditUI::PaintStatusImage(HDC hDC) {
    const CDuiString* image = &m_sNormalImage;
    if (!IsEnabled() && !m_sDisabledImage.IsEmpty()) {
        image = &m_sDisabledImage;
    } else if (m_bFocused && !m_sFocusedImage.IsEmpty()) {
        image = &m_sFocusedImage;
    } else if ((m_uButtonState & UISTATE_HOT) != 0 && !m_sHotImage.IsEmpty()) {
        image = &m_sHotImage;
    }
    if (!image->IsEmpty()) {
        DrawImage(hDC, *image);
    }
}

void CEditUI::PaintText(HDC hDC) {
    if (m_pManager == nullptr) {
        return;
    }
    const RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
                  m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    const UINT style = (m_uTextStyle & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE;
    RECT text = rc;
    if (m_sText.IsEmpty()) {
        if (!m_sTipValue.IsEmpty() && m_pWindow == nullptr) {
            CRenderEngine::DrawText(hDC, m_pManager, text, m_sTipValue, m_dwTipValueColor, m_iFont, style);
        }
        return;
    }
    const CDuiString shown =
        m_bPasswordMode ? CDuiString(std::wstring(static_cast<size_t>(m_sText.GetLength()), m_cPasswordChar)) : m_sText;
    CRenderEngine::DrawText(hDC, m_pManager, text, shown, GetPaintTextColor(), m_iFont, style);
}
