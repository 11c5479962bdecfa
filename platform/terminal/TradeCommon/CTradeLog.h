#pragma once

// The terminal's trade log, <program dir>\log\TradeLog.log.
class CTradeLog {
public:
    // Narrow text is code page 936.
    static void TradeLog(const wchar_t* text);
    static void TradeLog(const char* text);
};
