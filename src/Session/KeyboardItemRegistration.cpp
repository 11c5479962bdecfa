/*
 * Passes a list of entries to the keyboard wizard and gives up the references the list held. The
 * wizard is reached through the global environment, taken for one registration and released after
 * it; KeyboardMarketClass is a plain lookup that stands apart.
 */
#include "KeyboardItemRegistration.h"

#include "CGlobalEnv.h"
#include "CStringT.h"
#include "IHotKeyManager.h"
#include "TradeCom.h"

namespace {

// The wizard with a reference for the caller, or null.
IHotKeyManager* TakeWizard() {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return nullptr;
    }
    IHotKeyManager* wizard = env->GetMemberAs<IHotKeyManager>(GENV_HOTKEY_MANAGER);
    env->Release();
    return wizard;
}

// Each pointer is nulled after its release and the list emptied, so a second call finds nothing to
// release.
void ReleaseAttached(std::vector<KeyboardItemInfo>& items) {
    for (KeyboardItemInfo& item : items) {
        if (item.pAttached != nullptr) {
            item.pAttached->Release();
            item.pAttached = nullptr;
        }
    }
    items.clear();
}

} // namespace

// The ranges have gaps: 116 and 118 give 263, while 117 between them gives -1.
int32_t KeyboardMarketClass(int market) {
    const bool futures = (market >= 100 && market <= 116) || (market >= 118 && market <= 125) ||
                         (market >= 129 && market <= 134) || (market >= 139 && market <= 142) || market == 163 ||
                         market == 201 || market == 225 || market == 246;
    return futures ? 263 : -1;
}

bool RegisterKeyboardItems(std::vector<KeyboardItemInfo>& items) {
    IHotKeyManager* wizard = items.empty() ? nullptr : TakeWizard();
    const bool registered = wizard != nullptr;
    if (registered) {
        const int count = static_cast<int>(items.size());
        wizard->PrepareRegister();
        wizard->RegAllStocks(items.data(), count);
        CString text;
        text.Format(L"码表个数:RegAllStocks :%d", count);
        TradeCom::WriteLog(L"键盘宝添加日志", text.GetString(), 20000, L"");
        wizard->Release();
    }
    // Comes after RegAllStocks, which still needs the entries, and runs on the path without a
    // wizard too.
    ReleaseAttached(items);
    return registered;
}
