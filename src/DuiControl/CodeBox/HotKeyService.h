#pragma once

#include "IHotKeyManager.h"

#include <cstdint>
#include <set>
#include <vector>

// The terminal's keyboard wizard for the length of one search; without it every search answers false and leaves
// the list as it was.
class HotKeyService {
public:
    HotKeyService();
    ~HotKeyService();
    HotKeyService(const HotKeyService&) = delete;
    HotKeyService& operator=(const HotKeyService&) = delete;

    explicit operator bool() const { return m_pWizard != nullptr; }

    // The items that match the text, in the wizard's order: futures and the like, options, or those of the
    // markets given.
    bool Search(const wchar_t* text, std::vector<KeyboardItemInfo>& items) const;
    bool SearchOption(const wchar_t* text, std::vector<KeyboardItemInfo>& items) const;
    bool SearchFiltered(const wchar_t* text, const std::set<uint16_t>& markets,
                        std::vector<KeyboardItemInfo>& items) const;

private:
    IHotKeyManager* m_pWizard = nullptr;
};
