#pragma once

#include "CPaintManagerUI.h"
#include "CWindowWnd.h"

class CComboUI;
class CVerticalLayoutUI;

// The popup list of a CComboUI. It borrows the combo's items while it is open and gives them back
// when it closes (losing the focus, a pick, Return or Escape).
class CComboWnd : public CWindowWnd {
public:
    explicit CComboWnd(CComboUI* pOwner) : m_pOwner(pOwner) {}

    bool Init();
    void Detach() { m_pOwner = nullptr; }
    void EnsureVisible(int iIndex);
    // Hands the borrowed items back to the combo.
    void ReturnItems();

protected:
    LPCTSTR GetWindowClassName() const override;
    UINT GetClassStyle() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    CComboUI* m_pOwner;
    CPaintManagerUI m_pm;
    CVerticalLayoutUI* m_pLayout = nullptr;
    int m_iOldSel = -1;
};
