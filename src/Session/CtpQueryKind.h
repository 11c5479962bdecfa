#pragma once

#include <cstdint>

// The kinds of the queued CTP queries; the values are the numbers the query pump dispatches on.
enum CtpQueryKind : int32_t {
    CTP_QUERY_POSITION = 0,
    CTP_QUERY_ORDER = 1,
    CTP_QUERY_CONTRACTS = 2,
    CTP_QUERY_TRADING_ACCOUNT = 3,
    CTP_QUERY_TRADE = 4,
    CTP_QUERY_SETTLEMENT_CONFIRM = 5,
    CTP_QUERY_SETTLEMENT_INFO = 6,
    CTP_QUERY_INVESTOR = 7,
    CTP_QUERY_TRANSFER_BANK = 8,
    CTP_QUERY_TRANSFER_SERIAL = 9,
    CTP_QUERY_BANK_BALANCE = 10,
    CTP_QUERY_ACCOUNT_REGISTER = 11,
    CTP_QUERY_MARGIN_RATE = 12,
    CTP_QUERY_OPTION_TRADE_COST = 13,
};
