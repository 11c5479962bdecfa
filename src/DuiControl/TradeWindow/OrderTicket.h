#pragma once

#include "OrderKind.h"

#include "CStringT.h"

#include <string>

// One limit order as a window is about to send it: what was typed, resolved to the contract, the price and the
// lots that will go out.
struct OrderTicket {
    std::string instrumentId; // CTP code, GBK
    OrderKind kind = OrderKind::BuyOpen;
    double price = 0.0;
    CString priceText; // the price as the confirmation shows it, e.g. "86010(对手价)"
    int lots = 0;
};
