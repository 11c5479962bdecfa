#pragma once

#include <unknwn.h>

#include <cstddef>
#include <cstdint>

// One entry of the keyboard wizard (IHotKeyManager): registered by the program, handed back as search results.
// The fields keep the terminal's order; on x64 the attached-object pointer is 8-aligned, so it and the fields after
// it sit 4 bytes further on than in the 32-bit layout.
struct KeyboardItemInfo {
    wchar_t szCode[17] = {};   // at most 16 characters
    wchar_t szPinyin[33] = {}; // pinyin initials of the name
    wchar_t szName[33] = {};
    uint16_t wMarketKind = 0xFFFF; // market byte × 256 + kind byte, written and compared as one value
    int32_t nState = -1;           // 1 for a registered entry
    IUnknown* pAttached = nullptr; // one reference owned by the entry
    int32_t nMarketClass = -1;     // 263 for the exchange-traded futures markets
    uint16_t wMarket = 0xFFFF;     // market number
    uint8_t cFlag = 0;             // copied from byte 100 of the dictionary record

    uint8_t KindByte() const { return static_cast<uint8_t>(wMarketKind & 0xFF); }
    uint8_t MarketByte() const { return static_cast<uint8_t>(wMarketKind >> 8); }
};

static_assert(offsetof(KeyboardItemInfo, szCode) == 0);
static_assert(offsetof(KeyboardItemInfo, szPinyin) == 34);
static_assert(offsetof(KeyboardItemInfo, szName) == 100);
static_assert(offsetof(KeyboardItemInfo, wMarketKind) == 166);
static_assert(offsetof(KeyboardItemInfo, nState) == 168);
static_assert(offsetof(KeyboardItemInfo, pAttached) == 176);
static_assert(offsetof(KeyboardItemInfo, nMarketClass) == 184);
static_assert(offsetof(KeyboardItemInfo, wMarket) == 188);
static_assert(offsetof(KeyboardItemInfo, cFlag) == 190);
static_assert(sizeof(KeyboardItemInfo) == 192, "x64 size of the 184-byte 32-bit record");
