/*
 * Hands out the keyboard wizard from the global environment, which is looked up first and created
 * from its DLL only when absent. A second lookup then tells whether the creation worked.
 */
#include "KeyboardWizardTesting.h"

#include "CGlobalEnv.h"
#include "CModuleLoaderManager.h"

namespace {

void LoadGlobalEnvironment() {
    auto* loader = new CModuleLoaderManager();
    loader->AddRef();
    IUnknown* object = nullptr;
    // A non-zero result of AddMoudle is the success here, unlike an HRESULT.
    if (loader->AddMoudle(L"GlobalEnvironment.dll") != 0 &&
        SUCCEEDED(loader->GetClassObject(GLOBAL_ENV_CLASS_ID, &object))) {
        auto* created = static_cast<CGlobalEnv*>(object);
        created->SetModuleLoader(loader);
        created->Initialize();
        created->Release();
    }
    loader->Release();
}

} // namespace

IHotKeyManager* LoadKeyboardWizard() {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        LoadGlobalEnvironment();
        env = CGlobalEnv::GetGlobalEnv();
    }
    if (env == nullptr) {
        return nullptr;
    }
    IHotKeyManager* wizard = env->GetMemberAs<IHotKeyManager>(GENV_HOTKEY_MANAGER);
    // Drops just the environment's reference.
    env->Release();
    return wizard;
}
