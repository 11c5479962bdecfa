#pragma once

#include "CDC.h"

// The client-area DC of a window (or of the screen for a null window), released on destruction.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};
