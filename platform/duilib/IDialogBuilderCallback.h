#pragma once

#include <windows.h>

class CControlUI;

// Lets a window create the control classes of its own that a skin names.
class IDialogBuilderCallback {
public:
    virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;

protected:
    ~IDialogBuilderCallback() = default;
};
