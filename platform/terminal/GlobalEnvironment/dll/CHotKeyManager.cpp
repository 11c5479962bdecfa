/*
 * Keeps the registered entries together with upper-case copies of their texts and searches them by
 * code, pinyin and name. PrepareRegister empties the list, after which RegAllStocks may add
 * entries in several batches. The public searches all go through Run and differ in the fields,
 * markets and filter they pass. m_items and m_folded must match index for index, so both are
 * changed under the same lock.
 */
#include "CHotKeyManager.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

wchar_t FoldAscii(wchar_t ch) {
    // Only a to z change; digits, Chinese characters and full-width letters stay as they are,
    // whatever the locale.
    return (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
}

std::wstring Fold(std::wstring_view text) {
    std::wstring folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldAscii);
    return folded;
}

std::wstring NormalisedQuery(const wchar_t* text) {
    if (text == nullptr) {
        return {};
    }
    std::wstring_view view(text);
    const size_t first = view.find_first_not_of(L" \t");
    // Text of blanks alone counts as empty, and the callers answer an empty query with no match.
    if (first == std::wstring_view::npos) {
        return {};
    }
    // For "  60a " the first kept index is 2 and the last 4, so the length is 4 - 2 + 1 = 3 and
    // the result "60A".
    view = view.substr(first, view.find_last_not_of(L" \t") - first + 1);
    return Fold(view);
}

void ReleaseAttached(KeyboardItemInfo& item) {
    if (item.pAttached != nullptr) {
        item.pAttached->Release();
        item.pAttached = nullptr;
    }
}

} // namespace

CHotKeyManager::~CHotKeyManager() {
    PrepareRegister();
}

// These codes divide the entries between Search and SearchOption; the other searches take both
// sides.
bool CHotKeyManager::IsOptionMarket(uint16_t market) {
    switch (market) {
    case 140:
    case 141:
    case 151:
    case 163:
    case 221:
    case 226:
        return true;
    default:
        return false;
    }
}

void STDMETHODCALLTYPE CHotKeyManager::PrepareRegister() {
    // The entries are swapped out under the lock and released after it. A Release may run a
    // foreign destructor, and one that called back into this manager would deadlock on the
    // non-recursive mutex.
    std::vector<KeyboardItemInfo> dropped;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        dropped.swap(m_items);
        m_folded.clear();
    }
    for (KeyboardItemInfo& item : dropped) {
        ReleaseAttached(item);
    }
}

int STDMETHODCALLTYPE CHotKeyManager::RegAllStocks(const KeyboardItemInfo* items, int count) {
    if (items == nullptr || count <= 0) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        KeyboardItemInfo item = items[i];
        // Limits the code to 16 characters and the other two texts to 32, so that Fold, which
        // reads up to a terminator, stops inside each array.
        item.szCode[16] = L'\0';
        item.szPinyin[32] = L'\0';
        item.szName[32] = L'\0';
        // Entries in another state or without a code are skipped and not counted, so the result
        // can be smaller than count.
        if (item.nState != 1 || item.szCode[0] == L'\0') {
            continue;
        }
        // The list's own reference, given back by PrepareRegister.
        if (item.pAttached != nullptr) {
            item.pAttached->AddRef();
        }
        m_items.push_back(item);
        m_folded.push_back({Fold(item.szCode), Fold(item.szPinyin), Fold(item.szName)});
        ++kept;
    }
    return kept;
}

int STDMETHODCALLTYPE CHotKeyManager::GetStockCount() {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_items.size());
}

BOOL STDMETHODCALLTYPE CHotKeyManager::GetStock(int index, KeyboardItemInfo* out) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (out == nullptr || index < 0 || index >= static_cast<int>(m_items.size())) {
        return FALSE;
    }
    *out = m_items[static_cast<size_t>(index)];
    return TRUE;
}

BOOL STDMETHODCALLTYPE CHotKeyManager::FindByCode(const wchar_t* code, uint16_t market, KeyboardItemInfo* out) {
    const std::wstring wanted = NormalisedQuery(code);
    if (wanted.empty() || out == nullptr) {
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Market 0xFFFF matches every market; if several entries share the code, the one
        // registered first wins. The code must match in full, not just its beginning.
        if ((market == 0xFFFF || m_items[i].wMarket == market) && m_folded[i].code == wanted) {
            *out = m_items[i];
            return TRUE;
        }
    }
    return FALSE;
}

