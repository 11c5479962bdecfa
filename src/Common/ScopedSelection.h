#pragma once

#include <windows.h>

// An object selected into a DC for as long as the holder lives; the object it replaced goes back in at the end, so
// the DC never keeps an object that is about to be deleted. A null object selects nothing.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_previous(object != nullptr ? ::SelectObject(dc, object) : nullptr) {}
    ~ScopedSelection() {
        if (m_previous != nullptr) {
            ::SelectObject(m_dc, m_previous);
        }
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};
