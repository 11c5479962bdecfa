#pragma once

#include "DTradeCTP.h"
#include "SessionTesting.h"

#include "CPaintManagerUI.h"

#include <windows.h>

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

// The top-level window the trading window lives in, at the size it opens with, and the skin it paints with.
inline HWND OpenBenchHost(const wchar_t* className) {
    const std::wstring resources = std::wstring(CPaintManagerUI::GetInstancePath().GetData()) + L"resource\\";
    CPaintManagerUI::SetResourcePath(resources.c_str());
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"CTP交易", WS_POPUP | WS_VISIBLE, 0, 0, DTradeCTP::kDefaultWidth,
                           DTradeCTP::kDefaultHeight, nullptr, nullptr, wc.hInstance, nullptr);
}

// The trading window made in its host; only the benchmark refreshes it, not the window's own timer.
inline bool CreateBenchWindow(DTradeCTP& window, HWND host) {
    window.Create(host, L"DUIWnd", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                  RECT{0, 0, DTradeCTP::kDefaultWidth, DTradeCTP::kDefaultHeight});
    if (window.GetHWND() == nullptr) {
        return false;
    }
    KillTimer(window.GetHWND(), DTradeCTP::kRefreshTimer);
    return true;
}
