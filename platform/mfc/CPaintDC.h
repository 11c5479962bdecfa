#pragma once

#include "CDC.h"

// BeginPaint on construction, EndPaint on destruction; m_ps holds the paint rectangle.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};
