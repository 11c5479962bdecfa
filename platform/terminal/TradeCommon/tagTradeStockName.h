#pragma once

#include <cstddef>
#include <cstdint>

// The contract-dictionary record of the terminal: packed, 109 bytes, texts in code page 936.
#pragma pack(push, 1)
struct tagTradeStockName {
    uint16_t wMarket;   // market number
    char szCode[32];    // NUL-terminated
    char szName[32];    // NUL-terminated
    char szPinyin[32];  // upper-case pinyin initials of the name
    uint8_t cKind;      // 1 tradeable contract, 2 index
    uint8_t cRank;      // 1 main, 2 second main, 3 main continuous, 4 second-main continuous, 0 other
    uint8_t cFlag;      // 1 for an option contract; the keyboard wizard carries it along
    int32_t nSubMarket; // product number within the market
    uint8_t reserved[4];
};
#pragma pack(pop)

static_assert(sizeof(tagTradeStockName) == 109);
static_assert(offsetof(tagTradeStockName, szCode) == 2);
static_assert(offsetof(tagTradeStockName, szName) == 34);
static_assert(offsetof(tagTradeStockName, szPinyin) == 66);
static_assert(offsetof(tagTradeStockName, cKind) == 98);
static_assert(offsetof(tagTradeStockName, cRank) == 99);
static_assert(offsetof(tagTradeStockName, cFlag) == 100);
static_assert(offsetof(tagTradeStockName, nSubMarket) == 101);
static_assert(offsetof(tagTradeStockName, reserved) == 105);
