/*
 * Unpacks the kind from its box, then runs the dialog and ends the object's own reference.
 */
#include "CDuiExitConfirm.h"

#include "CDlgExitConfirm.h"
#include "CPackager.h"

BOOL STDMETHODCALLTYPE CDuiExitConfirm::SetParam(IUnknown* box) {
    auto* kind = CPackager<int>::FromUnknown(box);
    if (kind == nullptr) {
        return FALSE;
    }
    kind->AddRef();
    m_nKind = kind->GetData();
    kind->Release();
    return TRUE;
}

int STDMETHODCALLTYPE CDuiExitConfirm::ShowModal() {
    CDlgExitConfirm dialog(m_nKind);
    dialog.SetOwnerWindow(m_hOwner != nullptr && ::IsWindow(m_hOwner) ? m_hOwner : nullptr);
    const int result = dialog.DoModal() == IDOK ? 1 : 0;
    // May delete this object, so the result is held in a local and no member is touched
    // afterwards.
    Release();
    return result;
}
