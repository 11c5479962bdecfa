#pragma once

#include "KeyboardItemInfo.h"

#include <vector>

// Receives search results one by one, in the service's order. The item belongs to the service: a receiver that
// keeps a copy with an attached object takes its own reference on it.
class IKeyboardItemSink {
public:
    virtual void OnItem(const KeyboardItemInfo& item) = 0;

protected:
    ~IKeyboardItemSink() = default;
};

// Collects results into a vector on the caller's side of the module boundary. The copies carry no attached object,
// so the vector owns nothing that needs releasing.
class KeyboardItemList final : public IKeyboardItemSink {
public:
    void OnItem(const KeyboardItemInfo& item) override {
        items.push_back(item);
        items.back().pAttached = nullptr;
    }

    std::vector<KeyboardItemInfo> items;
};

// Market filter of the filtered search.
struct HotKeyFilter {
    int nMode = 0;                      // HOTKEY_FILTER_ONLY: keep only the listed markets; any other mode: all
    const uint16_t* pMarkets = nullptr; // market numbers
    int nMarketCount = 0;
};

enum { HOTKEY_FILTER_ONLY = 2 };

// The keyboard wizard: the contracts the program registered, searched by code, pinyin initials and name.
// Searches compare without regard to ASCII case; a text matches an entry whose code or pinyin initials begin with
// it, or whose name contains it. Results come in this order: exact code, code prefix, pinyin prefix, name part,
// each group in registration order, at most kMaxResults in all. The slots are the terminal's: the program calls
// slot 22 and slot 12 by number when it registers its contracts.
class IHotKeyManager : public IUnknown {
public:
    static constexpr int kMaxResults = 100;

    // Futures and other non-option entries. Returns the number of items handed to the sink.
    virtual int STDMETHODCALLTYPE Search(const wchar_t* text, IKeyboardItemSink* sink) = 0; // slot 3
    // Option entries only (markets 140, 141, 151, 163, 221, 226).
    virtual int STDMETHODCALLTYPE SearchOption(const wchar_t* text, IKeyboardItemSink* sink) = 0; // slot 4
    // All entries, options included, restricted by the filter.
    virtual int STDMETHODCALLTYPE SearchFiltered(const wchar_t* text, IKeyboardItemSink* sink,
                                                 HotKeyFilter filter) = 0;                            // slot 5
    virtual int STDMETHODCALLTYPE SearchByCode(const wchar_t* prefix, IKeyboardItemSink* sink) = 0;   // slot 6
    virtual int STDMETHODCALLTYPE SearchByPinyin(const wchar_t* prefix, IKeyboardItemSink* sink) = 0; // slot 7
    virtual int STDMETHODCALLTYPE SearchByName(const wchar_t* part, IKeyboardItemSink* sink) = 0;     // slot 8
    // The entry whose code equals code (ASCII case ignored) in that market; market 0xFFFF matches any market.
    virtual BOOL STDMETHODCALLTYPE FindByCode(const wchar_t* code, uint16_t market, KeyboardItemInfo* out) = 0; // 9
    virtual int STDMETHODCALLTYPE GetStockCount() = 0;                             // slot 10
    virtual BOOL STDMETHODCALLTYPE GetStock(int index, KeyboardItemInfo* out) = 0; // slot 11
    // Appends copies of the entries (taking a reference on each attached object); returns the number kept.
    // Entries whose state is not 1 or whose code is empty are skipped.
    virtual int STDMETHODCALLTYPE RegAllStocks(const KeyboardItemInfo* items, int count) = 0; // slot 12
    // Kept for the terminal's other clients.
    virtual HRESULT STDMETHODCALLTYPE Reserved13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved17() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved21() = 0;
    // Prepares a new registration: drops every entry (releasing their attached objects).
    virtual void STDMETHODCALLTYPE PrepareRegister() = 0; // slot 22
};