int STDMETHODCALLTYPE CHotKeyManager::Search(const wchar_t* text, IKeyboardItemSink* sink) {
    return Run(text, kAll, Scope::NonOption, nullptr, sink);
}

int STDMETHODCALLTYPE CHotKeyManager::SearchOption(const wchar_t* text, IKeyboardItemSink* sink) {
    return Run(text, kAll, Scope::Option, nullptr, sink);
}

int STDMETHODCALLTYPE CHotKeyManager::SearchFiltered(const wchar_t* text, IKeyboardItemSink* sink,
                                                     HotKeyFilter filter) {
    return Run(text, kAll, Scope::All, &filter, sink);
}

int STDMETHODCALLTYPE CHotKeyManager::SearchByCode(const wchar_t* prefix, IKeyboardItemSink* sink) {
    return Run(prefix, kCode, Scope::All, nullptr, sink);
}

int STDMETHODCALLTYPE CHotKeyManager::SearchByPinyin(const wchar_t* prefix, IKeyboardItemSink* sink) {
    return Run(prefix, kPinyin, Scope::All, nullptr, sink);
}

int STDMETHODCALLTYPE CHotKeyManager::SearchByName(const wchar_t* part, IKeyboardItemSink* sink) {
    return Run(part, kName, Scope::All, nullptr, sink);
}

int CHotKeyManager::Run(const wchar_t* text, unsigned fields, Scope scope, const HotKeyFilter* filter,
                        IKeyboardItemSink* sink) {
    const std::wstring query = NormalisedQuery(text);
    if (query.empty()) {
        return 0;
    }
    // The filter restricts only in mode HOTKEY_FILTER_ONLY. In that mode an empty or null market
    // list lets nothing through.
    const auto inFilter = [filter](uint16_t market) {
        if (filter == nullptr || filter->nMode != HOTKEY_FILTER_ONLY) {
            return true;
        }
        for (int i = 0; i < filter->nMarketCount && filter->pMarkets != nullptr; ++i) {
            if (filter->pMarkets[i] == market) {
                return true;
            }
        }
        return false;
    };

    struct Hit {
        int group;
        size_t index;
    };
    std::vector<KeyboardItemInfo> results;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<Hit> hits;
        for (size_t i = 0; i < m_items.size(); ++i) {
            const KeyboardItemInfo& item = m_items[i];
            const bool option = IsOptionMarket(item.wMarket);
            if ((scope == Scope::NonOption && option) || (scope == Scope::Option && !option) ||
                !inFilter(item.wMarket)) {
                continue;
            }
            const Folded& folded = m_folded[i];
            // The tests run from the strongest match to the weakest and the first that holds
            // decides, so an entry is listed once. For the query "600", code "600" gets group 0,
            // "600123" group 1, a pinyin starting with it group 2 and a name containing it group
            // 3.
            int group = -1;
            if ((fields & kCode) != 0 && folded.code == query) {
                group = 0;
            } else if ((fields & kCode) != 0 && folded.code.starts_with(query)) {
                group = 1;
            } else if ((fields & kPinyin) != 0 && folded.pinyin.starts_with(query)) {
                group = 2;
            } else if ((fields & kName) != 0 && folded.name.find(query) != std::wstring::npos) {
                group = 3;
            }
            if (group >= 0) {
                hits.push_back({group, i});
            }
        }
        // Stable, so entries of one group stay in registration order. Sorting comes before the cut
        // to kMaxResults, or an exact code registered late could be lost behind weaker matches.
        std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.group < b.group; });
        const size_t count = std::min(hits.size(), static_cast<size_t>(kMaxResults));
        for (size_t i = 0; i < count; ++i) {
            results.push_back(m_items[hits[i].index]);
            // Keeps the attached object alive if PrepareRegister empties the list before the sink
            // has seen the copy.
            if (results.back().pAttached != nullptr) {
                results.back().pAttached->AddRef();
            }
        }
    }
    for (KeyboardItemInfo& item : results) {
        // A null sink is allowed and leaves just the count, which is that of the delivered results
        // and never exceeds kMaxResults.
        if (sink != nullptr) {
            sink->OnItem(item);
        }
        ReleaseAttached(item);
    }
    return static_cast<int>(results.size());
}
