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
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, showCommand);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
