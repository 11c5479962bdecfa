#include "OpenUrlInBrowser.h"

#include <windows.h>
#include <shellapi.h>

bool OpenUrlInBrowser::IsWebAddress(const CString& url) {
    const CString lower = CString(url).MakeLower();
    const bool web = lower.Find(L"http://") == 0 || lower.Find(L"https://") == 0;
    // Quotes or control characters have no place in an address and could split the shell's command line.
    for (int i = 0; web && i < url.GetLength(); ++i) {
        if (url[i] < L' ' || url[i] == L'"') {
            return false;
        }
    }
    return web && lower.GetLength() > 8;
}

bool OpenUrlInBrowser::OpenQSInBrowser(const CString& url, int showCommand) {
    if (!IsWebAddress(url)) {
        return false;
    }
    // The shell's library is loaded when an address is first opened: nothing else in the program needs it, and
    // mapped from the start it stays resident for the whole run. It stays loaded once it is.
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    auto* execute = shell != nullptr ? reinterpret_cast<decltype(&ShellExecuteW)>(
                                           reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteW")))
                                     : nullptr;
    if (execute == nullptr) {
        return false;
    }
    const HINSTANCE result = execute(nullptr, L"open", url, nullptr, nullptr, showCommand);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
