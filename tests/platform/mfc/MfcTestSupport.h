#pragma once

#include "WindowCapture.h"

#include <afxwin.h>

#include <functional>

// Runs the thread's messages through AfxPreTranslateMessage, as the program's loops do, until done() holds or the
// time is up.
inline bool PumpRoutedUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    return true;
}

// The same without the pre-translation, for windows that do not need it.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
    return PumpMessagesUntil([](void* context) { return (*static_cast<const std::function<bool()>*>(context))(); },
                             const_cast<std::function<bool()>*>(&done), timeoutMs);
}
