#pragma once

#include "SessionTesting.h"

#include <string>
#include <vector>

// The benchmarks' made-up instruments: codes c10000, c10001, ..., named 测试0, 测试1, ..., in the dictionary.
inline std::string BenchCode(int i) {
    return "c" + std::to_string(10000 + i);
}

inline void LoadBenchContracts(CCtpTradeDataMgr& manager, int count) {
    std::vector<tagTradeStockName> contracts;
    for (int i = 0; i < count; ++i) {
        contracts.push_back(MakeStock(113, 1, BenchCode(i).c_str(), (L"测试" + std::to_wstring(i)).c_str()));
    }
    LoadDictionary(manager, contracts);
}
