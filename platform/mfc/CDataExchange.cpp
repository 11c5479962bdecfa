/*
 * Subclasses a dialog item into its control object; an already attached object or a missing item
 * is skipped.
 */
#include "CDataExchange.h"

#include "CWnd.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.GetSafeHwnd() != nullptr) {
        return;
    }
    HWND hWndControl = nullptr;
    pDX->m_pDlgWnd->GetDlgItem(nIDC, &hWndControl);
    if (hWndControl != nullptr) {
        rControl.SubclassWindow(hWndControl);
    }
}
