#pragma once

#include <windows.h>

// Requests of the simulated-trading service.
class SimTradeInterface {
public:
    static SimTradeInterface* GetInstance();

    // Loads the price ticks of every product into CSimTradeDataMgr. The answer is there when the call returns, so
    // the requesting window is not told; nonzero when any product is known.
    int QueryInstrumentAll(HWND requester);
};
