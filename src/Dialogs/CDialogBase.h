#pragma once

#include "CNrvDialog.h"

// Private message of the subsystem's dialogs, answered by OnDialogMessage.
inline constexpr UINT WM_DIALOG_HOOK_MESSAGE = WM_USER + 0x101;

// The common base of the login road's MFC dialogs: the terminal's dialog protocol plus a fixed set of hooks that
// belong to the base's contract, and the dialog's window closed before the object goes.
class CDialogBase : public CNrvDialog {
public:
    CDialogBase(UINT nIDTemplate, CWnd* pParentWnd);
    explicit CDialogBase(CWnd* pParentWnd);
    ~CDialogBase() override;

    virtual void OnHook1(int a, int b, int c, int d);
    virtual void OnHook2(int a, int b, int c);
    virtual int OnHook3(CString text);
    virtual int OnHook4(int a, int b);
    virtual int OnHook5(int a, int b);
    virtual LRESULT OnDialogMessage(WPARAM wParam, LPARAM lParam);

    BOOL SetParam(IUnknown* pParam) override;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
