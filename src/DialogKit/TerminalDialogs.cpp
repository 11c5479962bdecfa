#include "TerminalDialogs.h"

#include "CGlobalEnv.h"
#include "CPaletteAccess.h"
#include "DlgMessageBox.h"
#include "IDialogFactory.h"
#include "IDuidlgFactory.h"

#include <afxwin.h>

ScopedResourceModule::ScopedResourceModule(const wchar_t* module) : m_module(::GetModuleHandleW(module)) {
    if (m_module != nullptr) {
        AfxSetResourceHandle(m_module);
    }
}

ScopedResourceModule::~ScopedResourceModule() {
    if (m_module != nullptr) {
        AfxSetResourceHandle(::GetModuleHandleW(nullptr));
    }
}

namespace {

template <typename T> T* EnvironmentMember(int id) {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return nullptr;
    }
    T* member = env->GetMemberAs<T>(id);
    env->Release();
    return member;
}

} // namespace

IDialogFactory* TerminalDialogFactory() {
    return EnvironmentMember<IDialogFactory>(GENV_DIALOG_FACTORY);
}

IDuidlgFactory* TerminalDuiDialogFactory() {
    return EnvironmentMember<IDuidlgFactory>(GENV_DUIDLG_FACTORY);
}

int TerminalScalePercent() {
    return CPaletteAccess::ScalePercent();
}

int TerminalScale(int value) {
    return MulDiv(value, TerminalScalePercent(), 100);
}

bool PromptBox(HWND owner, LPCWSTR text, PromptButtons buttons, int icon, LPCWSTR detail) {
    return DlgMessageBox(owner, text, L"提示", static_cast<int>(buttons), icon, detail, 70, false) == 1;
}
