/*
 * Ties window handles to C++ objects and routes their messages to message-map handlers. Creation
 * parks the object in a thread-local pointer and sets a CBT hook, which attaches the object and
 * installs the shared window procedure before WM_NCCREATE; subclassing takes the same steps on an
 * existing window. A routed message then runs from the window procedure through WindowProc and
 * OnWndMsg to FindEntry, and whatever finds no handler goes to DefWindowProc. A thread-local copy
 * of the message in progress lets the default handlers pass it on unchanged. WM_NCDESTROY ends the
 * tie: the object is detached, then PostNcDestroy runs and may delete it.
 */
#include "CWnd.h"

#include "AfxGlobals.h"
#include "AfxTempMap.h"
#include "CDataExchange.h"
#include "CMenu.h"
#include "CWinApp.h"

#include <string>
#include <unordered_map>

namespace {

// The permanent object of a window lives in a window property, so every module linking this library finds it.
LPCWSTR PermanentProperty() {
    // The same string gives the same global atom in another module, so modules with their own copy
    // of this static still agree on the property.
    static const ATOM atom = ::GlobalAddAtomW(L"CtpMfc.CWnd");
    return MAKEINTATOM(atom);
}

// The windows this module attached, found without the property: under Wine each property lookup is a round trip to
// the wineserver, and every message to a window looks its object up. Only the module that attached a window detaches
// it (its window procedure sees WM_NCDESTROY), so this module's list stays true.
class AttachedWindows {
public:
    CWnd* Find(HWND hWnd) {
        AcquireSRWLockShared(&m_lock);
        const auto it = m_windows.find(hWnd);
        CWnd* pWnd = it != m_windows.end() ? it->second : nullptr;
        ReleaseSRWLockShared(&m_lock);
        // The lock guards the map, not the object: the pointer is used after the lock is released,
        // so the object's lifetime is the caller's concern.
        return pWnd;
    }
    void Add(HWND hWnd, CWnd* pWnd) {
        AcquireSRWLockExclusive(&m_lock);
        m_windows[hWnd] = pWnd;
        ReleaseSRWLockExclusive(&m_lock);
    }
    void Remove(HWND hWnd, const CWnd* pWnd) {
        AcquireSRWLockExclusive(&m_lock);
        // The entry goes only if it still names this object. Handle values are reused, so a late
        // Remove by an old object must not drop the entry of a newer one under the same handle.
        if (const auto it = m_windows.find(hWnd); it != m_windows.end() && it->second == pWnd) {
            m_windows.erase(it);
        }
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_map<HWND, CWnd*> m_windows;
};

// Never destroyed: windows may outlive the module's static objects at process exit.
AttachedWindows& Attached() {
    static AttachedWindows* windows = new AttachedWindows;
    return *windows;
}

// The message this thread is handling now; Default and GetCurrentMessage read it.
thread_local MSG t_currentMessage{};
// The object waiting for its window. The hook clears it on claiming the object, so a value left
// after CreateWindowExW means that no window was claimed.
thread_local CWnd* t_pWndInit = nullptr;
thread_local HHOOK t_hHookCbt = nullptr;

// Messages nest: a WM_SIZE handler may send WM_SETTEXT and call Default afterwards. Restoring the
// saved message on the way out makes that Default pass on WM_SIZE again and not WM_SETTEXT.
struct CurrentMessageScope {
    CurrentMessageScope(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) : saved(t_currentMessage) {
        // Time and cursor position are unknown here and stay zero, so readers of GetCurrentMessage
        // must not rely on them.
        t_currentMessage = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
    }
    ~CurrentMessageScope() { t_currentMessage = saved; }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

