/*
 * Shows a date as label text and puts a native picker window over itself for editing. m_sysTime is
 * the one date that both sides share: SetTime pushes it into an open picker, and the picker writes
 * each change back and calls UpdateText. Gaining focus or a click opens the picker; losing focus,
 * hiding, disabling or read-only closes it. m_pWindow is non-null only while a picker is attached,
 * and the window object deletes itself once its window is destroyed.
 */
#include "CDateTimeUI.h"

#include "CAttributeParser.h"
#include "CDateTimeWnd.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

#include <commctrl.h>

CDateTimeUI::CDateTimeUI() {
    GetLocalTime(&m_sysTime);
    m_rcTextPadding = RECT{6, 0, 22, 0};
    UpdateText();
}

CDateTimeUI::~CDateTimeUI() {
    // The picker holds a raw pointer back to this control, so it has to be detached before the
    // control goes.
    ClosePicker();
}

LPCTSTR CDateTimeUI::GetClass() const {
    return L"DateTimeUI";
}

LPVOID CDateTimeUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"DateTime") == 0) {
        return this;
    }
    return CLabelUI::GetInterface(pstrName);
}

UINT CDateTimeUI::GetControlFlags() const {
    return IsEnabled() ? (UIFLAG_TABSTOP | UIFLAG_SETCURSOR) : 0;
}

SYSTEMTIME& CDateTimeUI::GetTime() {
    return m_sysTime;
}

void CDateTimeUI::SetTime(SYSTEMTIME* pst) {
    if (pst == nullptr) {
        return;
    }
    m_sysTime = *pst;
    if (m_pWindow != nullptr && m_pWindow->GetHWND() != nullptr) {
        ::SendMessageW(m_pWindow->GetHWND(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&m_sysTime));
    }
    UpdateText();
}

void CDateTimeUI::SetReadOnly(bool bReadOnly) {
    m_bReadOnly = bReadOnly;
    // Closing loses no input, since each change in the picker has already been stored in
    // m_sysTime.
    if (bReadOnly) {
        ClosePicker();
    }
    Invalidate();
}

void CDateTimeUI::UpdateText() {
    CDuiString text;
    // Zero-padded, so 7 March 2024 gives 2024-03-07, the same layout that the picker is set to.
    text.Format(L"%04d-%02d-%02d", m_sysTime.wYear, m_sysTime.wMonth, m_sysTime.wDay);
    CLabelUI::SetText(text);
}

HWND CDateTimeUI::GetNativeHWND() const {
    return m_pWindow != nullptr ? m_pWindow->GetHWND() : nullptr;
}

void CDateTimeUI::OpenPicker() {
    if (m_pWindow != nullptr || m_pManager == nullptr || m_bReadOnly || !IsVisible() || !IsEnabled()) {
        return;
    }
    m_pWindow = new CDateTimeWnd(this);
    // Init fails only before a subclassed window exists, so OnFinalMessage won't run and the
    // object must be deleted here.
    if (!m_pWindow->Init()) {
        delete m_pWindow;
        m_pWindow = nullptr;
    }
}

void CDateTimeUI::ClosePicker() {
    if (m_pWindow == nullptr) {
        return;
    }
    CDateTimeWnd* window = m_pWindow;
    // Cleared before the window is destroyed, because destroying it can move the focus and lead
    // back here; the second call then returns at once. Detach keeps OnFinalMessage from touching
    // this control. The window object deletes itself during DestroyWindow, so it must not be used
    // afterwards.
    m_pWindow = nullptr;
    window->Detach();
    if (window->GetHWND() != nullptr && IsWindow(window->GetHWND())) {
        DestroyWindow(window->GetHWND());
    }
}

void CDateTimeUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CLabelUI::SetPos(rc, bNeedInvalidate);
    if (m_pWindow != nullptr && m_pWindow->GetHWND() != nullptr) {
        SetWindowPos(m_pWindow->GetHWND(), nullptr, m_rcItem.left, m_rcItem.top, m_rcItem.right - m_rcItem.left,
                     m_rcItem.bottom - m_rcItem.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDateTimeUI::SetVisible(bool bVisible) {
    CLabelUI::SetVisible(bVisible);
    // Tests IsVisible() and not the argument, as the control can still be hidden by the other
    // visibility switch.
    if (!IsVisible()) {
        ClosePicker();
    }
}

void CDateTimeUI::SetInternVisible(bool bVisible) {
    CLabelUI::SetInternVisible(bVisible);
    if (!IsVisible()) {
        ClosePicker();
    }
}

void CDateTimeUI::SetEnabled(bool bEnable) {
    CLabelUI::SetEnabled(bEnable);
    if (!bEnable) {
        ClosePicker();
    }
}

void CDateTimeUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
        // The base class doesn't see focus events because of the return, so the flag is kept here.
        m_bFocused = true;
        OpenPicker();
        return;
    case UIEVENT_KILLFOCUS:
        m_bFocused = false;
        ClosePicker();
        return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (IsEnabled()) {
            m_pManager->ReleaseCapture();
            // Serves a field whose picker has closed although no new focus event will come to open
            // it again.
            if (m_pWindow == nullptr) {
                OpenPicker();
            }
        }
        return;
    case UIEVENT_BUTTONUP:
    case UIEVENT_MOUSEMOVE:
        return;
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

void CDateTimeUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && wcscmp(pstrName, L"readonly") == 0) {
        SetReadOnly(CAttributeParser::ParseBool(pstrValue));
        return;
    }
    CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CDateTimeUI::PaintStatusImage(HDC hDC) {
    CLabelUI::PaintStatusImage(hDC);
    // A chevron, as a combo has, to say that a calendar opens.
    CRenderEngine::DrawDropArrow(hDC, m_pManager, m_rcItem, GetPaintTextColor());
}
