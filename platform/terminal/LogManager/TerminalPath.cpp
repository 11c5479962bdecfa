/*
 * Builds the terminal's paths from the location of the running executable.
 */
#include "TerminalPath.h"

#include <windows.h>

namespace TerminalPath {

std::wstring ExeDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) {
            return {};
        }
        // A result equal to the buffer size means the path was cut off: 300 characters fill the
        // first 260, then fit in 520.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return {};
    }
    path.resize(slash);
    return path;
}

std::wstring InExeDirectory(const std::wstring& relative) {
    return ExeDirectory() + L"\\" + relative;
}

std::wstring SettingsFile() {
    return InExeDirectory(L"config\\Terminal.ini");
}

bool EnsureDirectory(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        return true;
    }
    // Creation also fails when the name already exists, so the attributes decide; a plain file of
    // that name gives false.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace TerminalPath