    MSG saved;
};

// GetParent answers an owner for WS_POPUP windows but null for an owned overlapped window, so the
// owner is asked for explicitly when the window is no child.
HWND ParentOrOwner(HWND hWnd) {
    return (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd) : ::GetWindow(hWnd, GW_OWNER);
}

} // namespace

// The window procedure and creation hook; a class so it may reach CWnd's private state.
class CWndProcedure {
public:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        // Attached but unrouted windows, and windows whose object has already let go, get the
        // system's default handling. m_bRouted is set last during installation, so no handler runs
        // on a half-connected object.
        if (pWnd == nullptr || pWnd->m_hWnd != hWnd || !pWnd->m_bRouted) {
            return ::DefWindowProcW(hWnd, message, wParam, lParam);
        }
        CurrentMessageScope scope(hWnd, message, wParam, lParam);
        const LRESULT result = pWnd->WindowProc(message, wParam, lParam);
        // The clean-up may delete pWnd, so it comes after WindowProc, and the result is already
        // held in a local.
        if (message == WM_NCDESTROY) {
            FinishNcDestroy(pWnd, hWnd);
        }
        return result;
    }

    static LRESULT CALLBACK CbtHook(int nCode, WPARAM wParam, LPARAM lParam) {
        // For this code wParam is the new window's handle; the window exists but has not yet been
        // sent WM_NCCREATE or WM_CREATE.
        if (nCode == HCBT_CREATEWND && t_pWndInit != nullptr) {
            HWND hWnd = reinterpret_cast<HWND>(wParam);
            // The input-method window that the system may create first is not ours.
            wchar_t className[8] = {};
            ::GetClassNameW(hWnd, className, 8);
            if (_wcsicmp(className, L"IME") != 0) {
                CWnd* pWnd = t_pWndInit;
                // Cleared before anything else runs, so that windows created during this one's own
                // creation are not attached to the same object, and so that UnhookWindowCreate can
                // tell the object was claimed.
                t_pWndInit = nullptr;
                pWnd->Attach(hWnd);
                // The override already has a valid m_hWnd, while messages still go to the window's
                // former procedure.
                pWnd->PreSubclassWindow();
                pWnd->InstallWindowProc();
            }
        }
        return ::CallNextHookEx(t_hHookCbt, nCode, wParam, lParam);
    }

private:
    static void FinishNcDestroy(CWnd* pWnd, HWND hWnd) {
        // The program ends with its main window, as MFC's does.
        CWinApp* pApp = AfxGetApp();
        // The pointer is cleared before PostNcDestroy can delete the object, so AfxGetMainWnd does
        // not hand out a dead window.
        if (pApp != nullptr && pApp->m_pMainWnd == pWnd) {
            pApp->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        // The former procedure is put back only while ours is still the outermost. If other code
        // has subclassed the window since, its procedure stays in place and may still call ours,
        // which then finds no object and uses DefWindowProcW.
        if (pWnd->m_pfnSuper != nullptr &&
            ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&WndProc)) {
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pWnd->m_pfnSuper));
        }
        pWnd->m_pfnSuper = nullptr;
        pWnd->m_bRouted = false;
        pWnd->Detach();
        // This must stay last: an override may delete the object, so nothing may touch pWnd
        // afterwards.
        pWnd->PostNcDestroy();
    }
};

// Special handles for the pWndInsertAfter argument of SetWindowPos; they stand for places in the
// z-order, not for real windows.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// A temporary wrapper is not the permanent object of its window, so its end leaves the window
// alone. For a permanent one the derived part is already gone here, and virtual calls reach CWnd's
// own versions; a derived class whose handlers must see WM_DESTROY has to destroy the window
// earlier.
CWnd::~CWnd() {
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        DestroyWindow();
    }
    // A window destroyed without its WM_NCDESTROY reaching this object leaves no entry behind.
    if (m_hWnd != nullptr) {
        Attached().Remove(m_hWnd, this);
    }
}

// Prefers the permanent object, with its real derived type, and falls back to a temporary wrapper
// from a per-thread map. CWinApp::OnIdle frees such wrappers, so callers must not keep the result
// beyond the current message.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr) {
        return nullptr;
    }
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
        return pWnd;
    }
    thread_local CAfxTempMap<CWnd, HWND> map(&CWnd::m_hWnd);
    return map.Get(hWnd);
}

// Looks in this module's list first and then at the window property, which also finds objects
// attached by other modules. Null means that the window has no object, and no wrapper is made for
// it.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == nullptr) {
        return nullptr;
    }
    if (CWnd* pWnd = Attached().Find(hWnd)) {
        return pWnd;
    }
    return static_cast<CWnd*>(::GetPropW(hWnd, PermanentProperty()));
}

