#pragma once

#include <string>

// An order or trade notice handed to the trade library (CTradeCoperation::PushMsgCTP). The record owns its strings;
// on x64 each std::wstring takes 32 bytes, so the record is 168 bytes where the 32-bit build has 128.
struct tagTradeMsgInfo {
    int TradeMsgKind = 0; // 3 .. 10 order notices, 11 trade
    int IsForceClose = 0; // 0 or 1
    std::wstring MsgFlag; // "1" in order notices
    std::wstring MsgTitle;
    std::wstring MsgContent;
    std::wstring MsgTime;
    std::wstring MsgInstrumentName;
};

static_assert(sizeof(tagTradeMsgInfo) == 2 * sizeof(int) + 5 * sizeof(std::wstring));
static_assert(sizeof(tagTradeMsgInfo) == 168, "x64 size of the 128-byte 32-bit record");
