#include "CTradeDialogFactory.h"
#include "TerminalDialogMsg.h"

#include <windows.h>

namespace {

// {6F0C2B3E-9A1D-4E57-8C2B-0D4A7E1F5C01}, TRADE_DIALOG_FACTORY_CLASS_ID.
const CLSID kFactoryClassId = {0x6F0C2B3E, 0x9A1D, 0x4E57, {0x8C, 0x2B, 0x0D, 0x4A, 0x7E, 0x1F, 0x5C, 0x01}};

} // namespace

extern "C" {

// Every call makes a new factory for the caller, who installs it in the environment.
__declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (ppv == nullptr) {
        return E_POINTER;
    }
    *ppv = nullptr;
    if (!IsEqualCLSID(rclsid, kFactoryClassId)) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    auto* factory = new CTradeDialogFactory();
    const HRESULT result = factory->QueryInterface(riid, ppv);
    factory->Release();
    return result;
}
}
