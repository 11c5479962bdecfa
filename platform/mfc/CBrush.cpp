/*
 * Creates GDI brushes and passes their handles to Attach, and wraps foreign brush handles through
 * a temporary map per thread.
 */
#include "CBrush.h"

#include "AfxTempMap.h"

// A constructor has no result, so a caller that must know whether the brush exists checks the
// handle.
CBrush::CBrush(COLORREF crColor) {
    CreateSolidBrush(crColor);
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
    if (hBrush == nullptr) {
        return nullptr;
    }
    thread_local CAfxTempMap<CBrush, HGDIOBJ> map(&CBrush::m_hObject);
    return map.Get(hBrush);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateSysColorBrush(int nIndex) {
    return Attach(::GetSysColorBrush(nIndex));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
    return Attach(::CreateBrushIndirect(lpLogBrush));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const {
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}
