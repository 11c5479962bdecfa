/*
 * Declares a region as a GDI object whose handle is kept in the base class and cast to HRGN on
 * use.
 */
#pragma once

#include "CGdiObject.h"

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN hRgn);

    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(int x1, int y1, int x2, int y2);
    /* Returns the kind of region that resulted, such as NULLREGION when it is empty, or ERROR. */
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    BOOL PtInRegion(POINT point) const;
    int GetRgnBox(LPRECT lpRect) const;
};
