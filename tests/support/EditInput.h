#pragma once

#include <windows.h>

#include <string>

// Input into native edits as the user gives it: the clipboard a paste reads, and the balloon an edit shows when it
// refuses input.
void PutOnClipboard(HWND owner, const std::wstring& text);
// The text of the visible balloon of this thread's edits; empty when none shows.
std::wstring ShownBalloonText();
