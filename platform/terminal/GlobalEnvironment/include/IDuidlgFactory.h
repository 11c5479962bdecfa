#pragma once

#include <windows.h>

// The factory's method is named like Win32's CreateDialog macro, which would rename it.
#ifdef CreateDialog
#undef CreateDialog
#endif

enum {
    DUIDLG_POPUP_MENU = 3,
    DUIDLG_EXIT_CONFIRM = 14,
};

// A DuiLib dialog of the factory: it takes one boxed parameter and runs modally.
class IDuiDialog : public IUnknown {
public:
    // Nonzero when the box is accepted; the dialog takes its own reference.
    virtual BOOL STDMETHODCALLTYPE SetParam(IUnknown* box) = 0;
    // The end code: 1 when the user confirmed.
    virtual int STDMETHODCALLTYPE ShowModal() = 0;
};

// A DuiLib popup menu: its first operation hands it a boxed tagMenuQuoteListParam, and it shows itself.
class IDuiMenu : public IUnknown {
public:
    virtual BOOL STDMETHODCALLTYPE ShowMenu(IUnknown* box) = 0;
};

// The terminal's DuiLib dialog factory (environment member GENV_DUIDLG_FACTORY), installed by the library that
// implements it with CGlobalEnv::SetMember.
class IDuidlgFactory : public IUnknown {
public:
    virtual IDuiDialog* STDMETHODCALLTYPE CreateDialog(int kind, HWND owner, int reserved) = 0;
    virtual IDuiMenu* STDMETHODCALLTYPE CreateMenu(int kind, int reserved) = 0;
    virtual IDuiMenu* STDMETHODCALLTYPE CreateMenuObject(int kind, int reserved1, int reserved2) = 0;
};
