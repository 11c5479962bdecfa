/*
 * Answers three DPI questions through a static object that keeps no values of its own. A call
 * fetches the environment, asks its DPI member and gives both references back before it returns,
 * so nothing here holds the environment alive.
 */
#include "CSysDPIProxy.h"

#include "CGlobalEnv.h"

namespace {

// Calls read on the environment's DPI member, or answers fallback when there is none.
template <typename Read> int AskEnvironment(Read read, int fallback) {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return fallback;
    }
    // Remains the answer when the environment is there but has no member under GENV_SYS_DPI.
    int value = fallback;
    if (CSysDPI* dpi = env->GetMemberAs<CSysDPI>(GENV_SYS_DPI)) {
        value = read(dpi);
        dpi->Release();
    }
    env->Release();
    return value;
}

CSysDPIProxy g_dpiProxy;

} // namespace

CSysDPI* g_pDPI = &g_dpiProxy;

HRESULT STDMETHODCALLTYPE CSysDPIProxy::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    // IUnknown is the one interface granted; the pointer goes out without AddRef because the
    // counts of this static object are constant.
    if (!IsEqualIID(riid, IID_IUnknown)) {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    *ppvObject = static_cast<IUnknown*>(this);
    return S_OK;
}

int STDMETHODCALLTYPE CSysDPIProxy::GetSystemPercent() {
    return AskEnvironment([](CSysDPI* dpi) { return dpi->GetSystemPercent(); }, 100);
}

int STDMETHODCALLTYPE CSysDPIProxy::GetUserPercent() {
    return AskEnvironment([](CSysDPI* dpi) { return dpi->GetUserPercent(); }, 100);
}

int STDMETHODCALLTYPE CSysDPIProxy::GetMode() {
    return AskEnvironment([](CSysDPI* dpi) { return dpi->GetMode(); }, DPI_MODE_NONE);
}
