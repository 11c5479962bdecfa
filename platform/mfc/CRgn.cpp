/*
 * Creates GDI regions and forwards queries and changes to Win32. The Create methods hand a new
 * handle to Attach, while SetRectRgn and CombineRgn rewrite the region already held, so one must
 * exist before they are called.
 */
#include "CRgn.h"

#include "AfxTempMap.h"

CRgn* CRgn::FromHandle(HRGN hRgn) {
    if (hRgn == nullptr) {
        return nullptr;
    }
    thread_local CAfxTempMap<CRgn, HGDIOBJ> map(&CRgn::m_hObject);
    return map.Get(hRgn);
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) {
    return Attach(::CreateRectRgnIndirect(lpRect));
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) {
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
    ::SetRectRgn(*this, x1, y1, x2, y2);
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    // pRgn2 may be null, since RGN_COPY uses only the first source; pRgn1 is dereferenced and must
    // not be null.
    return ::CombineRgn(*this, *pRgn1, pRgn2 != nullptr ? static_cast<HRGN>(*pRgn2) : nullptr, nCombineMode);
}

BOOL CRgn::PtInRegion(POINT point) const {
    return ::PtInRegion(*this, point.x, point.y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const {
    return ::GetRgnBox(*this, lpRect);
}
