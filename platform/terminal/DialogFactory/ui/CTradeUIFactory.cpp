/*
 * Maps a kind number to a new object whose first reference goes to the caller; an unknown kind
 * gives null.
 */
#include "CTradeUIFactory.h"

#include "CDuiExitConfirm.h"
#include "CDuiPopupMenu.h"

IDuiDialog* STDMETHODCALLTYPE CTradeUIFactory::CreateDialog(int kind, HWND owner, int) {
    return kind == DUIDLG_EXIT_CONFIRM ? new CDuiExitConfirm(owner) : nullptr;
}

IDuiMenu* STDMETHODCALLTYPE CTradeUIFactory::CreateMenu(int kind, int) {
    // True marks the menu as single-use.
    return kind == DUIDLG_POPUP_MENU ? new CDuiPopupMenu(true) : nullptr;
}

IDuiMenu* STDMETHODCALLTYPE CTradeUIFactory::CreateMenuObject(int kind, int, int) {
    return kind == DUIDLG_POPUP_MENU ? new CDuiPopupMenu(false) : nullptr;
}