// Points at the thread's single slot, whose contents change with nested messages; copy it if it is
// needed later.
const MSG* CWnd::GetCurrentMessage() {
    return &t_currentMessage;
}

// Offers the message to its own window first and then climbs. GetParent also steps from a popup to
// its owner, so a key in an edit control goes to the edit, its dialog and then the frame that owns
// the dialog. Windows without a permanent object are skipped, and a thread message with a null
// hwnd yields FALSE at once.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) {
            return TRUE;
        }
        // Tested after the window had its turn, so the stop window is itself included. A null
        // hWndStop lets the walk run to the top.
        if (hWnd == hWndStop) {
            break;
        }
    }
    return FALSE;
}

// This getter and the ones below may answer a temporary wrapper, or null when the system reports
// no window; GetFocus, for one, sees only the calling thread's focus.
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
CWnd* CWnd::GetForegroundWindow() {
    return FromHandle(::GetForegroundWindow());
}
CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
CWnd* CWnd::WindowFromPoint(POINT point) {
    return FromHandle(::WindowFromPoint(point));
}

// An object holds one window at a time, so a second Attach fails and changes nothing. Attaching
// records the object but leaves the window procedure alone; messages arrive only after
// InstallWindowProc.
BOOL CWnd::Attach(HWND hWndNew) {
    if (hWndNew == nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    m_hWnd = hWndNew;
    ::SetPropW(hWndNew, PermanentProperty(), this);
    Attached().Add(hWndNew, this);
    return TRUE;
}

// Breaks the tie and leaves the window alive. The property is removed only if it still names this
// object. The window procedure is not restored here; UnsubclassWindow does that first.
HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr && ::GetPropW(hWnd, PermanentProperty()) == this) {
        ::RemovePropW(hWnd, PermanentProperty());
    }
    if (hWnd != nullptr) {
        Attached().Remove(hWnd, this);
    }
    m_hWnd = nullptr;
    return hWnd;
}

void CWnd::InstallWindowProc() {
    const auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWndProcedure::WndProc)));
    // If the window already runs our procedure, storing it as the former one would make
    // DefWindowProc call back into WndProc without end. m_pfnSuper then stays as it was.
    if (previous != &CWndProcedure::WndProc) {
        m_pfnSuper = previous;
    }
    m_bRouted = true;
}

// Takes the same steps as the creation hook, in the same order. It fails for a null handle or an
// object that already has a window.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) {
        return FALSE;
    }
    PreSubclassWindow();
    InstallWindowProc();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), static_cast<int>(nID));
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

// Gives the window back alive, with its former procedure. With no former procedure ours stays
// installed, finds no object after Detach and falls through to DefWindowProcW.
HWND CWnd::UnsubclassWindow() {
    if (m_bRouted && m_pfnSuper != nullptr) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
    m_bRouted = false;
    return Detach();
}

// Must be paired with UnhookWindowCreate on the same thread. A creation nested inside another
// reuses the hook if it is still set and parks its own object, which works because the outer
// object has been claimed by then.
void CWnd::HookWindowCreate(CWnd* pWnd) {
    if (t_hHookCbt == nullptr) {
        t_hHookCbt = ::SetWindowsHookExW(WH_CBT, &CWndProcedure::CbtHook, nullptr, ::GetCurrentThreadId());
    }
    t_pWndInit = pWnd;
}

// TRUE means the hook claimed the object. With an unregistered class name, for example,
// CreateWindowExW fails before the hook runs, the pointer is still set, and the answer is FALSE.
BOOL CWnd::UnhookWindowCreate() {
    if (t_hHookCbt != nullptr) {
        ::UnhookWindowsHookEx(t_hHookCbt);
        t_hHookCbt = nullptr;
    }
    if (t_pWndInit != nullptr) {
        t_pWndInit = nullptr;
        return FALSE;
    }
    return TRUE;
}

