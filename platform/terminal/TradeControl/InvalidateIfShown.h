#pragma once

#include <afxwin.h>

// A window that is not on screen is painted whole when it shows, so invalidating it only costs a round trip to the
// window server; the dialogs set their controls' looks before they show.
inline void InvalidateIfShown(CWnd& window, BOOL erase) {
    if (window.GetSafeHwnd() != nullptr && window.IsWindowVisible()) {
        window.Invalidate(erase);
    }
}
