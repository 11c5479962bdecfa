#pragma once

#include "CStringT.h"

// Opens the terminal's help and guide pages in the user's browser.
class OpenUrlInBrowser {
public:
    // Only http and https addresses are handed to the shell, so a setting can never start a program or open a
    // local file. True when the browser was started.
    static bool OpenQSInBrowser(const CString& url);

    static bool IsWebAddress(const CString& url);
};
