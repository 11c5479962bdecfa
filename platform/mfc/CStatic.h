/*
 * Declares a static control that can show an icon or a bitmap.
 */
#pragma once

#include "CWnd.h"

// The Win32 STATIC control.
class CStatic : public CWnd {
public:
    CStatic() = default;

    using CWnd::Create;
    // The using line keeps the base overloads of Create visible beside this one.
    virtual BOOL Create(LPCWSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

    HICON SetIcon(HICON hIcon);
    HBITMAP SetBitmap(HBITMAP hBitmap);
};
