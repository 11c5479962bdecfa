#pragma once

#include "CStringT.h"

#include <windows.h>

#include <functional>
#include <string>

// The close-button popup's parameter (DLG_CLOSE_BTN_POPUP, 52), boxed in a CPackager. The popup offers closing
// a third, half or all of the selected position: with a callback it is called with 1, 2 or 3, else
// WM_POSITION_CLOSE_SELECTED (41, wParam 0, lParam 1, 2 or 3) is posted to hWnd.
struct MENU_POSITION_DLG_PARAM {
    int x = 0; // screen point of the popup's top-left corner (under the close button)
    int y = 0;
    HWND hWnd = nullptr;
    std::function<void(int)> callback;
    std::string strReserved; // set by no builder
    CString strTitle;        // a heading over the entries when not empty
    bool bShow = true;       // false: the popup stays hidden
};
