#pragma once

#include "CWnd.h"

// Frame styles, kept apart from the window styles before the window is created.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000L;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000L;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000L;

// A top-level frame. LoadFrame takes its icon, menu, title (first part of the string resource) and accelerators
// from resource nIDResource of the resource module; each is optional. A frame deletes itself once its window is
// destroyed, so it is always made with new.
class CFrameWnd : public CWnd {
public:
    CFrameWnd() = default;

    static const CRect rectDefault;

    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    using CWnd::Create;
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCWSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void SetTitle(LPCWSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }

    HACCEL m_hAccelTable = nullptr;

protected:
    void PostNcDestroy() override;

    CString m_strTitle;
    UINT m_nIDHelp = 0;
};
