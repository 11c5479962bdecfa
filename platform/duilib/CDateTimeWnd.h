#pragma once

#include "CWindowWnd.h"

class CDateTimeUI;

// The native date picker that a CDateTimeUI opens over itself while focused.
class CDateTimeWnd : public CWindowWnd {
public:
    explicit CDateTimeWnd(CDateTimeUI* pOwner) : m_pOwner(pOwner) {}

    bool Init();
    void Detach() { m_pOwner = nullptr; }

protected:
    LPCTSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;

private:
    CDateTimeUI* m_pOwner;
};
