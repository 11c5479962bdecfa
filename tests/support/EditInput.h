#pragma once

#include <windows.h>

#include <string>

// Input into native edits as the user gives it: the clipboard a paste reads, and the balloon an edit shows when it
// refuses input.
// False when the clipboard could not be had.
bool PutOnClipboard(HWND owner, const std::wstring& text);
// The visible balloon of this thread's edits, or null while none shows.
HWND ShownBalloon();
// A balloon's text; empty for null.
std::wstring BalloonText(HWND balloon);
// The text of the visible balloon of this thread's edits; empty when none shows.
std::wstring ShownBalloonText();
