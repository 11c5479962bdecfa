/*
 * Supplies the process-wide services that the window classes lean on: module handles, generated
 * window classes, message boxes and the message pump. AfxPumpMessage takes one message, offers it
 * to AfxPreTranslateMessage and dispatches it only when nobody consumed it. The resource module
 * and the table of registered classes are shared by the whole process, while the quit code belongs
 * to the thread that pumped it.
 */
#include "AfxGlobals.h"

#include "CWinApp.h"
#include "CWnd.h"

#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <string>

namespace {

HINSTANCE g_hResource = nullptr;
thread_local int t_quitCode = 0;

// The address of this very function identifies the module that contains it, so the answer is right
// in a DLL too. The reference count stays untouched, so nothing has to be freed.
HINSTANCE ThisModule() {
    static const HINSTANCE module = [] {
        HMODULE handle = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCWSTR>(&ThisModule), &handle);
        return handle;
    }();
    return module;
}

} // namespace

// Until a resource module is set, or after it is set back to null, the library's own module
// answers.
HINSTANCE AfxGetResourceHandle() {
    return g_hResource != nullptr ? g_hResource : ThisModule();
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    g_hResource = hInstResource;
}

HINSTANCE AfxGetInstanceHandle() {
    return ThisModule();
}

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    static std::mutex mutex;
    static std::unordered_map<std::wstring, std::wstring> registered;
    // With 16-digit pointers the name takes at most 80 characters: 4 for the prefix, 64 for four
    // pointers, 8 for the style and 4 colons.
    wchar_t name[96];
    std::swprintf(name, 96, L"Afx:%p:%x:%p:%p:%p", static_cast<void*>(ThisModule()), nClassStyle,
                  static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    std::lock_guard<std::mutex> lock(mutex);
    auto found = registered.find(name);
    if (found != registered.end()) {
        return found->second.c_str();
    }
    WNDCLASSW wc{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ThisModule();
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = name;
    // A class that already exists under this name was registered with the same attributes, so it
    // counts as success.
    if (!::RegisterClassW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return nullptr;
    }
    // Map nodes do not move when the table grows, so the returned pointer stays valid.
    return registered.emplace(name, name).first->second.c_str();
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT) {
    CWnd* pMain = AfxGetMainWnd();
    HWND hWndOwner = pMain != nullptr ? pMain->m_hWnd : ::GetActiveWindow();
    CWinApp* pApp = AfxGetApp();
    return ::MessageBoxW(hWndOwner, lpszText, pApp != nullptr ? pApp->m_pszAppName : nullptr, nType);
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
    if (CWinApp* pApp = AfxGetApp()) {
        return pApp->PreTranslateMessage(pMsg);
    }
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AfxPumpMessage() {
    MSG msg;
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
        t_quitCode = static_cast<int>(msg.wParam);
        return FALSE;
    }
    // GetMessageW answers -1 on an error; the message is then not dispatched, and the result is
    // still TRUE because only WM_QUIT ends the loop.
    if (got > 0 && !AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

int AfxGetQuitCode() {
    return t_quitCode;
}
