#pragma once

#include "tagTradeStockName.h"

#include <windows.h>

#include <vector>

class CCtpTradeDataMgr;

// The contract-dictionary thread, started once with the main frame: loads the terminal's dictionary into the
// trade-data manager, publishes it and registers it with the keyboard wizard. Ends with 0.
DWORD WINAPI StockCodeLoadThread(LPVOID);

// Whether the thread hands a dictionary record on at all: indexes, continuous contracts and the like stay out.
bool PassesContractFilter(const tagTradeStockName& record);

// What the thread does with the dictionary's records, in their order.
void LoadContracts(CCtpTradeDataMgr& manager, const std::vector<tagTradeStockName>& records);
