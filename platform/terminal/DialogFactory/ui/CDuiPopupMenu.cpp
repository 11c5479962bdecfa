#include "CDuiPopupMenu.h"

#include "CMenuPopupWnd.h"
#include "CPackager.h"
#include "tagMenuQuoteListParam.h"

BOOL STDMETHODCALLTYPE CDuiPopupMenu::ShowMenu(IUnknown* box) {
    auto* param = CPackager<tagMenuQuoteListParam>::FromUnknown(box);
    if (param == nullptr) {
        return FALSE;
    }
    param->AddRef();
    if (m_pMenu != nullptr) {
        CMenuPopupWnd* previous = m_pMenu;
        m_pMenu = nullptr;
        previous->CloseMenu();
    }
    // The menu holds the box (and so the callback) and this object until it has closed.
    AddRef();
    const int serial = ++m_nSerial;
    const tagMenuQuoteListParam& record = param->GetData();
    m_pMenu = CMenuPopupWnd::Open(
        CMenuPopupWnd::FromQuoteList(record.items), CPoint(record.x, record.y), ::GetActiveWindow(), record.strMenuName,
        [param](const CString& report) {
            if (param->GetData().itemCallback) {
                param->GetData().itemCallback(report, 0);
            }
        },
        [this, param, serial]() {
            param->Release();
            if (serial == m_nSerial) {
                m_pMenu = nullptr;
            }
            // A single menu gives up the factory's reference too; the menu's own goes last.
            if (m_bSingleUse) {
                m_bSingleUse = false;
                Release();
            }
            Release();
        });
    return TRUE;
}