// Finds an owner for a dialog: the given parent, or the main window if there is no parent or it
// has no handle. A child window cannot own another window, so the search climbs to the first one
// that is not a child.
HWND CWnd::GetSafeOwner(CWnd* pParent) {
    HWND hWnd = pParent != nullptr ? pParent->m_hWnd : nullptr;
    if (hWnd == nullptr) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain != nullptr ? pMain->m_hWnd : nullptr;
    }
    while (hWnd != nullptr && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)) {
        hWnd = ::GetParent(hWnd);
    }
    // Without a parent of its own the dialog belongs to whatever the main window last had active (a dialog it
    // owns, say), so that window is the one blocked meanwhile.
    if (pParent == nullptr && hWnd != nullptr) {
        hWnd = ::GetLastActivePopup(hWnd);
    }
    return hWnd;
}

// Adds WS_CHILD whatever the caller passes; the creation context is ignored.
BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext*) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // The rectangle holds corners while the system wants a size: {10, 20, 110, 70} becomes
    // position 10, 20 and size 100 by 50. For a child window the menu argument carries the control
    // ID.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // The arguments are gathered in a structure first so that a PreCreateWindow override can
    // change them before the window is made.
    CREATESTRUCTW cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // A refusal ends like a failed creation, including PostNcDestroy. Where an override of that
    // deletes the object, the caller must not touch it after FALSE.
    if (!PreCreateWindow(cs)) {
        AbandonCreation();
        return FALSE;
    }
    HookWindowCreate(this);
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A window that never existed sends no WM_NCDESTROY, so the clean-up runs here; otherwise it already ran
    // (and may have deleted this object) when a failed WM_CREATE destroyed the window.
    if (!UnhookWindowCreate()) {
        AbandonCreation();
    }
    // Reads only the local handle, since the object may be gone by now.
    return hWnd != nullptr;
}

// Does the part of FinishNcDestroy that applies without a window. Clearing m_pMainWnd matters when
// InitInstance then fails, because AfxWinMain would otherwise call DestroyWindow through the
// pointer. No WM_QUIT is posted here.
void CWnd::AbandonCreation() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
    }
    PostNcDestroy();
}

BOOL CWnd::DestroyWindow() {
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr) {
        return FALSE;
    }
    // Worked out before the call, because afterwards the members may no longer exist.
    const bool routedHere = FromHandlePermanent(hWnd) == this && m_bRouted;
    const BOOL result = ::DestroyWindow(hWnd);
    // A routed window detached itself in WM_NCDESTROY, and the object may be gone by now.
    if (!routedHere) {
        Detach();
    }
    return result;
}

// Supplies a window class with double clicks and the arrow cursor when the caller named none. An
// override that does not call this must name a class itself; returning FALSE cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs) {
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    }
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

// The last call made on the object after WM_NCDESTROY or a failed creation, so an override may
// delete this. The window handle is no longer available here.
void CWnd::PostNcDestroy() {}

// FALSE lets the message go on to translation and dispatch; TRUE in an override swallows it.
BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

// A subclassed control keeps its native behaviour through its former procedure. CallWindowProcW is
// needed because that value may be a special handle and not a callable address.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) {
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Repeats the message recorded by the window procedure, so it has meaning only inside a handler.
// Changes a handler made to its own decoded arguments are not passed on.
LRESULT CWnd::Default() {
    const MSG& msg = t_currentMessage;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// The root of the map chain: the null base pointer ends the climb, and an entry with a null pfn
// ends a table.
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

// Searches from the most derived map towards the base and takes the first match, so a derived
// entry hides a base one. Commands and notifications must match the code and the ID range as well:
// an entry with IDs 100 to 110 takes ID 105 if its code is equal. Other messages match on the
// message number alone.
const AFX_MSGMAP_ENTRY* CWnd::FindEntry(UINT message, UINT nCode, UINT nID) const {
    const bool byControl = message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_COMMAND;
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
            if (message < entry->nMessage || message > entry->nLastMessage) {
                continue;
            }
            if (!byControl || (entry->nCode == nCode && nID >= entry->nID && nID <= entry->nLastID)) {
                return entry;
            }
        }
    }
    return nullptr;
}

