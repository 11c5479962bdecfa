#pragma once

#include <windows.h>

class IDialogFactory;
class IDuidlgFactory;

// The factories' dialogs load their templates from the module that holds them; the program's own module is the
// resource module again afterwards. A module that is not loaded leaves the resource module as it is.
class ScopedResourceModule {
public:
    explicit ScopedResourceModule(const wchar_t* module);
    ~ScopedResourceModule();
    ScopedResourceModule(const ScopedResourceModule&) = delete;
    ScopedResourceModule& operator=(const ScopedResourceModule&) = delete;

private:
    HMODULE m_module;
};

inline constexpr wchar_t kCommonDialogModule[] = L"TradeDialogCommonFactory.dll";

// The terminal's dialog factories; null when the environment has none. The environment keeps them for the run.
IDialogFactory* TerminalDialogFactory();
IDuidlgFactory* TerminalDuiDialogFactory();

// The terminal's scale percentage for a window: its DPI choice, but only when the system is scaled at all. Every
// window, its content and its host's size use this one percentage.
int TerminalScalePercent();
// A length given at 100 % at TerminalScalePercent (MulDiv rounding).
int TerminalScale(int value);

enum class PromptButtons { Ok = 0, OkCancel = 1 };

// The program's "提示" box: the terminal's message box, modal over owner (null allowed), with the height and
// layering every window uses. icon: 0 information, 2 warning; detail: a smaller second text (empty: none). True when
// the user chose OK.
bool PromptBox(HWND owner, LPCWSTR text, PromptButtons buttons = PromptButtons::Ok, int icon = 0, LPCWSTR detail = L"");
