#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Driving real windows in tests as the program's own message loop and a user would: messages through
// AfxPreTranslateMessage, posted clicks and keys, windows found by what they show. A binary that uses these has
// GDI+ started for its whole run, as the program starts it once.
namespace GuiTesting {

// Runs the thread's messages until done() holds or the time is up; false on time-out.
bool Pump(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// Lets the messages of the moment, and those they post, be handled; a second at most.
void Flush();
// Calls tick() on a thread timer every 20 ms while run() runs (a modal loop), until tick answers true.
INT_PTR RunWithTicks(const std::function<INT_PTR()>& run, const std::function<bool()>& tick);

// A left click at a client point of the window (its centre when no point is given).
void PostClick(HWND window);
void PostClick(HWND window, POINT client);
// A key press as the keyboard posts it: down, then up.
void PostKey(HWND window, UINT key);

// The texts of the window's child windows, in z-order.
std::vector<std::wstring> ChildTexts(HWND window);
// The text and background colours the window gives the first child showing the text, as it answers the child's
// WM_CTLCOLORSTATIC; false when no child shows it.
bool ChildTextColours(HWND window, const std::wstring& text, COLORREF& colour, COLORREF& background);
// The first visible top-level window of this thread with the title, or null.
HWND FindThreadWindow(const wchar_t* title);

} // namespace GuiTesting
