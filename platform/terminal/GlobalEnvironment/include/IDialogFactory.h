#pragma once

#include <windows.h>

class CNrvDialog;

// Dialog ids of the terminal's dialog factory.
enum {
    DLG_SOFT_KEYBOARD = 8,
    DLG_FORGOT_ACCOUNT = 21,
    DLG_ORDER_CONFIRM = 23,
    DLG_MODIFY_PRICE = 25,
    DLG_CLOSE_BTN_POPUP = 52,
    DLG_RESULT_219 = 74,
    DLG_RISK_AGREEMENT = 88,
    DLG_POSITION_MENU = 109,
    DLG_POSITION_LIST_MENU = 112,
    DLG_CHASE_PRICE = 126,
};

// The terminal's MFC dialog factory (environment member GENV_DIALOG_FACTORY). The dialogs are CNrvDialog objects;
// the factory that implements this installs itself with CGlobalEnv::SetMember.
class IDialogFactory : public IUnknown {
public:
    virtual BOOL STDMETHODCALLTYPE PrepareDialog(int id) = 0;
    // The dialog of the id over owner (may be null), or null; a dialog of the id that is already open is
    // answered again.
    virtual CNrvDialog* STDMETHODCALLTYPE Create(int id, HWND owner, int reserved) = 0;
    virtual BOOL STDMETHODCALLTYPE Close(int id, int reserved) = 0;
    virtual BOOL STDMETHODCALLTYPE IsOpen(int id, int reserved) = 0;
    // A modeless dialog that shows itself once it has its parameter.
    virtual CNrvDialog* STDMETHODCALLTYPE CreateDialogObject(int id, int reserved1, int reserved2) = 0;
};
