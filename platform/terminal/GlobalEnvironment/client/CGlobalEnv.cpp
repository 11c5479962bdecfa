#include "CGlobalEnv.h"

#include <windows.h>

namespace {

using GetGlobalEnvironmentFn = CGlobalEnv*(WINAPI*)();

} // namespace

// The DLL is looked up, not linked: before the program's loader has brought it in there is no environment.
CGlobalEnv* CGlobalEnv::GetGlobalEnv() {
    HMODULE module = GetModuleHandleW(L"GlobalEnvironment.dll");
    if (module == nullptr) {
        return nullptr;
    }
    auto getEnvironment = reinterpret_cast<GetGlobalEnvironmentFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetGlobalEnvironment")));
    return getEnvironment != nullptr ? getEnvironment() : nullptr;
}
