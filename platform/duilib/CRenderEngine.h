#pragma once

#include <windows.h>

#include <gdiplus.h>

#include <memory>

#include "CDuiString.h"

class CPaintManagerUI;

// A loaded image as a 32-bit premultiplied DIB, drawn with AlphaBlend so that a source
// rectangle never bleeds its neighbours into a scaled frame.
struct TImageInfo {
    TImageInfo() = default;
    ~TImageInfo() {
        if (hBitmap != nullptr) {
            DeleteObject(hBitmap);
        }
    }
    TImageInfo(const TImageInfo&) = delete;
    TImageInfo& operator=(const TImageInfo&) = delete;

    HBITMAP hBitmap = nullptr;
    int nX = 0;
    int nY = 0;
};

// Drawing primitives of the controls. Colours are 0xAARRGGBB; an alpha of 0 draws nothing.
// Text goes through GDI (DrawText's DT_ flags), images through AlphaBlend; GDI+ decodes the image
// files and draws translucent fills.
class CRenderEngine {
public:
    static std::unique_ptr<TImageInfo> LoadImage(LPCTSTR path);
    // A 32-bit DIB section to paint into off screen. Its bits are the system's pages and go back to it with
    // DeleteObject; under Wine a compatible bitmap's bits come from the C heap, which keeps them resident after a
    // window's buffer of a megabyte or more has been freed.
    static HBITMAP CreatePaintBuffer(int width, int height);

    static void DrawImage(HDC hDC, const TImageInfo* image, const RECT& rcDest, const RECT& rcPaint,
                          const RECT& rcSource, const RECT& rcCorner, BYTE uFade = 255);
    // Draws an image described in the skin syntax: "x.png" or
    // "file='x.png' source='l,t,r,b' dest='l,t,r,b' corner='l,t,r,b' fade='200'"; `dest` is
    // relative to rcItem. pStrModify adds or overrides attributes. False when nothing was drawn.
    static bool DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT& rcPaint,
                                LPCTSTR pStrImage, LPCTSTR pStrModify = nullptr);

    static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
    static void DrawGradient(HDC hDC, const RECT& rc, DWORD dwFirst, DWORD dwSecond, bool bVertical, int nSteps);
    static void DrawLine(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle = PS_SOLID);
    static void DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle = PS_SOLID);
    static void DrawRoundRect(HDC hDC, const RECT& rc, int width, int height, int nSize, DWORD dwPenColor,
                              int nStyle = PS_SOLID);
    static void FillPolygon(HDC hDC, const POINT* points, int count, DWORD color);
    // The small down-pointing chevron at the right edge of a drop-down field.
    static void DrawDropArrow(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, DWORD color);
    static void DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor, int iFont,
                         UINT uStyle);
    // Text with inline tags, "<tag>" or "{tag}": <f n> … </f> font n, <c #RRGGBB|#AARRGGBB|0xAARRGGBB>
    // … </c> colour, <b>, <i>, <u> with their end tags, <n> a new line, <x n> n pixels of space.
    // Links are not supported: nLinkRects is set to 0. DT_CALCRECT measures into rc.
    static void DrawHtmlText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor,
                             RECT* pLinks, CDuiString* sLinks, int& nLinkRects, int iFont, UINT uStyle);
    static SIZE GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCTSTR pstrText, int iFont, UINT uStyle);

    static COLORREF ToColorRef(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }
};
