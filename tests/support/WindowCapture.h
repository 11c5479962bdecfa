#pragma once

#include <windows.h>

#include <string>

// Saves what a window shows as a PNG in the test artifacts folder (CTP_TEST_ARTIFACTS, else the
// current directory) and returns the file's path, or an empty string when it could not be written.
std::wstring SaveWindowPng(HWND window, const wchar_t* name);

// Runs the calling thread's message loop until `done` answers true or the time is up.
bool PumpMessagesUntil(bool (*done)(void*), void* context, DWORD timeoutMs);

// Directory for test output; created on first use.
std::wstring TestArtifactsDir();

// Directory for files a test writes and reads back: the working directory, which scripts/own-display gives each GUI
// test of its own. The artifacts folder is shared by every shard of a binary running at once.
std::wstring TestScratchDir();
