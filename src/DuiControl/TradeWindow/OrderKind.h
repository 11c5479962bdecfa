#pragma once

// What an order of the windows does. The values are the kinds the order windows number them by (0 buy to open,
// 1 sell to open, 2 sell to close a long position, 3 buy to close a short one); the session numbers its own kinds
// otherwise, so an order reaches it only through its four senders (SendOrderOfKind).
enum class OrderKind { BuyOpen = 0, SellOpen = 1, SellClose = 2, BuyClose = 3 };

// Buying: the book's buy side for the queue price, its sell side for the counterparty price.
constexpr bool IsBuying(OrderKind kind) {
    return kind == OrderKind::BuyOpen || kind == OrderKind::BuyClose;
}

constexpr bool IsClosing(OrderKind kind) {
    return kind == OrderKind::SellClose || kind == OrderKind::BuyClose;
}

// The close of a position of a direction ('2' long, '3' short).
constexpr OrderKind CloseKindOf(char posiDirection) {
    return posiDirection == '2' ? OrderKind::SellClose : OrderKind::BuyClose;
}

// The direction of the position that a close closes: '2' long for a sell, '3' short for a buy.
constexpr char ClosedDirection(OrderKind kind) {
    return kind == OrderKind::SellClose ? '2' : '3';
}

// "买入开仓", "卖出开仓", "卖出平仓", "买入平仓".
const wchar_t* OrderOperationText(OrderKind kind);
