#pragma once

#include "IHotKeyManager.h"
#include "TerminalObject.h"

#include <mutex>
#include <string>
#include <vector>

// The keyboard wizard of GlobalEnvironment.dll. Registration runs on the program's dictionary thread and searches
// on the UI thread, so the entries sit behind a lock; sinks are called after the lock is released, with
// references of their own on the attached objects for the length of the call.
class CHotKeyManager final : public TerminalObject<IHotKeyManager> {
public:
    ~CHotKeyManager() override;

    int STDMETHODCALLTYPE Search(const wchar_t* text, IKeyboardItemSink* sink) override;
    int STDMETHODCALLTYPE SearchOption(const wchar_t* text, IKeyboardItemSink* sink) override;
    int STDMETHODCALLTYPE SearchFiltered(const wchar_t* text, IKeyboardItemSink* sink, HotKeyFilter filter) override;
    int STDMETHODCALLTYPE SearchByCode(const wchar_t* prefix, IKeyboardItemSink* sink) override;
    int STDMETHODCALLTYPE SearchByPinyin(const wchar_t* prefix, IKeyboardItemSink* sink) override;
    int STDMETHODCALLTYPE SearchByName(const wchar_t* part, IKeyboardItemSink* sink) override;
    BOOL STDMETHODCALLTYPE FindByCode(const wchar_t* code, uint16_t market, KeyboardItemInfo* out) override;
    int STDMETHODCALLTYPE GetStockCount() override;
    BOOL STDMETHODCALLTYPE GetStock(int index, KeyboardItemInfo* out) override;
    int STDMETHODCALLTYPE RegAllStocks(const KeyboardItemInfo* items, int count) override;
    HRESULT STDMETHODCALLTYPE Reserved13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved15() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved16() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved17() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved18() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved19() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved20() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved21() override { return E_NOTIMPL; }
    void STDMETHODCALLTYPE PrepareRegister() override;

    static bool IsOptionMarket(uint16_t market);

private:
    // Which fields a text may match.
    enum MatchFields : unsigned { kCode = 1, kPinyin = 2, kName = 4, kAll = kCode | kPinyin | kName };
    // Which entries take part.
    enum class Scope { NonOption, Option, All };

    // An entry's texts folded once at registration, so a search per keystroke compares without allocating.
    struct Folded {
        std::wstring code;
        std::wstring pinyin;
        std::wstring name;
    };

    int Run(const wchar_t* text, unsigned fields, Scope scope, const HotKeyFilter* filter, IKeyboardItemSink* sink);

    std::mutex m_lock;
    std::vector<KeyboardItemInfo> m_items;
    std::vector<Folded> m_folded; // one per entry of m_items
};
