#pragma once

#include <cstdint>
#include <cstring>

// A contract as the trade library's contract tests take it: market number and code (code page 936).
struct MarketCode {
    uint16_t wMarket = 0;
    char szCode[32] = {};

    MarketCode() = default;
    MarketCode(uint16_t market, const char* code) : wMarket(market) {
        if (code != nullptr) {
            strncpy(szCode, code, sizeof szCode - 1);
        }
    }
};
