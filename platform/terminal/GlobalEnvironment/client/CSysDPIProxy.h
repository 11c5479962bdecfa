#pragma once

#include "CSysDPI.h"

// The object behind g_pDPI: a static stand-in that answers from the environment's DPI member each time, so that
// g_pDPI is usable before, during and after the environment's life (100 % in mode 0 without an environment).
class CSysDPIProxy final : public CSysDPI {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    int STDMETHODCALLTYPE GetSystemPercent() override;
    int STDMETHODCALLTYPE GetUserPercent() override;
    int STDMETHODCALLTYPE GetMode() override;
};
