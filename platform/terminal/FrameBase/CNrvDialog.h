#pragma once

#include <afxwin.h>

#include <unknwn.h>

// The terminal's dialog class: an MFC dialog with a parameter-in/result-out protocol. A caller hands the dialog
// one boxed record (SetParam), runs it (DoModal, 1 = OK) and reads what it answered (GetUserData, and for
// dialogs that answer a record, GetReturnUserData). The terminal's factories give their dialogs an owner window
// by handle, which need not belong to an MFC object. PostMessageW is CWnd's: it posts to the dialog's own window.
class CNrvDialog : public CDialog {
public:
    CNrvDialog(UINT nIDTemplate, CWnd* pParentWnd);

    // The owner of the modal run when the dialog was made for a window handle rather than a CWnd.
    void SetOwnerWindow(HWND hWndOwner) { m_hWndOwner = hWndOwner; }

    // While the modal loop of this dialog runs.
    bool IsModalRunning() const { return (m_nFlags & WF_MODALLOOP) != 0; }

    INT_PTR DoModal() override;

    // Nonzero when the dialog takes the box; a dialog without a parameter refuses every box.
    virtual BOOL SetParam(IUnknown* pParam);
    // The text the dialog answered with (a modify-price dialog: the new price); empty by default.
    virtual CString GetUserData();
    // A box with the record the dialog answered with, referenced for the caller, or null.
    virtual IUnknown* GetReturnUserData();

private:
    HWND m_hWndOwner = nullptr;
};
