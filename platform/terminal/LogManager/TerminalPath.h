#pragma once

#include <string>

// Paths of the terminal's files, all relative to the directory of the running program (not of a DLL), so that
// every module of the process finds the same config, data, log and resource folders.
namespace TerminalPath {

// The program's directory without a trailing backslash; empty when the module path cannot be read.
std::wstring ExeDirectory();

// ExeDirectory() + "\" + relative.
std::wstring InExeDirectory(const std::wstring& relative);

// <program dir>\config\Terminal.ini: the terminal's own settings (skin, fonts, DPI, risk agreement).
std::wstring SettingsFile();

// Creates the directory when it does not exist yet (one level). True when it exists afterwards.
bool EnsureDirectory(const std::wstring& path);

} // namespace TerminalPath
