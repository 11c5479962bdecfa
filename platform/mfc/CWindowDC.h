#pragma once

#include "CDC.h"

// The whole-window DC (non-client area included), released on destruction.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