// FALSE tells WindowProc to run the default processing. Commands and notifications branch off
// first because their map entries are chosen by code and ID, which have to be unpacked from the
// parameters.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *pResult = 0;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result)) {
            *pResult = result;
            return TRUE;
        }
        return FALSE;
    }
    const AFX_MSGMAP_ENTRY* entry = FindEntry(message, 0, 0);
    if (entry == nullptr) {
        // A parent without colours of its own still lets its controls choose theirs.
        const bool colour = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
        // For these messages lParam is the control's handle. If the control declines too, the
        // default colours apply.
        return colour && ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, pResult);
    }
    *pResult = entry->pfn(this, message, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A control that handles its own notification takes it before the parent's map.
    LRESULT result = 0;
    if (lParam != 0 && ReflectToChild(reinterpret_cast<HWND>(lParam), WM_COMMAND, wParam, lParam, &result)) {
        return TRUE;
    }
    // Menus and accelerators carry no control window; their code does not matter.
    const int nCode = lParam == 0 ? static_cast<int>(CN_COMMAND) : HIWORD(wParam);
    // A click on button 7 arrives with the button's handle and code BN_CLICKED and gives
    // OnCmdMsg(7, BN_CLICKED). An accelerator has 1 in the high word but no control handle, so its
    // code is replaced and it finds the same entry as the menu item.
    return OnCmdMsg(LOWORD(wParam), nCode);
}

// Only a control with a permanent object can have handlers of its own, so no temporary wrapper is
// made for the others.
BOOL CWnd::ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    CWnd* child = FromHandlePermanent(hWndChild);
    return child != nullptr && child->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The offset keeps a notification the control caused apart from the same message sent to it by
    // its own children.
    const UINT reflected = WM_REFLECT_BASE + message;
    const UINT nCode = message == WM_COMMAND ? HIWORD(wParam) : 0;
    const AFX_MSGMAP_ENTRY* entry = FindEntry(reflected, nCode, 0);
    if (entry == nullptr) {
        return FALSE;
    }
    const LRESULT result = entry->pfn(this, reflected, wParam, lParam);
    // For colour messages a zero result is no brush, so the control counts as declining and the
    // parent carries on. A command handler may well answer 0, so there the matching entry alone
    // settles it.
    if (message != WM_COMMAND && result == 0) {
        return FALSE;
    }
    if (pResult != nullptr) {
        *pResult = result;
    }
    return TRUE;
}

// Finding an entry counts as handled, whatever the handler returns. The handler gets lParam 0, so
// it does not learn which control sent the command.
BOOL CWnd::OnCmdMsg(UINT nID, int nCode) {
    const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (entry == nullptr) {
        return FALSE;
    }
    entry->pfn(this, WM_COMMAND, MAKEWPARAM(nID, nCode), 0);
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) {
        return FALSE;
    }
    // The ID comes from the header and not from wParam. Notification codes are mostly negative
    // numbers held as unsigned, so they are compared for equality as they stand.
    const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
    if (entry == nullptr) {
        return FALSE;
    }
    *pResult = entry->pfn(this, WM_NOTIFY, wParam, lParam);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// TRUE moves data from the controls to the members, FALSE the other way. The answer is TRUE
// whenever DoDataExchange returns normally.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

// Pumps messages until EndModalLoop clears WF_CONTINUEMODAL, and answers the result stored there,
// or -1 if the program is quitting. Blocking the owner is not done here.
int CWnd::RunModalLoop(DWORD dwFlags) {
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    bool shown = (GetStyle() & WS_VISIBLE) != 0;
    while (ContinueModal()) {
        // Runs before the first message is fetched, so a hidden window appears even if the queue
        // stays empty.
        if (!shown && (dwFlags & MLF_SHOWONIDLE)) {
            ShowWindow(SW_SHOWNORMAL);
            UpdateWindow();
            shown = true;
        }
        if (!AfxPumpMessage()) {
            // The outer loop must see the quit as well.
            ::PostQuitMessage(AfxGetQuitCode());
            m_nModalResult = -1;
            break;
        }
    }
    // Reached on both ways out, so the flags are down before the caller goes on.
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

// The result is stored before the flag drops, so the loop finds it ready. The pump waits inside
// its fetch, and the empty message wakes it so that ContinueModal is tested again. A further call
// replaces the result but posts nothing.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    }
}

// The answer is whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

// A null pWndInsertAfter equals HWND_TOP, so without SWP_NOZORDER it raises the window.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter != nullptr ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

