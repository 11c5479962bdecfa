#pragma once

#include "CStringT.h"

// Where the terminal keeps its files.
class ConfigCopyHelper {
public:
    static ConfigCopyHelper* GetInstance();

    // The program's directory; with withSeparator a backslash ends it. Callers append "\flow\" to the plain form.
    // Appending ".\config\x.ini" to it gives "<dir>.\config\x.ini", which Windows resolves to <dir>\config\x.ini
    // because it drops the dot that ends a path element.
    CString GetModuleDir(bool withSeparator) const;
};
