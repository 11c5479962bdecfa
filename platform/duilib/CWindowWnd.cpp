/*
 * Ties a C++ object to a window handle, either for a window it creates or for an existing control
 * it subclasses. Two static procedures find the object for a handle and pass messages to
 * HandleMessage, which by default calls the previous window procedure. Both end the tie at
 * WM_NCDESTROY and call OnFinalMessage last. The rest shows, sizes, centres and closes the window,
 * with ShowModal running a message loop of its own.
 */
#include "CWindowWnd.h"

#include "CPaintManagerUI.h"

#include <string>

namespace {

// The object of a subclassed native control: stored as a window property so the control keeps its own user data.
constexpr wchar_t kObjectProperty[] = L"DuiWindowObject";
// The object of a window of our own classes lies in the class's extra bytes: under Wine a property lookup is a round
// trip to the wineserver, and the window procedure makes one for every message.
constexpr int kObjectSlot = 0;

} // namespace

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT rc, HMENU hMenu) {
    return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                  hMenu);
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx, int cy,
                        HMENU hMenu) {
    if (!RegisterWindowClass()) {
        return nullptr;
    }
    // The object travels as the creation parameter, which WndProc picks up at WM_NCCREATE, so
    // m_hWnd is already set while this call is still running.
    m_hWnd = CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                             CPaintManagerUI::GetInstance(), this);
    return m_hWnd;
}

// Takes over an existing window; an object that already has a window is refused.
HWND CWindowWnd::Subclass(HWND hWnd) {
    if (hWnd == nullptr || m_hWnd != nullptr) {
        return nullptr;
    }
    // Stored before the procedure is swapped, because ControlProc needs it from its first message
    // on.
    SetPropW(hWnd, kObjectProperty, this);
    m_OldWndProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWindowWnd::ControlProc)));
    if (m_OldWndProc == nullptr) {
        RemovePropW(hWnd, kObjectProperty);
        m_OldWndProc = ::DefWindowProcW;
        return nullptr;
    }
    m_bSubclassed = true;
    m_hWnd = hWnd;
    return m_hWnd;
}

void CWindowWnd::Unsubclass() {
    if (!m_bSubclassed || m_hWnd == nullptr) {
        return;
    }
    // The old procedure goes back first; with the property removed first, ControlProc would no
    // longer find the object.
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_OldWndProc));
    RemovePropW(m_hWnd, kObjectProperty);
    m_OldWndProc = ::DefWindowProcW;
    m_bSubclassed = false;
    m_hWnd = nullptr;
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
    if (m_hWnd == nullptr) {
        return;
    }
    ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

// Runs until the window is gone and returns the code given to Close, or 0 if no WM_CLOSE came
// through the queue.
UINT CWindowWnd::ShowModal() {
    if (m_hWnd == nullptr || !IsWindow(m_hWnd)) {
        return 0;
    }
    HWND hwnd = m_hWnd;
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner == nullptr && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) == 0) {
        owner = GetParent(hwnd);
    }
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    // An owner that was already disabled, for example by another modal window, is left that way.
    const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
    if (ownerWasEnabled) {
        EnableWindow(owner, FALSE);
    }
    UINT result = 0;
    MSG msg{};
    bool quit = false;
    // The close code comes with WM_CLOSE; the object may be deleted as its window goes, so the
    // loop watches the handle and reads the code off the message it sees.
    while (IsWindow(hwnd)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            quit = got == 0;
            break;
        }
        if (msg.message == WM_CLOSE && msg.hwnd == hwnd) {
            result = static_cast<UINT>(msg.wParam);
            // The owner is enabled before the window is destroyed, since Windows cannot activate a
            // disabled owner and would turn to another window.
            if (ownerWasEnabled) {
                EnableWindow(owner, TRUE);
                SetFocus(owner);
            }
        }
        // The paint manager sees the message first; it is dispatched here only if the manager did
        // not take it.
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Covers a window that went away without a queued WM_CLOSE. The owner may be gone as well,
    // hence the check.
    if (ownerWasEnabled && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        SetFocus(owner);
    }
    if (quit) {
        // This loop consumed the WM_QUIT, so it is posted again for the outer loop to end too.
        PostQuitMessage(static_cast<int>(msg.wParam));
    }
    return result;
}

void CWindowWnd::Close(UINT nRet) {
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) {
        // Posted, not sent: the call returns before the window closes, and ShowModal can see the
        // message in its loop and read the code from wParam.
        PostMessage(WM_CLOSE, static_cast<WPARAM>(nRet), 0);
    }
}