// Centres on the alternate owner, else on the parent or owner, and then keeps the window inside
// the allowed area. A child works in its parent's client coordinates, a top-level window in screen
// coordinates.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    const DWORD style = GetStyle();
    HWND hWndCenter = pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : nullptr;
    if (hWndCenter == nullptr) {
        hWndCenter = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    }
    RECT area{};
    RECT center{};
    if (style & WS_CHILD) {
        // SetWindowPos places a child in its parent's client coordinates, so the reference
        // rectangle is mapped into them; both may be different windows when an alternate owner is
        // given.
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &area);
        ::GetClientRect(hWndCenter, &center);
        ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<LPPOINT>(&center), 2);
    } else {
        // An owner that cannot be seen is no reference: centre on the work area instead.
        if (hWndCenter != nullptr) {
            const DWORD centerStyle = ::GetWindowLongW(hWndCenter, GWL_STYLE);
            if (!(centerStyle & WS_VISIBLE) || (centerStyle & WS_MINIMIZE)) {
                hWndCenter = nullptr;
            }
        }
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        ::GetMonitorInfoW(::MonitorFromWindow(hWndCenter != nullptr ? hWndCenter : m_hWnd, MONITOR_DEFAULTTOPRIMARY),
                          &monitor);
        // The work area leaves out the taskbar. It belongs to the monitor of the reference window
        // or, without one, of this window.
        area = monitor.rcWork;
        if (hWndCenter != nullptr) {
            ::GetWindowRect(hWndCenter, &center);
        } else {
            center = area;
        }
    }
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // For a reference from 0 to 800 and a width of 300, x is 400 - 150 = 250.
    int x = (center.left + center.right) / 2 - width / 2;
    int y = (center.top + center.bottom) / 2 - height / 2;
    // The right and bottom edges are corrected before the left and top, so the top-left corner
    // wins if the window does not fit: with an area from 0 to 1000 and a width of 1200, x becomes
    // -200 and then 0.
    if (x + width > area.right) {
        x = area.right - width;
    }
    if (x < area.left) {
        x = area.left;
    }
    if (y + height > area.bottom) {
        y = area.bottom - height;
    }
    if (y < area.top) {
        y = area.top;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}
// A null region, like a null rectangle above, means the whole client area.
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) {
    ::InvalidateRgn(m_hWnd, pRgn != nullptr ? static_cast<HRGN>(*pRgn) : nullptr, bErase);
}
void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate != nullptr ? static_cast<HRGN>(*prgnUpdate) : nullptr,
                          flags);
}

void CWnd::SetRedraw(BOOL bRedraw) {
    ::SendMessageW(m_hWnd, WM_SETREDRAW, bRedraw, 0);
}
// After success the system owns the region; the caller must neither use nor delete the handle
// again.
int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw) {
    return ::SetWindowRgn(m_hWnd, hRgn, bRedraw);
}

// This and the next two answer the window that held the role before, or null if there was none.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}
void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
// Nonzero means the window was disabled before the call, which helps a caller restore the former
// state.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}
BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}
BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}
// True for descendants at any depth, not just direct children.
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}
void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    *phWnd = ::GetDlgItem(m_hWnd, nID);
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
// Answers the previous ID.
int CWnd::SetDlgCtrlID(int nID) {
    return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID)));
}
void CWnd::SetDlgItemText(int nID, LPCWSTR lpszString) {
    ::SetDlgItemTextW(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing control gives an empty string and length 0 and not the caller's
    // old text.
    rString.Empty();
    if (HWND hWndItem = ::GetDlgItem(m_hWnd, nID)) {
        FromHandle(hWndItem)->GetWindowText(rString);
    }
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}
// A result of 0 is ambiguous; lpTrans tells a real zero from text that is no number.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}
UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl != nullptr ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}
void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}
// The rectangle is passed as two points. With a count of 2 the system also keeps left below right
// when a window is mirrored, which converting the corners singly would not.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}
// A null target means screen coordinates.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo != nullptr ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    MapWindowPoints(pwndTo, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::SetWindowText(LPCWSTR lpszString) {
    ::SetWindowTextW(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
    // The reported length leaves out the terminator and may exceed the real one. For "Open" the
    // buffer has 5 characters, 4 are copied, and the resize cuts it to 4; a failed read leaves an
    // empty string.
    std::wstring buffer(static_cast<size_t>(GetWindowTextLength()) + 1, L'\0');
    const int length = ::GetWindowTextW(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(static_cast<size_t>(length > 0 ? length : 0));
    rString = buffer.c_str();
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthW(m_hWnd);
}
DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
}

