/*
 * Creates GDI pens and passes each new handle to Attach, whose result is what the Create methods
 * return.
 */
#include "CPen.h"

#include "AfxTempMap.h"

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen* CPen::FromHandle(HPEN hPen) {
    if (hPen == nullptr) {
        return nullptr;
    }
    // One map per thread, typed on HGDIOBJ because m_hObject is the generic handle of the base
    // class.
    thread_local CAfxTempMap<CPen, HGDIOBJ> map(&CPen::m_hObject);
    return map.Get(hPen);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) {
    return Attach(::CreatePenIndirect(lpLogPen));
}

int CPen::GetLogPen(LOGPEN* pLogPen) const {
    return GetObject(sizeof(LOGPEN), pLogPen);
}
