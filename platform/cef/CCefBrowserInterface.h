#pragma once

#include <windows.h>

class CCefBrowserWnd;

// What a browser window tells its owner. Every callback comes on the UI thread, after Create has returned.
class CCefBrowserInterface {
public:
    virtual ~CCefBrowserInterface() = default;

    // The browser exists and is about to load its page.
    virtual void OnCefBrowserCreated(CCefBrowserWnd*) {}
    // The page has loaded (also after a load error, with the view in its default style): scripts can run now.
    virtual void OnPageLoaded() {}
    // The page could not be loaded: a Win32 error code (ERROR_FILE_NOT_FOUND, ERROR_NOT_SUPPORTED for an address
    // that is not a local file, ...).
    virtual void OnLoadError(int) {}
    // A key registered with AddBrowserSysMsg went down in the page; true when the owner consumed it.
    virtual bool OnBrowserKey(UINT) { return false; }
    virtual void OnTitleChange(LPCWSTR) {}
    // Asked before the page is loaded; true when the owner takes the address itself and the browser loads nothing.
    virtual bool OnLoadUrl(LPCWSTR) { return false; }
};
