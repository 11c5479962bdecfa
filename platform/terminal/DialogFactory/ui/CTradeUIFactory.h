#pragma once

#include "CTerminalObject.h"
#include "TerminalDuidlgFactory.h"

// The terminal's DuiLib dialog factory of TradeUIFactory.dll: the exit confirmation (14) and the popup menu (3).
// CreateDialog and CreateMenu hand out single-use objects that release themselves when their run or their menu
// ends; CreateMenuObject hands out a menu object that the caller keeps and releases.
class CTradeUIFactory : public CTerminalObject<IDuidlgFactory> {
public:
    IDuiDialog* STDMETHODCALLTYPE CreateDialog(int kind, HWND owner, int reserved) override;
    IDuiMenu* STDMETHODCALLTYPE CreateMenu(int kind, int reserved) override;
    IDuiMenu* STDMETHODCALLTYPE CreateMenuObject(int kind, int reserved1, int reserved2) override;
};
