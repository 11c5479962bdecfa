/*
 * Puts the wizard's three searches behind one pattern: test the interface, let the wizard fill a
 * fresh list, move its items to the caller. The constructor fetches the interface from the global
 * environment and the destructor releases it, so one object can serve several searches.
 */
#include "HotKeyService.h"

#include "CGlobalEnv.h"

#include <utility>

HotKeyService::HotKeyService() {
    if (CGlobalEnv* env = CGlobalEnv::GetGlobalEnv()) {
        m_pWizard = env->GetMemberAs<IHotKeyManager>(GENV_HOTKEY_MANAGER);
        // The environment is needed only for the lookup; the wizard pointer is held on its own
        // until the destructor.
        env->Release();
    }
}

HotKeyService::~HotKeyService() {
    if (m_pWizard != nullptr) {
        m_pWizard->Release();
    }
}

bool HotKeyService::Search(const wchar_t* text, std::vector<KeyboardItemInfo>& items) const {
    if (m_pWizard == nullptr) {
        return false;
    }
    KeyboardItemList found;
    m_pWizard->Search(text, &found);
    // Replaces what the caller's list held, also with nothing when there is no match; true says
    // only that the wizard was asked.
    items = std::move(found.items);
    return true;
}

bool HotKeyService::SearchOption(const wchar_t* text, std::vector<KeyboardItemInfo>& items) const {
    if (m_pWizard == nullptr) {
        return false;
    }
    KeyboardItemList found;
    m_pWizard->SearchOption(text, &found);
    items = std::move(found.items);
    return true;
}

bool HotKeyService::SearchFiltered(const wchar_t* text, const std::set<uint16_t>& markets,
                                   std::vector<KeyboardItemInfo>& items) const {
    if (m_pWizard == nullptr) {
        return false;
    }
    // The filter takes a pointer and a count, so the set is copied into contiguous memory that has
    // to live until the search returns.
    const std::vector<uint16_t> list(markets.begin(), markets.end());
    HotKeyFilter filter;
    filter.nMode = HOTKEY_FILTER_ONLY;
    filter.pMarkets = list.data();
    filter.nMarketCount = static_cast<int>(list.size());
    KeyboardItemList found;
    m_pWizard->SearchFiltered(text, &found, filter);
    items = std::move(found.items);
    return true;
}
