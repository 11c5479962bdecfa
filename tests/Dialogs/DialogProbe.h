#pragma once

#include "GuiTesting.h"

#include <windows.h>

#include <string>
#include <vector>

class CControlUI;
class CPaintManagerUI;

// Finding and driving the windows the dialogs open, as a user would: by what they show, through posted input.
namespace DialogProbe {

using GuiTesting::ChildTexts;
using GuiTesting::FindThreadWindow;
using GuiTesting::PostKey;

// The paint manager of the visible DuiLib window of that class on this thread, or null.
CPaintManagerUI* FindDuiWindow(const wchar_t* windowClass);
// The named control of the window, or null.
CControlUI* FindControl(CPaintManagerUI* manager, const wchar_t* name);
// Posts a left click at the centre of the named control; false when it is not there.
bool ClickControl(CPaintManagerUI* manager, const wchar_t* name);

// When the terminal's message box ("提示") is open: its texts are added to shown and OK is pressed.
bool AnswerMessageBox(std::vector<std::wstring>& shown);
// True when one of the texts is the message.
bool Shows(const std::vector<std::wstring>& shown, const std::wstring& message);

// Ends whatever the dialogs under test left open: message boxes, the log-out question, the password window.
void CloseOpenPopups();

} // namespace DialogProbe
