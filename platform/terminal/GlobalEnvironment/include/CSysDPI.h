#pragma once

#include <windows.h>

enum {
    DPI_MODE_NONE = 0,   // sizes stay as drawn at 100 %
    DPI_MODE_USER = 1,   // the user's own percentage
    DPI_MODE_SYSTEM = 2, // the system's percentage
};

// The terminal's DPI settings (environment member GENV_SYS_DPI): the system percentage, the user's percentage and
// the mode that picks between them.
class CSysDPI : public IUnknown {
public:
    virtual int STDMETHODCALLTYPE GetSystemPercent() = 0;
    virtual int STDMETHODCALLTYPE GetUserPercent() = 0;
    virtual int STDMETHODCALLTYPE GetMode() = 0;

    // 100 in mode 0, the user percentage in mode 1, the system percentage in any other mode.
    int GetEffectivePercent() {
        const int mode = GetMode();
        if (mode == DPI_MODE_NONE) {
            return 100;
        }
        return mode == DPI_MODE_USER ? GetUserPercent() : GetSystemPercent();
    }
    // A size at 100 % in the effective percentage (MulDiv rounding); unchanged in mode 0.
    int Scale(int value) { return GetMode() == DPI_MODE_NONE ? value : MulDiv(value, GetEffectivePercent(), 100); }
};

// The process-wide DPI object. Always valid: it answers the environment's DPI member once the environment is
// initialised, and 100 % in mode 0 before that.
extern CSysDPI* g_pDPI;
