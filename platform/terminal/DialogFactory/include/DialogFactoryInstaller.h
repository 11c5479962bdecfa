#pragma once

class CGlobalEnv;
class CModuleLoaderManager;

// Brings in the terminal's two dialog factories, TradeDialogCommonFactory.dll (IDialogFactory) and
// TradeUIFactory.dll (IDuidlgFactory), through the program's module loader and installs them as the environment's
// members GENV_DIALOG_FACTORY and GENV_DUIDLG_FACTORY. The modules stay loaded; the environment releases the
// factories at its exit.
class DialogFactoryInstaller {
public:
    // True when both factories are installed.
    static bool Install(CModuleLoaderManager& loader, CGlobalEnv& env);
};
