/*
 * Loads two factory DLLs, takes one class object from each and stores it in the global environment
 * under that factory's own member id.
 */
#include "DialogFactoryInstaller.h"

#include "CGlobalEnv.h"
#include "CModuleLoaderManager.h"
#include "TerminalDialogMsg.h"

namespace {

bool InstallOne(CModuleLoaderManager& loader, CGlobalEnv& env, const wchar_t* file, const wchar_t* classId,
                int member) {
    if (loader.AddMoudle(file) == 0) {
        return false;
    }
    IUnknown* factory = nullptr;
    if (FAILED(loader.GetClassObject(classId, &factory)) || factory == nullptr) {
        return false;
    }
    const HRESULT result = env.SetMember(member, factory);
    // Gives back the reference from GetClassObject, whether or not SetMember succeeded.
    factory->Release();
    return SUCCEEDED(result);
}

} // namespace

bool DialogFactoryInstaller::Install(CModuleLoaderManager& loader, CGlobalEnv& env) {
    // Both installs run before the results are combined, so a failure of the first does not skip
    // the second.
    const bool common =
        InstallOne(loader, env, L"TradeDialogCommonFactory.dll", TRADE_DIALOG_FACTORY_CLASS_ID, GENV_DIALOG_FACTORY);
    const bool ui = InstallOne(loader, env, L"TradeUIFactory.dll", TRADE_UI_FACTORY_CLASS_ID, GENV_DUIDLG_FACTORY);
    return common && ui;
}
