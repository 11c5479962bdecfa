#pragma once

#include <windows.h>

// The screen's DC, for measuring text outside any window; given back when the holder goes.
class ScopedScreenDC {
public:
    ScopedScreenDC() : m_dc(::GetDC(nullptr)) {}
    ~ScopedScreenDC() { ::ReleaseDC(nullptr, m_dc); }
    ScopedScreenDC(const ScopedScreenDC&) = delete;
    ScopedScreenDC& operator=(const ScopedScreenDC&) = delete;

    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};
