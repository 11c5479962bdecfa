#pragma once

#include "CControlUI.h"
#include "CSysDPI.h"
#include "ColorConfig.h"

// The terminal's DPI settings of the test's choosing in place of the real ones, for the life of the object.
class ScopedDpi final : public CSysDPI {
public:
    ScopedDpi(int systemPercent, int userPercent, int mode)
        : m_system(systemPercent), m_user(userPercent), m_mode(mode), m_previous(g_pDPI) {
        g_pDPI = this;
    }
    ~ScopedDpi() { g_pDPI = m_previous; }
    ScopedDpi(const ScopedDpi&) = delete;
    ScopedDpi& operator=(const ScopedDpi&) = delete;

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
    int m_system;
    int m_user;
    int m_mode;
    CSysDPI* m_previous;
};

// The client skin colour of the test, the one before it back at the end.
class ScopedSkinColour {
public:
    explicit ScopedSkinColour(int colour) : m_previous(ColorConfig::GetInstance()->GetClientSkinColor()) {
        ColorConfig::GetInstance()->SetClientSkinColorNotSave(colour);
    }
    ~ScopedSkinColour() { ColorConfig::GetInstance()->SetClientSkinColorNotSave(m_previous); }
    ScopedSkinColour(const ScopedSkinColour&) = delete;
    ScopedSkinColour& operator=(const ScopedSkinColour&) = delete;

private:
    int m_previous;
};

// Client point at the centre of a control.
inline POINT CentreOf(const CControlUI* control) {
    const RECT& rc = control->GetPos();
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}
