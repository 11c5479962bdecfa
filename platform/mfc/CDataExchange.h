#pragma once

#include <windows.h>

class CWnd;

// What UpdateData hands to DoDataExchange: the direction and the dialog whose controls are exchanged.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate; // TRUE: controls to data; FALSE: data to controls
    CWnd* m_pDlgWnd;
};

// Binds a control object to the dialog item nIDC by subclassing it, the first time the exchange runs.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
