/*
 * Loads DLLs and obtains COM objects from them by class id, without the system's class
 * registration. AddMoudle keeps one handle per module in the order of loading, and GetClassObject
 * asks them in that order, so a module must be added before its classes are requested.
 */
#include "CModuleLoaderManager.h"

#include <algorithm>

namespace {

using DllGetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, LPVOID*);

} // namespace

int CModuleLoaderManager::AddMoudle(const wchar_t* file) {
    if (file == nullptr || *file == L'\0') {
        return 0;
    }
    HMODULE module = LoadLibraryW(file);
    if (module == nullptr) {
        return 0;
    }
    // Windows returns the same handle for a module already loaded, so comparing handles finds
    // repeats; they still answer 1.
    if (std::find(m_modules.begin(), m_modules.end(), module) == m_modules.end()) {
        m_modules.push_back(module);
    } else {
        // LoadLibrary counted one more load of a module we already hold.
        FreeLibrary(module);
    }
    return 1;
}

HRESULT CModuleLoaderManager::GetClassObject(const wchar_t* classId, IUnknown** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    CLSID clsid;
    if (classId == nullptr || FAILED(CLSIDFromString(classId, &clsid))) {
        return E_INVALIDARG;
    }
    for (HMODULE module : m_modules) {
        auto getClassObject =
            reinterpret_cast<DllGetClassObjectFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
        if (getClassObject == nullptr) {
            continue;
        }
        void* found = nullptr;
        // The first module to supply the class wins, and its reference passes to the caller.
        if (SUCCEEDED(getClassObject(clsid, IID_IUnknown, &found)) && found != nullptr) {
            *object = static_cast<IUnknown*>(found);
            return S_OK;
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}
