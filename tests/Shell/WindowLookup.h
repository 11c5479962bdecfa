#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Reading and driving another process's windows the way an accessibility tool does: by title, class and control id,
// with messages that Windows marshals between processes.

// The first top-level window of the process with exactly this title; visibleOnly skips hidden ones.
HWND FindTopLevel(DWORD processId, const std::wstring& title, bool visibleOnly = true);
// Visible top-level windows with exactly this title, in every process.
int CountVisibleTopLevel(const std::wstring& title);
// A window anywhere below root with this control id (and this class when one is given, compared without case).
HWND FindDescendant(HWND root, int id, const wchar_t* className = nullptr);
HWND FindDescendantByClass(HWND root, const wchar_t* className);
// The first visible window below root of this class.
HWND FindVisibleDescendant(HWND root, const wchar_t* className);
// Some window below root shows exactly this text.
bool HasDescendantText(HWND root, const std::wstring& text);
// The texts of the windows below root that show one, in window order: what a dialog says.
std::vector<std::wstring> DescendantTexts(HWND root);
// The first visible top-level window of the process that is, or holds, a window of this class.
HWND FindTopLevelHolding(DWORD processId, const wchar_t* className);

std::wstring TextOf(HWND window);
bool SetTextOf(HWND window, const std::wstring& text);
// Posted, not sent: a click may open a modal dialog, which would hold a sent message until it closes.
void Click(HWND button);
void PressKey(HWND window, UINT virtualKey);
// A left click at a client point: for skins that draw their own buttons and fields inside one window.
void ClickAt(HWND window, POINT client);
// Clicks a drawn edit at its client point and puts the text into the native field that the click opens there, as
// typing does; false when no field opened within the time.
bool TypeIntoDrawnEdit(HWND window, POINT edit, const std::wstring& text, DWORD timeoutMs);
// The pixels of a rectangle of the window's client area as it shows them, row by row (0x00RRGGBB); empty when they
// cannot be read. Wine keeps each top-level window's pixels, so this reads another process's window too.
std::vector<DWORD> PixelsOf(HWND window, const RECT& client);
// The window lies off every monitor (the main frame parks itself there).
bool IsOffScreen(HWND window);
DWORD ProcessOf(HWND window);

// Polls until done answers true or the time is up.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs);
// Polls for the whole period; false as soon as held stops being true.
bool HoldsFor(const std::function<bool()>& held, DWORD periodMs);
