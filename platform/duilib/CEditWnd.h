#pragma once

#include "CEditRefusalTip.h"
#include "CWindowWnd.h"

class CEditUI;

// The native EDIT that a CEditUI opens over itself while it has the keyboard focus. It closes
// itself when it loses the focus and deletes itself when its window is gone. What it cannot hold (a keystroke past
// its limit, a paste that would not fit whole, a letter in a number-only field) it refuses with a balloon, never
// cutting a paste to what fits.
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
    bool RefusesPaste();
    bool RefusesCharacter(wchar_t character);

    CEditRefusalTip m_refusalTip;

    CEditUI* m_pOwner;
    HBRUSH m_hBkBrush = nullptr;
    bool m_bQuiet = false;
};
