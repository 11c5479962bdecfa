#pragma once

#include "CWindowWnd.h"

class CEditUI;

// The native EDIT that a CEditUI opens over itself while it has the keyboard focus. It closes
// itself when it loses the focus and deletes itself when its window is gone.
class CEditWnd : public CWindowWnd {
public:
    explicit CEditWnd(CEditUI* pOwner) : m_pOwner(pOwner) {}

    bool Init();
    void Detach() { m_pOwner = nullptr; }
    void SetTextQuietly(LPCTSTR pstrText);

protected:
    LPCTSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    void Notify(LPCTSTR type, WPARAM wParam = 0, LPARAM lParam = 0);

    CEditUI* m_pOwner;
    HBRUSH m_hBkBrush = nullptr;
    bool m_bQuiet = false;
};