void CWindowWnd::CenterWindow() {
    if (m_hWnd == nullptr) {
        return;
    }
    RECT rc{};
    GetWindowRect(m_hWnd, &rc);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    // A child is centred in its parent's client area, whose coordinates SetWindowPos expects for
    // it.
    if ((GetWindowLongW(m_hWnd, GWL_STYLE) & WS_CHILD) != 0) {
        RECT parent{};
        GetClientRect(GetParent(m_hWnd), &parent);
        SetWindowPos(m_hWnd, nullptr, (parent.right - width) / 2, (parent.bottom - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    RECT center = work;
    // A hidden or minimised owner gives no useful place, so the monitor's work area is used
    // instead.
    if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &center);
    }
    int x = (center.left + center.right - width) / 2;
    int y = (center.top + center.bottom - height) / 2;
    // Right and bottom are corrected before left and top, so a window too large for the work area
    // keeps its top left corner in view: 1200 wide in 0 to 1000, x goes from -100 to -200 and then
    // to 0.
    if (x + width > work.right) {
        x = work.right - width;
    }
    if (y + height > work.bottom) {
        y = work.bottom - height;
    }
    if (x < work.left) {
        x = work.left;
    }
    if (y < work.top) {
        y = work.top;
    }
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT nRes) {
    HICON big =
        static_cast<HICON>(LoadImageW(CPaintManagerUI::GetResourceInstance(), MAKEINTRESOURCEW(nRes), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    // The two sizes are loaded separately, and one that fails leaves that icon as it was.
    if (big != nullptr) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    }
    HICON small =
        static_cast<HICON>(LoadImageW(CPaintManagerUI::GetResourceInstance(), MAKEINTRESOURCEW(nRes), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    if (small != nullptr) {
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
}

// Sizes the window so that its client area is cx by cy; -1 keeps the current value.
void CWindowWnd::ResizeClient(int cx, int cy) {
    RECT rc{};
    if (m_hWnd == nullptr || !GetClientRect(m_hWnd, &rc)) {
        return;
    }
    if (cx != -1) {
        rc.right = cx;
    }
    if (cy != -1) {
        rc.bottom = cy;
    }
    AdjustWindowRectEx(&rc, static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE)), GetMenu(m_hWnd) != nullptr,
                       static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE)));
    // The adjusted rectangle starts at negative coordinates, so the size is a difference: with
    // borders of 8 and a top of 31, a client width of 400 becomes 408 - (-8) = 416.
    SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

UINT CWindowWnd::GetClassStyle() const {
    return 0;
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(m_OldWndProc, m_hWnd, uMsg, wParam, lParam);
}

// Called once the window is gone and m_hWnd is cleared; the callers do not touch the object
// afterwards, so an override may delete it.
void CWindowWnd::OnFinalMessage(HWND) {}

bool CWindowWnd::RegisterWindowClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // A class already registered under this name is used as it is, so GetClassStyle matters only
    // at the first registration.
    if (GetClassInfoExW(CPaintManagerUI::GetInstance(), GetWindowClassName(), &wc)) {
        return true;
    }
    wc.style = GetClassStyle();
    // Room for the object pointer at kObjectSlot.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpfnWndProc = &CWindowWnd::WndProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

LRESULT CALLBACK CWindowWnd::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self = nullptr;
    if (uMsg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<LPCREATESTRUCTW>(lParam);
        self = static_cast<CWindowWnd*>(cs->lpCreateParams);
        self->m_hWnd = hWnd;
        SetWindowLongPtrW(hWnd, kObjectSlot, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hWnd, kObjectSlot));
    }
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, while the slot is
    // still zero.
    if (self == nullptr) {
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
    if (uMsg == WM_NCDESTROY) {
        // The object handles this last message while still attached; the result is kept in a local
        // because OnFinalMessage may delete the object.
        const LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
        SetWindowLongPtrW(hWnd, kObjectSlot, 0);
        self->m_hWnd = nullptr;
        self->OnFinalMessage(hWnd);
        return result;
    }
    return self->HandleMessage(uMsg, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::ControlProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CWindowWnd*>(GetPropW(hWnd, kObjectProperty));
    if (self == nullptr) {
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
    if (uMsg == WM_NCDESTROY) {
        // Read before HandleMessage runs, since a call to Unsubclass in there would reset the
        // member.
        WNDPROC old = self->m_OldWndProc;
        const LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
        // The control gets its own procedure back and loses the property before OnFinalMessage,
        // which must stay the last use of the object.
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        self->m_bSubclassed = false;
        RemovePropW(hWnd, kObjectProperty);
        self->m_hWnd = nullptr;
        self->OnFinalMessage(hWnd);
        return result;
    }
    return self->HandleMessage(uMsg, wParam, lParam);
}
