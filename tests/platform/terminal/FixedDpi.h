#pragma once

#include "CSysDPI.h"

// A DPI object of the test's own choice: the system percentage, the user's and the mode.
class FixedDpi final : public CSysDPI {
public:
    FixedDpi(int system, int user, int mode) : m_system(system), m_user(user), m_mode(mode) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    int STDMETHODCALLTYPE GetSystemPercent() override { return m_system; }
    int STDMETHODCALLTYPE GetUserPercent() override { return m_user; }
    int STDMETHODCALLTYPE GetMode() override { return m_mode; }

private:
    int m_system, m_user, m_mode;
};

// The terminal's DPI settings of the test's choosing in place of the real ones, for the life of the object; the
// real ones come back however the test ends.
class ScopedDpi {
public:
    ScopedDpi(int systemPercent, int userPercent, int mode)
        : m_dpi(systemPercent, userPercent, mode), m_previous(g_pDPI) {
        g_pDPI = &m_dpi;
    }
    ~ScopedDpi() { g_pDPI = m_previous; }
    ScopedDpi(const ScopedDpi&) = delete;
    ScopedDpi& operator=(const ScopedDpi&) = delete;

private:
    FixedDpi m_dpi;
    CSysDPI* m_previous;
};