namespace {

// Bits are removed first and added second, so a bit in both masks ends up set: 5 without 4 and
// with 2 gives 3. FALSE means that nothing had to change, not an error.
BOOL ModifyWindowLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(hWnd, nIndex));
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle) {
        return FALSE;
    }
    ::SetWindowLongW(hWnd, nIndex, static_cast<LONG>(newStyle));
    // The caller's flags, typically SWP_FRAMECHANGED, make the system recalculate the frame, which
    // a changed border or caption style needs to show. With 0 the window is not told.
    if (nFlags != 0) {
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    }
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyWindowLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// Without a callback the timer arrives as WM_TIMER carrying nIDEvent; setting the same ID again
// replaces the running timer.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

// Returns before the message is handled, so the parameters must not point to the caller's locals.
// SendMessage below waits for the answer.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

int CWnd::MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType) {
    return ::MessageBoxW(m_hWnd, lpszText, lpszCaption, nType);
}

// The window keeps using the handle without owning it, so the font must outlive that use. A null
// font selects the system font.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->m_hObject : nullptr),
                   bRedraw);
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
}

// Answers the icon used before; neither icon is destroyed here.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        ::SendMessageW(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

CMenu* CWnd::GetMenu() const {
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

// A null menu removes the current one. The replaced menu is not destroyed and remains the caller's
// to free.
BOOL CWnd::SetMenu(CMenu* pMenu) {
    return ::SetMenu(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr);
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent != nullptr ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const {
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

// Climbs through parents and owners alike, so a button in an owned dialog leads to the dialog's
// owner. CWinApp::PreTranslateMessage compares the answer with the main window by pointer, which
// works because FromHandle prefers the permanent object.
CWnd* CWnd::GetTopLevelParent() const {
    HWND hWnd = m_hWnd;
    while (HWND hWndNext = ParentOrOwner(hWnd)) {
        hWnd = hWndNext;
    }
    return FromHandle(hWnd);
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

// Pair this, and GetWindowDC, with ReleaseDC on the same window; the returned object may be a
// temporary wrapper.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}
int CWnd::ReleaseDC(CDC* pDC) {
    return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

// This and the handlers below ignore their decoded arguments and repeat the original message
// through Default, so an override that calls the base with other values does not change what the
// system sees. An answer of -1 here makes the creation fail.
int CWnd::OnCreate(LPCREATESTRUCT) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
// The system's default destroys the window, so an override that skips the base keeps it open.
void CWnd::OnClose() {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
// An override that paints must use BeginPaint and EndPaint or otherwise validate the area, or
// WM_PAINT keeps coming.
void CWnd::OnPaint() {
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return static_cast<int>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
// The default carries out Move, Size, Close and the like, so an override must pass on the commands
// it does not handle.
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
    Default();
}
// The system sends this only after a request through TrackMouseEvent, and each request yields one
// message at most.
void CWnd::OnMouseLeave() {
    Default();
}
// The default passes the wheel on to the parent, so an unhandled turn can still scroll an outer
// window.
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
// Reached through a map entry in the parent, which bypasses the reflection in OnWndMsg, so the
// control is asked here instead. nCtlColor counts from WM_CTLCOLORMSGBOX: CTLCOLOR_STATIC is 6,
// and 0x0132 + 6 gives WM_CTLCOLORSTATIC, 0x0138. The brush stays its creator's property and must
// outlive the painting.
HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    LRESULT brush = 0;
    if (pWnd != nullptr && pDC != nullptr &&
        ReflectToChild(pWnd->m_hWnd, WM_CTLCOLORMSGBOX + nCtlColor, reinterpret_cast<WPARAM>(pDC->m_hDC),
                       reinterpret_cast<LPARAM>(pWnd->m_hWnd), &brush)) {
        return reinterpret_cast<HBRUSH>(brush);
    }
    return reinterpret_cast<HBRUSH>(Default());
}
