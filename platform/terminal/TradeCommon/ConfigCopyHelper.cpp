#include "ConfigCopyHelper.h"

#include "TerminalPath.h"

ConfigCopyHelper* ConfigCopyHelper::GetInstance() {
    static ConfigCopyHelper instance;
    return &instance;
}

CString ConfigCopyHelper::GetModuleDir(bool withSeparator) const {
    CString dir(TerminalPath::ExeDirectory().c_str());
    if (withSeparator) {
        dir += L'\\';
    }
    return dir;
}
