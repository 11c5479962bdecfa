#pragma once

#include "CTerminalObject.h"
#include "TerminalDuidlgFactory.h"

class CMenuPopupWnd;

// The DuiLib factory's popup menu (DUIDLG_POPUP_MENU, 3). ShowMenu takes a CPackager<tagMenuQuoteListParam>,
// shows the menu at the record's point and calls the record's item callback with the chosen entry. A menu object
// from CreateMenuObject belongs to its caller and can show one menu after another; one from CreateMenu is a
// single menu that releases itself once its popup has closed, as DuiLib menus end with their window.
class CDuiPopupMenu : public CTerminalObject<IDuiMenu> {
public:
    explicit CDuiPopupMenu(bool bSingleUse) : m_bSingleUse(bSingleUse) {}

    BOOL STDMETHODCALLTYPE ShowMenu(IUnknown* box) override;

private:
    bool m_bSingleUse;
    CMenuPopupWnd* m_pMenu = nullptr;
    int m_nSerial = 0;
};
