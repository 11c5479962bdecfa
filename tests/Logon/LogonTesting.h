#pragma once

#include <afxwin.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Driving the login road's windows in tests: the program's message loop (with PreTranslateMessage), answering the
// terminal's message boxes, posted keys and pictures of a window with its popup.
namespace LogonTesting {

// Runs the thread's messages the way the program's loop does until done() holds or the time is up.
bool Pump(const std::function<bool()>& done, DWORD timeoutMs = 3000);
// Lets the messages of the moment, and those they post, be handled.
void Flush();
// Runs action() while every "提示" message box that opens is answered with OK; the texts the boxes showed.
std::vector<std::wstring> AnswerPrompts(const std::function<void()>& action);
// A key press as the keyboard would post it (down, then up).
void PostKey(HWND window, UINT key);
void PostClick(HWND window, POINT client);
// Saves window, with popup drawn over it where it stands on the screen, as <name>.png in the test artifacts.
bool SaveComposedPng(HWND window, HWND popup, const wchar_t* name);
// For failure messages.
std::string Utf8(const wchar_t* text);

} // namespace LogonTesting

// Readable CString values in GoogleTest's failure messages.
inline void PrintTo(const CString& text, std::ostream* os) {
    *os << '"' << LogonTesting::Utf8(text) << '"';
}
