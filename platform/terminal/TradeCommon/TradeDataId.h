#pragma once

// Data ids of the trade library's callbacks (CTradeCoperation::RegistDataReceiveCallback).
enum TradeDataId {
    BACKHAND_RSP_SELECT = 1001,
    BACKHAND_RSP_SAVE = 1002,
    FT_RSP_ORDER_INSERT = 20001,
    FT_RSP_ORDER_CANCEL = 20002,
    FT_RSP_QUERY_ORDERS = 30001,
    FT_RSP_QUERY_TRADES = 30002,
    FT_RSP_QUERY_FUNDS = 30009,
    FT_RSP_QUERY_POSITIONS = 30014,
    FT_RSP_QUERY_MARGIN_RATE = 30020,
    FT_PUSH_ORDER = 40001,
    FT_PUSH_TRADE = 40002,
};
