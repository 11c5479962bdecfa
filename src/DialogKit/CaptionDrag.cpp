#include "CaptionDrag.h"

#include "WindowImplBase.h"

bool DragHostFromCaption(WindowImplBase& window, POINT pt, int captionHeight) {
    const HWND hWnd = window.GetHWND();
    CPaintManagerUI& manager = *window.GetPaintManager();
    RECT client{};
    ::GetClientRect(hWnd, &client);
    if (pt.x < client.left || pt.x >= client.right || pt.y < client.top ||
        pt.y >= client.top + manager.ScaleValue(captionHeight) || !window.IsInStaticControl(manager.FindControl(pt))) {
        return false;
    }
    ::SetFocus(hWnd);
    POINT screen = pt;
    ::ClientToScreen(hWnd, &screen);
    ::PostMessageW(::GetParent(hWnd), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    return true;
}
