#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CControlUI;

// A folder in the test artifacts with the fixture skins and a generated image, made the
// library's resource path.
std::wstring PrepareSkinFolder();

// Dispatches what is queued for the thread until the queue stays empty for a moment.
void PumpPending(DWORD quietMs = 5);

// Sends a left click (down and up) at a control's centre, in the paint window's client space.
void ClickControl(HWND paintWindow, CControlUI* control, bool doubleClick = false);

// The client area as the window paints it (WM_PRINTCLIENT), as 0x00RRGGBB pixels.
struct ClientPixels {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
ClientPixels CaptureClient(HWND window);

POINT CenterOf(CControlUI* control);
