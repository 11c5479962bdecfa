/*
 * Holds one GDI handle and deletes it on destruction or replacement. Attach takes ownership, and
 * Detach gives it up without deleting.
 */
#include "CGdiObject.h"

#include "AfxTempMap.h"

CGdiObject::~CGdiObject() {
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    if (hObject == nullptr) {
        return nullptr;
    }
    thread_local CAfxTempMap<CGdiObject, HGDIOBJ> map(&CGdiObject::m_hObject);
    return map.Get(hObject);
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    // Tested before the old object is deleted, so a failed create call leaves the current one in
    // place.
    if (hObject == nullptr) {
        return FALSE;
    }
    DeleteObject();
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) {
        return FALSE;
    }
    // Detach clears the member first, so a repeated call finds null and returns FALSE.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    return Attach(::GetStockObject(nIndex));
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return m_hObject == nullptr ? 0 : ::GetObjectW(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const {
    return m_hObject == nullptr ? 0 : ::GetObjectType(m_hObject);
}
