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

// Puts a DPI object in place of the program's for as long as it lives; the real one comes back however the test
// ends.
class ScopedDpi {
public:
    explicit ScopedDpi(CSysDPI* dpi) : m_previous(g_pDPI) { g_pDPI = dpi; }
    ~ScopedDpi() { g_pDPI = m_previous; }
    ScopedDpi(const ScopedDpi&) = delete;
    ScopedDpi& operator=(const ScopedDpi&) = delete;

private:
    CSysDPI* m_previous;
};
