#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Saves what a window shows as a PNG in the test artifacts folder (CTP_TEST_ARTIFACTS, else the
// current directory) and returns the file's path, or an empty string when it could not be written.
std::wstring SaveWindowPng(HWND window, const wchar_t* name);

// What the screen shows of the window (its window rectangle, whatever covers it), one 0x00RRGGBB value a pixel,
// rows from the top: what it has painted, not what it would paint if asked now.
std::vector<DWORD> ScreenPixels(HWND window);

// Runs the calling thread's message loop until `done` answers true or the time is up.
bool PumpMessagesUntil(bool (*done)(void*), void* context, DWORD timeoutMs);

// Directory for test output; created on first use.
std::wstring TestArtifactsDir();

// Directory for files a test writes and reads back: the working directory, which scripts/own-display gives each GUI
// test of its own. The artifacts folder is shared by every shard of a binary running at once.
std::wstring TestScratchDir();
