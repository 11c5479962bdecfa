/*
 * Creates fonts and hands them to the CGdiObject base, which owns the handle. The point-size calls
 * convert tenths of a point to logical units and then go through CreateFontIndirect.
 */
#include "CFont.h"

#include "AfxTempMap.h"
#include "CDC.h"

#include <cstdlib>
#include <cwchar>

CFont* CFont::FromHandle(HFONT hFont) {
    if (hFont == nullptr) {
        return nullptr;
    }
    // The map is per thread, so a returned pointer should not be passed to another thread.
    thread_local CAfxTempMap<CFont, HGDIOBJ> map(&CFont::m_hObject);
    return map.Get(hFont);
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* lpLogFont) {
    return Attach(::CreateFontIndirectW(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCWSTR lpszFacename) {
    return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCWSTR lpszFaceName, CDC* pDC) {
    LOGFONTW logFont{};
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = nPointSize;
    if (lpszFaceName != nullptr) {
        // The structure starts zeroed and the last element is never written, so a long name is cut
        // but stays terminated.
        wcsncpy(logFont.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    }
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lpLogFont, CDC* pDC) {
    HDC hDC = pDC != nullptr ? pDC->GetSafeHdc() : ::GetDC(nullptr);
    LOGFONTW logFont = *lpLogFont;
    // 72 points per inch and 10 units per point; the mapping mode of the DC turns device into logical units.
    POINT pt{0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), logFont.lfHeight, 720)};
    ::DPtoLP(hDC, &pt, 1);
    // Subtracting the converted origin leaves only the scale. At 96 dpi, size 90 gives 96 * 90 /
    // 720 = 12; with the window origin at y 100 the points become 112 and 100, still 12 apart.
    POINT origin{0, 0};
    ::DPtoLP(hDC, &origin, 1);
    // A negative height asks for character height rather than cell height.
    logFont.lfHeight = -std::abs(pt.y - origin.y);
    if (pDC == nullptr) {
        ::ReleaseDC(nullptr, hDC);
    }
    return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONTW* pLogFont) const {
    return GetObject(sizeof(LOGFONTW), pLogFont);
}
