#pragma once

#include "CGlobalEnv.h"
#include "GuiTesting.h"

#include <afxwin.h>

#include <functional>
#include <string>
#include <vector>

// Test support of the terminal's controls and dialogs: the environment started the program's way with the dialog
// factories installed, the two skins, and driving windows with posted input.
namespace DialogTesting {

using GuiTesting::ChildTexts;
using GuiTesting::FindThreadWindow;
using GuiTesting::Flush;
using GuiTesting::PostClick;
using GuiTesting::PostKey;
using GuiTesting::Pump;
using GuiTesting::RunWithTicks;

// The initialised environment (with the factories once InstallFactories has run); null when it could not start.
CGlobalEnv* Environment();
bool InstallFactories();
// Switches the palette to skin 1 (dark) or 2 (white).
void SelectSkin(int skin);
const wchar_t* SkinName(int skin);

bool HasChildText(HWND window, const std::wstring& text);
// Saves the window as <name>.png in the artifacts folder; true when written.
bool Capture(HWND window, const std::wstring& name);

} // namespace DialogTesting
