#pragma once

#include "CGlobalEnv.h"

#include <afxwin.h>

#include <functional>
#include <string>
#include <vector>

// Test support of the terminal's controls and dialogs: the environment started the program's way with the dialog
// factories installed, the two skins, and driving windows with posted input.
namespace DialogTesting {

// The initialised environment (with the factories once InstallFactories has run); null when it could not start.
CGlobalEnv* Environment();
bool InstallFactories();
// Switches the palette to skin 1 (dark) or 2 (white).
void SelectSkin(int skin);
const wchar_t* SkinName(int skin);

// Runs the thread's messages through AfxPreTranslateMessage until done() holds or the time is up.
bool Pump(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// Lets the posted messages of the moment be handled.
void Flush();

// Calls tick() on a thread timer every 20 ms while run() runs (a modal loop), until tick answers true.
INT_PTR RunWithTicks(const std::function<INT_PTR()>& run, const std::function<bool()>& tick);

// Posts a left click at a client point of the window (its centre when no point is given).
void PostClick(HWND window);
void PostClick(HWND window, POINT client);
void PostKey(HWND window, UINT key);

// The texts of the window's child windows, in z-order.
std::vector<std::wstring> ChildTexts(HWND window);
bool HasChildText(HWND window, const std::wstring& text);
// The first visible top-level window of this thread with the title.
HWND FindThreadWindow(const wchar_t* title);
// Saves the window as <name>.png in the artifacts folder; true when written.
bool Capture(HWND window, const std::wstring& name);

} // namespace DialogTesting
