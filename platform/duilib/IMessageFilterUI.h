#pragma once

#include <windows.h>

// Sees the window messages of a paint window (and of its native child windows) before they are
// dispatched; setting bHandled swallows the message.
class IMessageFilterUI {
public:
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;

protected:
    ~IMessageFilterUI() = default;
};
