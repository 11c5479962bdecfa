/*
 * Exports two ways to the one environment, either of which creates it if needed. The class request
 * works even before Initialize, which is how a loader can reach that method; the plain call gives
 * null until Initialize has run.
 */
#include "CGlobalEnvImpl.h"

#include <windows.h>

// {DE9CBBEF-6E3D-4670-9703-3D30265A8A81}
static const CLSID kGlobalEnvClassId = {0xDE9CBBEF, 0x6E3D, 0x4670, {0x97, 0x03, 0x3D, 0x30, 0x26, 0x5A, 0x8A, 0x81}};

extern "C" {

// The class object is the environment itself.
__declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, kGlobalEnvClassId)) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return CGlobalEnvImpl::Instance()->QueryInterface(riid, ppv);
}

// Behind CGlobalEnv::GetGlobalEnv.
__declspec(dllexport) CGlobalEnv* WINAPI GetGlobalEnvironment() {
    return CGlobalEnvImpl::Instance()->Published();
}
}
