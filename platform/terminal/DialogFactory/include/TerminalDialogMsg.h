#pragma once

#include <windows.h>

// Messages between the program and the terminal's dialogs.

// To an open modify-price or chase-price dialog: wParam 1 the order was partly traded, 2 it left the working
// list; lParam a wchar_t[] made with new[] holding the order's OrderRef, which the dialog deletes.
constexpr UINT WM_PRICE_DIALOG_ORDER_CHANGED = 1318;
// To the close-button popup: lParam 0 show (wParam: the close button's width), lParam 1 hide.
constexpr UINT WM_CLOSE_BTN_POPUP = 1254;
// From the close-button popup to the positions list's window: lParam 1 a third, 2 half, 3 all.
constexpr UINT WM_POSITION_CLOSE_SELECTED = 41;

// The class ids under which the two factory DLLs hand out their factories (DllGetClassObject).
#define TRADE_DIALOG_FACTORY_CLASS_ID L"{6F0C2B3E-9A1D-4E57-8C2B-0D4A7E1F5C01}"
#define TRADE_UI_FACTORY_CLASS_ID L"{6F0C2B3E-9A1D-4E57-8C2B-0D4A7E1F5C02}"
