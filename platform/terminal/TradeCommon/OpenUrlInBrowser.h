#pragma once

#include "CStringT.h"

// Opens the terminal's help and guide pages in the user's browser.
class OpenUrlInBrowser {
public:
    // Only http and https addresses are handed to the shell, so a setting can never start a program or open a
    // local file. True when the browser was started; showCommand is the browser window's SW_ state (1: SW_SHOWNORMAL).
    static bool OpenQSInBrowser(const CString& url, int showCommand = 1);

    static bool IsWebAddress(const CString& url);
};
