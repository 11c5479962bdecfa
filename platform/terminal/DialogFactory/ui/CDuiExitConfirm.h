#pragma once

#include "CTerminalObject.h"
#include "TerminalDuidlgFactory.h"

#include <windows.h>

// The exit confirmation as the DuiLib factory hands it out. SetParam takes a CPackager<int> with the kind;
// ShowModal runs CDlgExitConfirm over the owner and answers its end code (1 = confirmed). Like a DuiLib dialog the
// object ends with its run: ShowModal releases the reference the factory gave out, so a caller that keeps using
// the object afterwards takes a reference of its own first.
class CDuiExitConfirm : public CTerminalObject<IDuiDialog> {
public:
    explicit CDuiExitConfirm(HWND hOwner) : m_hOwner(hOwner) {}

    BOOL STDMETHODCALLTYPE SetParam(IUnknown* box) override;
    int STDMETHODCALLTYPE ShowModal() override;

private:
    HWND m_hOwner;
    int m_nKind = 1;
};
