/*
 * Creates the native date picker as a child of the paint window, exactly over its owner, and
 * subclasses it so that its messages pass through HandleMessage. Changes go straight into the
 * owner's m_sysTime and are then announced through the manager. The object lives as long as its
 * window and deletes itself in OnFinalMessage; m_pOwner is null once the owner has detached.
 */
#include "CDateTimeWnd.h"

#include "CDateTimeUI.h"
#include "CPaintManagerUI.h"

#include <commctrl.h>

bool CDateTimeWnd::Init() {
    // Runs once per process; a failure is remembered too, and later calls return false without
    // another try.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_DATE_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    if (!registered) {
        return false;
    }
    CPaintManagerUI* manager = m_pOwner->GetManager();
    const RECT rc = m_pOwner->GetPos();
    // Created without WS_VISIBLE, so font, format and date are in place before the picker is first
    // shown.
    HWND hwnd = CreateWindowExW(0, DATETIMEPICK_CLASSW, nullptr, WS_CHILD | DTS_SHORTDATECENTURYFORMAT, rc.left, rc.top,
                                rc.right - rc.left, rc.bottom - rc.top, manager->GetPaintWindow(), nullptr,
                                CPaintManagerUI::GetInstance(), nullptr);
    if (hwnd == nullptr || Subclass(hwnd) == nullptr) {
        // Without subclassing, neither changes nor the loss of focus would reach HandleMessage, so
        // the bare window is discarded.
        if (hwnd != nullptr) {
            DestroyWindow(hwnd);
        }
        return false;
    }
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(manager->GetFont(m_pOwner->GetFont())), TRUE);
    ::SendMessageW(hwnd, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"yyyy-MM-dd"));
    ::SendMessageW(hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&m_pOwner->GetTime()));
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    ::SetFocus(hwnd);
    return true;
}

LPCTSTR CDateTimeWnd::GetWindowClassName() const {
    return L"DateTimeWnd";
}

LRESULT CDateTimeWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // A control's WM_NOTIFY goes to its parent; this is the same message reflected back to the
    // control.
    if (uMsg == OCM__BASE + WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == DTN_DATETIMECHANGE && m_pOwner != nullptr) {
            SYSTEMTIME st{};
            // Any result but GDT_VALID leaves the owner's date as it was and sends no
            // notification.
            if (::SendMessageW(m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID) {
                m_pOwner->m_sysTime = st;
                m_pOwner->UpdateText();
                if (m_pOwner->GetManager() != nullptr) {
                    m_pOwner->GetManager()->SendNotify(m_pOwner, DUI_MSGTYPE_DATETIMECHANGE);
                }
            }
        }
        return 0;
    }
    if (uMsg == WM_KILLFOCUS) {
        const LRESULT result = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
        // The calendar drop-down belongs to the picker; only a focus elsewhere closes it.
        HWND to = reinterpret_cast<HWND>(wParam);
        const bool own = to != nullptr && (IsChild(m_hWnd, to) || GetWindow(to, GW_OWNER) == m_hWnd);
        if (!own) {
            // Posted, not sent, so that the window isn't destroyed while it is still handling its
            // own loss of focus.
            PostMessage(WM_CLOSE);
        }
        return result;
    }
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void CDateTimeWnd::OnFinalMessage(HWND) {
    // After Detach the owner may already be gone, hence the test. Otherwise clearing m_pWindow
    // lets OpenPicker create a new picker.
    if (m_pOwner != nullptr) {
        m_pOwner->m_pWindow = nullptr;
        m_pOwner->Invalidate();
    }
    delete this;
}
