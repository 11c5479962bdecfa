#pragma once

#include "CWnd.h"

// A dialog from a template: a resource of the current resource module (by id or name) or a template in memory.
// Modeless: Create / CreateIndirect. Modal: DoModal runs the library's own modal loop, so PreTranslateMessage
// sees the dialog's keys; the owner (the parent given, else the main window) is disabled meanwhile.
class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    using CWnd::Create;
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr,
                                void* lpDialogInit = nullptr);
    // Makes DoModal use a template in memory, which must outlive the dialog.
    BOOL InitModalIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd = nullptr, void* lpDialogInit = nullptr);

    // The value given to EndDialog; IDOK / IDCANCEL from OnOK / OnCancel; -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    // Runs once the controls exist; binds the DDX controls (UpdateData(FALSE)). TRUE: the system sets the focus.
    virtual BOOL OnInitDialog();
    // IDOK: UpdateData(TRUE), then EndDialog(IDOK).
    virtual void OnOK();
    // IDCANCEL (also Esc and the close box): EndDialog(IDCANCEL).
    virtual void OnCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // Creates the window from a template; the one path under Create, CreateIndirect and DoModal.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATEW lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);

    LPCWSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATEW m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;

    DECLARE_MESSAGE_MAP()

private:
    LPCDLGTEMPLATEW FindTemplate(LPCWSTR lpszTemplateName, HINSTANCE hInst) const;
};
