/*
 * Builds a top-level frame window from the resources that share one id and translates its
 * accelerator keys. LoadFrame collects title, icon and menu, Create loads the menu and makes the
 * window, and PreCreateWindow adjusts class and styles on the way. The object deletes itself in
 * PostNcDestroy, also after a failed creation, so callers must not touch it once LoadFrame or
 * Create has returned FALSE.
 */
#include "CFrameWnd.h"

#include "AfxGlobals.h"

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// Together these bits are 0xE000; LoadFrame's default style 0x00CF8000 therefore reaches Windows
// as 0x00CF0000.
constexpr DWORD kFrameStyles = FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS;

} // namespace

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    HINSTANCE hResource = AfxGetResourceHandle();
    // The title is the text before the first newline, as the string of a document frame is laid out.
    wchar_t title[256] = {};
    if (::LoadStringW(hResource, nIDResource, title, 256) > 0) {
        if (wchar_t* newline = wcschr(title, L'\n')) {
            *newline = L'\0';
        }
        m_strTitle = title;
    }
    HICON hIcon = ::LoadIconW(hResource, MAKEINTRESOURCEW(nIDResource));
    LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
    // Create treats a menu that cannot be loaded as a failure, so a name is passed only when the
    // resource exists.
    const bool hasMenu = ::FindResourceW(hResource, MAKEINTRESOURCEW(nIDResource), RT_MENU) != nullptr;
    if (!Create(className, m_strTitle.GetString(), dwDefaultStyle, rectDefault, pParentWnd,
                hasMenu ? MAKEINTRESOURCEW(nIDResource) : nullptr, 0, pContext)) {
        // Return without using any member: the object may already be gone.
        return FALSE;
    }
    m_hAccelTable = ::LoadAcceleratorsW(hResource, MAKEINTRESOURCEW(nIDResource));
    return TRUE;
}

BOOL CFrameWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCWSTR lpszMenuName, DWORD dwExStyle, CCreateContext*) {
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr) {
        hMenu = ::LoadMenuW(AfxGetResourceHandle(), lpszMenuName);
        if (hMenu == nullptr) {
            // CreateEx is not reached on this path, so its cleanup on failure has to be triggered
            // here.
            AbandonCreation();
            return FALSE;
        }
    }
    // CreateEx cleans up (PostNcDestroy) on failure; the menu belongs to the window once it exists.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : nullptr, hMenu)) {
        // hMenu is a local, so it can still be freed although the frame may have been deleted.
        if (hMenu != nullptr) {
            ::DestroyMenu(hMenu);
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs) {
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    }
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    // The frame styles are the frame's own business; Windows reads those bits as class-specific styles.
    cs.style &= ~kFrameStyles;
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Only key messages can match an accelerator; a nonzero result means the key was consumed and
    // must not be dispatched.
    if (m_hAccelTable != nullptr && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        return ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg) != 0;
    }
    return FALSE;
}

void CFrameWnd::PostNcDestroy() {
    // Must stay the last statement, as no member exists after it.
    delete this;
}
