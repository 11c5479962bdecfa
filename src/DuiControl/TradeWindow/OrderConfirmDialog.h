#pragma once

#include <windows.h>

namespace OrderConfirm {
struct OrderConfirmParam;
}

// Shows an order in the terminal's order-confirmation dialog over owner and answers its end code: 1 when the user
// confirmed, anything else (also without the terminal's dialog factory or its dialog) sends nothing.
INT_PTR ShowOrderConfirm(HWND owner, const OrderConfirm::OrderConfirmParam& param);
