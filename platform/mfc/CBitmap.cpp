/*
 * Creates or loads GDI bitmaps and hands each new handle to Attach, whose result tells the caller
 * whether it worked.
 */
#include "CBitmap.h"

#include "AfxGlobals.h"
#include "AfxTempMap.h"
#include "CDC.h"

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    if (hBitmap == nullptr) {
        return nullptr;
    }
    // Created on the thread's first call. The same handle yields the same wrapper until
    // AfxDeleteTempMaps empties the map, so callers must not keep the pointer beyond that.
    thread_local CAfxTempMap<CBitmap, HGDIOBJ> map(&CBitmap::m_hObject);
    return map.Get(hBitmap);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource)));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const {
    return GetObject(sizeof(BITMAP), pBitMap);
}
