#pragma once

#include "GuiTesting.h"

#include <afxwin.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Driving the login road's windows in tests: the program's message loop (with PreTranslateMessage), answering the
// terminal's message boxes, posted keys and pictures of a window with its popup.
namespace LogonTesting {

using GuiTesting::Flush;
using GuiTesting::PostClick;
using GuiTesting::PostKey;
using GuiTesting::Pump;

// Runs action() while every "提示" message box that opens is answered with OK; the texts the boxes showed.
std::vector<std::wstring> AnswerPrompts(const std::function<void()>& action);
// Saves window, with popup drawn over it where it stands on the screen, as <name>.png in the test artifacts.
bool SaveComposedPng(HWND window, HWND popup, const wchar_t* name);
// For failure messages.
std::string Utf8(const wchar_t* text);

} // namespace LogonTesting

// Readable CString values in GoogleTest's failure messages.
inline void PrintTo(const CString& text, std::ostream* os) {
    *os << '"' << LogonTesting::Utf8(text) << '"';
}
