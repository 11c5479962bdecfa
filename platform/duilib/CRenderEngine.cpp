/*
 * Draws the primitives of the controls onto a device context: images, solid and gradient fills,
 * lines, outlines, polygons, and plain or tagged text. Image files are decoded into premultiplied
 * 32-bit bitmaps, which DrawImageString looks up through the manager, combines with parsed
 * attributes and hands to DrawImage for clipping and blending. Tagged text passes through three
 * steps in one call: parsing into styled runs, laying the runs out into lines, then measuring or
 * drawing them. The functions keep no state between calls, and fonts, pens and bitmaps they select
 * are put back before anything they created is deleted.
 */
#include "CRenderEngine.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The casts keep the low eight bits of each shifted value, so 0x80FF0000 becomes alpha 128, red
// 255, green 0 and blue 0.
Gdiplus::Color ToGdiplus(DWORD argb) {
    return Gdiplus::Color(static_cast<BYTE>(argb >> 24), static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8),
                          static_cast<BYTE>(argb));
}

// Selects a font into a DC for a scope and puts the old one back.
class FontScope {
public:
    // A null font selects nothing and leaves m_old null, so the text is drawn in whatever font the
    // DC already has and the destructor has nothing to restore.
    FontScope(HDC hDC, HFONT font) : m_hDC(hDC), m_old(font != nullptr ? SelectObject(hDC, font) : nullptr) {}
    ~FontScope() {
        if (m_old != nullptr) {
            SelectObject(m_hDC, m_old);
        }
    }
    // A copy would restore the old font a second time, possibly after another font had been
    // selected.
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_old;
};

// A stretch of text in one style, or a horizontal gap when the text is empty and spacing is
// positive. Parsing fills the text, font, colour and spacing; layout copies the run into pieces
// and sets their size and ascent. The font is borrowed, so a run must not outlive the HtmlFonts
// object that may have made it.
struct HtmlRun {
    std::wstring text;
    HFONT font = nullptr;
    COLORREF color = 0;
    int spacing = 0;
    SIZE size{};
    int ascent = 0;
};

// Used both for a line as written, where only the runs are filled, and for a line after wrapping,
// where the width is the sum of its pieces and the height and ascent are the largest among them.
struct HtmlLine {
    std::vector<HtmlRun> runs;
    int width = 0;
    int height = 0;
    int ascent = 0;
};

// Fonts made for bold/italic/underline tags during one DrawHtmlText call.
class HtmlFonts {
public:
    // Runs hold these handles without owning them, so this object has to live until the last run
    // has been drawn and each font has been deselected.
    ~HtmlFonts() {
        for (auto& f : m_made) {
            DeleteObject(f.font);
        }
    }
    // Returns the base font itself when no style is asked for; that handle is not recorded here
    // and so is not deleted. Otherwise the same base and flags give back the font made earlier,
    // which keeps repeated tags from creating a new GDI object each time.
    HFONT Get(HFONT base, bool bold, bool italic, bool underline) {
        if (!bold && !italic && !underline) {
            return base;
        }
        for (const auto& f : m_made) {
            if (f.base == base && f.bold == bold && f.italic == italic && f.underline == underline) {
                return f.font;
            }
        }
        LOGFONTW lf{};
        // Starting from the description of the base font keeps its face, height and other
        // settings. The flags only add a style: a base that is already italic or underlined stays
        // so when the flag is false.
        GetObjectW(base, sizeof(lf), &lf);
        if (bold) {
            lf.lfWeight = FW_BOLD;
        }
        lf.lfItalic = italic ? TRUE : lf.lfItalic;
        lf.lfUnderline = underline ? TRUE : lf.lfUnderline;
        HFONT font = CreateFontIndirectW(&lf);
        m_made.push_back({base, bold, italic, underline, font});
        return font;
    }

private:
    struct Made {
        HFONT base;
        bool bold, italic, underline;
        HFONT font;
    };
    std::vector<Made> m_made;
};

// Takes p just behind the opening bracket and reads up to the closing one. A missing closing
// bracket, or more than 40 characters before it, gives false and leaves tag and next untouched, so
// a lone bracket in ordinary text stays text. On success next points behind the closing bracket.
bool ReadTag(const wchar_t* p, wchar_t close, std::wstring& tag, const wchar_t*& next) {
    const wchar_t* end = wcschr(p, close);
    if (end == nullptr || end - p > 40) {
        return false;
    }
    tag.assign(p, static_cast<size_t>(end - p));
    next = end + 1;
    return true;
}

// Creates a 32-bit bitmap whose pixel memory is returned through bits. The caller owns the handle
// and frees it with DeleteObject; the memory goes with it.
HBITMAP CreateTopDownDib(int width, int height, void** bits) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory. LoadImage relies on this, because it has
    // the decoder write rows downwards with a positive stride.
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, bits, nullptr, 0);
}

} // namespace

// The pixel pointer is needed only to satisfy the creation call and is dropped; the caller paints
// through a DC and receives null if creation fails.
HBITMAP CRenderEngine::CreatePaintBuffer(int width, int height) {
    void* bits = nullptr;
    return CreateTopDownDib(width, height, &bits);
}

// Returns null for a missing path, an undecodable file or a failed allocation. Otherwise the
// caller owns the result, whose destructor deletes the bitmap, so the early returns after its
// creation release it too.
std::unique_ptr<TImageInfo> CRenderEngine::LoadImage(LPCTSTR path) {
    if (path == nullptr || GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        return nullptr;
    }
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromFile(path));
    // FromFile can return an object even when decoding failed, so the status has to be checked as
    // well as the pointer.
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) {
        return nullptr;
    }
    const int width = static_cast<int>(bitmap->GetWidth());
    const int height = static_cast<int>(bitmap->GetHeight());
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    void* bits = nullptr;
    auto info = std::make_unique<TImageInfo>();
    info->hBitmap = CreateTopDownDib(width, height, &bits);
    if (info->hBitmap == nullptr) {
        return nullptr;
    }
    Gdiplus::Rect all(0, 0, width, height);
    // Describes the DIB as the target buffer for LockBits. At four bytes a pixel the rows need no
    // padding: a width of 10 gives a stride of 40, which matches the layout of a 32-bit DIB.
    Gdiplus::BitmapData data{};
    data.Width = static_cast<UINT>(width);
    data.Height = static_cast<UINT>(height);
    data.Stride = width * 4;
    data.PixelFormat = PixelFormat32bppPARGB;
    data.Scan0 = bits;
    // Decode straight into the DIB, premultiplied as AlphaBlend wants it.
    if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                         &data) != Gdiplus::Ok) {
        return nullptr;
    }
    // Ends the lock; the pixels stay in the DIB because the buffer is ours and not one that GDI+
    // allocated.
    bitmap->UnlockBits(&data);
    info->nX = width;
    info->nY = height;
    return info;
}

// Blends the rcSource part of the image into rcDest, limited to rcPaint. The fields of rcCorner
// are border widths, not coordinates, and they apply in the same number of pixels to source and
// destination.
void CRenderEngine::DrawImage(HDC hDC, const TImageInfo* image, const RECT& rcDest, const RECT& rcPaint,
                              const RECT& rcSource, const RECT& rcCorner, BYTE uFade) {
    if (hDC == nullptr || image == nullptr || image->hBitmap == nullptr || uFade == 0) {
        return;
    }
    RECT rcTest{};
    if (!IntersectRect(&rcTest, &rcDest, &rcPaint)) {
        return;
    }
    HDC memory = CreateCompatibleDC(hDC);
    HGDIOBJ old = SelectObject(memory, image->hBitmap);
    // Saving the DC lets one RestoreDC undo both the clip region and the stretch mode. The clip
    // limits output to the visible overlap while the parts below are still computed from the full
    // destination, so a partial repaint scales exactly like a complete one.
    const int saved = SaveDC(hDC);
    IntersectClipRect(hDC, rcTest.left, rcTest.top, rcTest.right, rcTest.bottom);
    SetStretchBltMode(hDC, HALFTONE);
    // AC_SRC_ALPHA uses the alpha in each pixel, which must already be multiplied into the
    // colours, and uFade scales the whole image on top of that.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, uFade, AC_SRC_ALPHA};
    auto blit = [&](int dl, int dt, int dr, int db, int sl, int st, int sr, int sb) {
        // Drops parts that are empty or turned inside out, such as the middle when the destination
        // is narrower than its left and right corners together, or an edge whose corner width is
        // 0.
        if (dr <= dl || db <= dt || sr <= sl || sb <= st) {
            return;
        }
        AlphaBlend(hDC, dl, dt, dr - dl, db - dt, memory, sl, st, sr - sl, sb - st, blend);
    };
    const RECT& s = rcSource;
    const RECT& d = rcDest;
    const RECT& c = rcCorner;
    // Without corners the whole source stretches in one call. With corners of 10 on each side, a
    // 30 by 30 source and a 100 by 40 destination at the origin, the middle takes source 10 to 20
    // both ways and fills 10 to 90 across and 10 to 30 down.
    if (c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0) {
        blit(d.left, d.top, d.right, d.bottom, s.left, s.top, s.right, s.bottom);
    } else {
        // Nine parts: the corners keep their size, the edges and the middle stretch.
        blit(d.left + c.left, d.top + c.top, d.right - c.right, d.bottom - c.bottom, s.left + c.left, s.top + c.top,
             s.right - c.right, s.bottom - c.bottom);
        blit(d.left, d.top, d.left + c.left, d.top + c.top, s.left, s.top, s.left + c.left, s.top + c.top);
        blit(d.left + c.left, d.top, d.right - c.right, d.top + c.top, s.left + c.left, s.top, s.right - c.right,
             s.top + c.top);
        blit(d.right - c.right, d.top, d.right, d.top + c.top, s.right - c.right, s.top, s.right, s.top + c.top);
        blit(d.left, d.top + c.top, d.left + c.left, d.bottom - c.bottom, s.left, s.top + c.top, s.left + c.left,
             s.bottom - c.bottom);
        blit(d.right - c.right, d.top + c.top, d.right, d.bottom - c.bottom, s.right - c.right, s.top + c.top, s.right,
             s.bottom - c.bottom);
        blit(d.left, d.bottom - c.bottom, d.left + c.left, d.bottom, s.left, s.bottom - c.bottom, s.left + c.left,
             s.bottom);
        blit(d.left + c.left, d.bottom - c.bottom, d.right - c.right, d.bottom, s.left + c.left, s.bottom - c.bottom,
             s.right - c.right, s.bottom);
        blit(d.right - c.right, d.bottom - c.bottom, d.right, d.bottom, s.right - c.right, s.bottom - c.bottom, s.right,
             s.bottom);
    }
    RestoreDC(hDC, saved);
    // The bitmap is deselected before the memory DC goes, since it belongs to the image and a
    // bitmap can be selected into only one DC at a time.
    SelectObject(memory, old);
    DeleteDC(memory);
}

// Parses both strings into one set of settings, finds the image through the manager and passes the
// result to DrawImage. True means that the image was found, even if clipping then leaves nothing
// of it visible.
bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT& rcPaint,
                                    LPCTSTR pStrImage, LPCTSTR pStrModify) {
    if (pManager == nullptr || pStrImage == nullptr || *pStrImage == L'\0') {
        return false;
    }
    std::wstring file;
    RECT rcDest = rcItem;
    RECT rcSource{};
    RECT rcCorner{};
    bool hasSource = false;
    int fade = 255;
    // Both strings run through the same parser, and values from the second overwrite those from
    // the first. Text without an equals sign is taken whole as the file name, so a bare name in
    // pStrModify swaps the image and keeps the other attributes.
    auto apply = [&](LPCTSTR text) {
        if (text == nullptr || *text == L'\0') {
            return;
        }
        if (wcschr(text, L'=') == nullptr) {
            file = text;
            return;
        }
        CAttributeParser::ForEachPair(text, [&](const std::wstring& name, const std::wstring& value) {
            if (name == L"file" || name == L"res") {
                file = value;
            } else if (name == L"dest") {
                const RECT r = CAttributeParser::ParseRect(value.c_str());
                // Moves the rectangle from item coordinates to DC coordinates and cuts it at the
                // right and bottom of the item. With an item of 100,50,200,80, a dest of
                // 10,5,300,20 becomes 110,55,200,70.
                rcDest = RECT{rcItem.left + r.left, rcItem.top + r.top, rcItem.left + r.right, rcItem.top + r.bottom};
                rcDest.right = std::min(rcDest.right, rcItem.right);
                rcDest.bottom = std::min(rcDest.bottom, rcItem.bottom);
            } else if (name == L"source") {
                rcSource = CAttributeParser::ParseRect(value.c_str());
                hasSource = true;
            } else if (name == L"corner") {
                rcCorner = CAttributeParser::ParseRect(value.c_str());
            } else if (name == L"fade") {
                // Clamping comes before the later cast to BYTE, which would otherwise wrap: 256
                // would turn into 0 and hide the image.
                fade = std::clamp(CAttributeParser::ParseInt(value.c_str()), 0, 255);
            }
        });
    };
    apply(pStrImage);
    apply(pStrModify);
    const TImageInfo* image = pManager->GetImageEx(file.c_str());
    if (image == nullptr) {
        return false;
    }
    // The default source needs the image size, so it can be set only after the lookup.
    if (!hasSource) {
        rcSource = RECT{0, 0, image->nX, image->nY};
    }
    // AlphaBlend fails when the source reaches outside the bitmap, so the far edges are limited to
    // the image. If that leaves the rectangle empty, DrawImage skips it.
    rcSource.right = std::min<LONG>(rcSource.right, image->nX);
    rcSource.bottom = std::min<LONG>(rcSource.bottom, image->nY);
    DrawImage(hDC, image, rcDest, rcPaint, rcSource, rcCorner, static_cast<BYTE>(fade));
    return true;
}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
    const BYTE alpha = static_cast<BYTE>(color >> 24);
    if (alpha == 0 || rc.right <= rc.left || rc.bottom <= rc.top) {
        return;
    }
    // An opaque colour needs no blending, so ExtTextOutW with no text fills the rectangle with the
    // background colour and no brush has to be made. The DC keeps that background colour
    // afterwards. Other alpha values go through GDI+, which blends them.
    if (alpha == 255) {
        SetBkColor(hDC, ToColorRef(color));
        ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
        return;
    }
    Gdiplus::Graphics graphics(hDC);
    Gdiplus::SolidBrush brush(ToGdiplus(color));
    graphics.FillRectangle(&brush, static_cast<INT>(rc.left), static_cast<INT>(rc.top),
                           static_cast<INT>(rc.right - rc.left), static_cast<INT>(rc.bottom - rc.top));
}

// Fills rc from dwFirst at the left or top to dwSecond at the right or bottom. The step count is
// ignored because GradientFill interpolates by itself.
void CRenderEngine::DrawGradient(HDC hDC, const RECT& rc, DWORD dwFirst, DWORD dwSecond, bool bVertical, int) {
    TRIVERTEX vertices[2] = {};
    vertices[0].x = rc.left;
    vertices[0].y = rc.top;
    // GradientFill takes 16-bit channels, so each 8-bit value moves into the high byte: a red of
    // 0x33 becomes 0x3300.
    vertices[0].Red = static_cast<COLOR16>(((dwFirst >> 16) & 0xFF) << 8);
    vertices[0].Green = static_cast<COLOR16>(((dwFirst >> 8) & 0xFF) << 8);
    vertices[0].Blue = static_cast<COLOR16>((dwFirst & 0xFF) << 8);
    vertices[0].Alpha = 0xFF00;
    vertices[1].x = rc.right;
    vertices[1].y = rc.bottom;
    vertices[1].Red = static_cast<COLOR16>(((dwSecond >> 16) & 0xFF) << 8);
    vertices[1].Green = static_cast<COLOR16>(((dwSecond >> 8) & 0xFF) << 8);
    vertices[1].Blue = static_cast<COLOR16>((dwSecond & 0xFF) << 8);
    vertices[1].Alpha = 0xFF00;
    // The two numbers are indexes into vertices, naming the upper-left and lower-right corners.
    GRADIENT_RECT gradient = {0, 1};
    GradientFill(hDC, vertices, 2, &gradient, 1, bVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

// Draws from the top-left to the bottom-right corner of rc, so a horizontal line needs equal top
// and bottom, and a vertical one equal left and right.
void CRenderEngine::DrawLine(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle) {
    if ((dwPenColor >> 24) == 0 || nSize <= 0) {
        return;
    }
    LOGBRUSH brush = {BS_SOLID, ToColorRef(dwPenColor), 0};
    // A geometric pen honours the flat end cap and keeps a dash style at widths above one pixel,
    // where a pen from CreatePen would turn solid.
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | static_cast<DWORD>(nStyle) | PS_ENDCAP_FLAT, static_cast<DWORD>(nSize),
                            &brush, 0, nullptr);
    HGDIOBJ old = SelectObject(hDC, pen);
    MoveToEx(hDC, rc.left, rc.top, nullptr);
    LineTo(hDC, rc.right, rc.bottom);
    SelectObject(hDC, old);
    DeleteObject(pen);
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle) {
    if ((dwPenColor >> 24) == 0 || nSize <= 0) {
        return;
    }
    // With the default solid style this is an inside-frame pen, so a thick outline grows inwards
    // and stays within rc. The hollow brush selected below keeps Rectangle from painting over the
    // interior.
    HPEN pen = CreatePen(nStyle | PS_INSIDEFRAME, nSize, ToColorRef(dwPenColor));
    HGDIOBJ oldPen = SelectObject(hDC, pen);
    HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(HOLLOW_BRUSH));
    Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
    SelectObject(hDC, oldBrush);
    SelectObject(hDC, oldPen);
    DeleteObject(pen);
}

// Works like DrawRect with rounded corners. The width and height are those of the whole corner
// ellipse, so 10 by 10 gives a corner radius of 5.
void CRenderEngine::DrawRoundRect(HDC hDC, const RECT& rc, int width, int height, int nSize, DWORD dwPenColor,
                                  int nStyle) {
    if ((dwPenColor >> 24) == 0 || nSize <= 0) {
        return;
    }
    HPEN pen = CreatePen(nStyle | PS_INSIDEFRAME, nSize, ToColorRef(dwPenColor));
    HGDIOBJ oldPen = SelectObject(hDC, pen);
    HGDIOBJ oldBrush = SelectObject(hDC, GetStockObject(HOLLOW_BRUSH));
    RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, width, height);
    SelectObject(hDC, oldBrush);
    SelectObject(hDC, oldPen);
    DeleteObject(pen);
}

void CRenderEngine::FillPolygon(HDC hDC, const POINT* points, int count, DWORD color) {
    if ((color >> 24) == 0 || count < 3) {
        return;
    }
    HBRUSH brush = CreateSolidBrush(ToColorRef(color));
    // Polygon also outlines the shape with the current pen, so a pen of the fill colour is
    // selected; otherwise the pen left in the DC would show around the edge.
    HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(color));
    HGDIOBJ oldBrush = SelectObject(hDC, brush);
    HGDIOBJ oldPen = SelectObject(hDC, pen);
    Polygon(hDC, points, count);
    SelectObject(hDC, oldPen);
    SelectObject(hDC, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// Places the triangle by its centre, in scaled units if there is a manager and in plain pixels if
// not. Unscaled, an item with right 100, top 0 and bottom 20 has its centre at 89,10 and the
// points 85,8, 93,8 and 89,13.
void CRenderEngine::DrawDropArrow(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, DWORD color) {
    const int size = pManager != nullptr ? pManager->ScaleValue(4) : 4;
    const int cx = rcItem.right - (pManager != nullptr ? pManager->ScaleValue(11) : 11);
    const int cy = (rcItem.top + rcItem.bottom) / 2;
    const POINT points[3] = {{cx - size, cy - size / 2}, {cx + size, cy - size / 2}, {cx, cy + size / 2 + 1}};
    FillPolygon(hDC, points, 3, color);
}

// Only the font is restored on return; the transparent background mode and the text colour stay
// set in the DC. The alpha of the colour is dropped, and ampersands are drawn as they are. With
// DT_CALCRECT in uStyle, rc is resized and nothing is drawn.
void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor,
                             int iFont, UINT uStyle) {
    if (hDC == nullptr || pManager == nullptr || pstrText == nullptr) {
        return;
    }
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, ToColorRef(dwTextColor));
    FontScope font(hDC, pManager->GetFont(iFont));
    ::DrawTextW(hDC, pstrText, -1, &rc, uStyle | DT_NOPREFIX);
}

SIZE CRenderEngine::GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCTSTR pstrText, int iFont, UINT uStyle) {
    SIZE size{};
    if (hDC == nullptr || pManager == nullptr || pstrText == nullptr) {
        return size;
    }
    FontScope font(hDC, pManager->GetFont(iFont));
    // DT_CALCRECT measures inside this box, so wrapping flags take effect only at a width of 9999.
    // The ellipsis flag is masked out to get the size of the full text, and a null argument yields
    // a zero size.
    RECT rc{0, 0, 9999, 9999};
    ::DrawTextW(hDC, pstrText, -1, &rc, (uStyle & ~static_cast<UINT>(DT_END_ELLIPSIS)) | DT_CALCRECT | DT_NOPREFIX);
    size.cx = rc.right - rc.left;
    size.cy = rc.bottom - rc.top;
    return size;
}

void CRenderEngine::DrawHtmlText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor,
                                 RECT*, CDuiString*, int& nLinkRects, int iFont, UINT uStyle) {
    nLinkRects = 0;
    if (hDC == nullptr || pManager == nullptr || pstrText == nullptr) {
        return;
    }
    // Declared ahead of the runs and font scopes, so it is destroyed after them and the handles
    // stay valid through layout and drawing.
    HtmlFonts fonts;
    // The bottom entries are the caller's font and colour and are never popped, so back() is valid
    // even with surplus end tags. The style counters below let tags nest: after two opening b tags
    // and one end tag the text is still bold.
    std::vector<int> fontStack{iFont};
    std::vector<COLORREF> colorStack{ToColorRef(dwTextColor)};
    int bold = 0;
    int italic = 0;
    int underline = 0;
    std::vector<HtmlLine> lines(1);
    auto currentFont = [&]() {
        return fonts.Get(pManager->GetFont(fontStack.back()), bold > 0, italic > 0, underline > 0);
    };
    auto addText = [&](const std::wstring& text, int spacing) {
        HtmlRun run;
        run.text = text;
        run.font = currentFont();
        run.color = colorStack.back();
        run.spacing = spacing;
        lines.back().runs.push_back(std::move(run));
    };

    std::wstring pending;
    // Text before a tag keeps the style in force before it.
    auto flush = [&]() {
        if (!pending.empty()) {
            addText(pending, 0);
            pending.clear();
        }
    };
    // Each pass either consumes a whole known tag or moves one character into pending. Known tags
    // call flush before they change any style.
    for (const wchar_t* p = pstrText; *p != L'\0';) {
        const wchar_t open = *p;
        std::wstring tag;
        const wchar_t* next = nullptr;
        if ((open == L'<' || open == L'{') && ReadTag(p + 1, open == L'<' ? L'>' : L'}', tag, next) && !tag.empty()) {
            const wchar_t kind = tag[0];
            const bool simple = tag.size() == 1;
            // An argument needs a letter, a blank and at least one more character, so "f 2" gives
            // the argument "2", while "f " is neither simple nor complete and is shown as text.
            const bool withArg = tag.size() > 2 && tag[1] == L' ';
            const std::wstring arg = withArg ? tag.substr(2) : std::wstring();
            bool known = true;
            if (kind == L'/' && tag.size() == 2 && wcschr(L"fcbiu", tag[1]) != nullptr) {
                flush();
                switch (tag[1]) {
                case L'f':
                    if (fontStack.size() > 1) {
                        fontStack.pop_back();
                    }
                    break;
                case L'c':
                    if (colorStack.size() > 1) {
                        colorStack.pop_back();
                    }
                    break;
                case L'b':
                    bold = std::max(0, bold - 1);
                    break;
                case L'i':
                    italic = std::max(0, italic - 1);
                    break;
                default:
                    underline = std::max(0, underline - 1);
                    break;
                }
            } else if (kind == L'f' && (simple || withArg)) {
                flush();
                fontStack.push_back(simple ? iFont : CAttributeParser::ParseInt(arg.c_str()));
            } else if (kind == L'c' && (simple || withArg)) {
                flush();
                colorStack.push_back(simple ? colorStack.front()
                                            : ToColorRef(CAttributeParser::ParseColor(arg.c_str())));
            } else if (simple && (kind == L'b' || kind == L'i' || kind == L'u')) {
                flush();
                ++(kind == L'b' ? bold : kind == L'i' ? italic : underline);
            } else if (simple && kind == L'n') {
                flush();
                lines.emplace_back();
            } else if (kind == L'x' && withArg) {
                flush();
                // The gap becomes a run with no text, and a negative amount counts as 0, which
                // layout then discards.
                addText(std::wstring(), std::max(0, CAttributeParser::ParseInt(arg.c_str())));
            } else {
                known = false;
            }
            if (known) {
                p = next;
                continue;
            }
        }
        // For an unknown tag only the opening bracket is taken here; the following characters are
        // read normally, so the whole tag appears in the output.
        pending += *p;
        ++p;
    }
    // Text after the last tag is still pending and would be lost without this call.
    flush();

    const int maxWidth = rc.right - rc.left;
    const bool wrap = (uStyle & DT_SINGLELINE) == 0 && (uStyle & DT_WORDBREAK) != 0;
    std::vector<HtmlLine> laid;
    const int defaultHeight = [&]() {
        TEXTMETRICW tm{};
        FontScope f(hDC, pManager->GetFont(iFont));
        GetTextMetricsW(hDC, &tm);
        return static_cast<int>(tm.tmHeight);
    }();
    // Splits each written line into as many laid lines as the width demands. Every written line
    // produces at least one, so two n tags in a row leave a blank line.
    for (auto& line : lines) {
        HtmlLine current;
        auto finish = [&]() {
            // A line without pieces has no metrics of its own, so it takes the height of the
            // default font.
            if (current.height == 0) {
                current.height = defaultHeight;
                current.ascent = defaultHeight * 4 / 5;
            }
            laid.push_back(std::move(current));
            current = HtmlLine();
        };
        for (auto& run : line.runs) {
            FontScope f(hDC, run.font);
            TEXTMETRICW tm{};
            GetTextMetricsW(hDC, &tm);
            std::wstring rest = run.text;
            // The body must run once even for empty text, because a gap run has no characters but
            // still adds width.
            do {
                HtmlRun piece = run;
                piece.ascent = tm.tmAscent;
                int fit = static_cast<int>(rest.size());
                SIZE size{run.spacing, tm.tmHeight};
                if (!rest.empty()) {
                    GetTextExtentPoint32W(hDC, rest.c_str(), static_cast<int>(rest.size()), &size);
                    // Only the space left on the line counts: with a width of 100 and 70 used, the
                    // text is cut at what fits into 30 pixels. The cut may fall between any two
                    // characters.
                    if (wrap && current.width + size.cx > maxWidth) {
                        INT fitted = 0;
                        GetTextExtentExPointW(hDC, rest.c_str(), static_cast<int>(rest.size()),
                                              std::max(0, maxWidth - current.width), &fitted, nullptr, &size);
                        fit = fitted;
                        // On an empty line at least one character is taken, however narrow the
                        // area, or the loop would never end. On a line already in use, a fit of 0
                        // closes the line and the text is tried again on the next.
                        if (fit == 0 && current.width == 0) {
                            fit = 1;
                        }
                        // The call above reports the extent of the whole string, so the part that
                        // fits is measured again.
                        GetTextExtentPoint32W(hDC, rest.c_str(), fit, &size);
                    }
                }
                piece.text = rest.substr(0, static_cast<size_t>(fit));
                piece.size = size;
                if (!piece.text.empty() || piece.spacing > 0) {
                    current.width += size.cx;
                    current.height = std::max<int>(current.height, tm.tmHeight);
                    current.ascent = std::max<int>(current.ascent, tm.tmAscent);
                    current.runs.push_back(std::move(piece));
                }
                rest.erase(0, static_cast<size_t>(fit));
                if (!rest.empty()) {
                    finish();
                }
            } while (!rest.empty());
        }
        finish();
    }

    int totalHeight = 0;
    int widest = 0;
    for (const auto& line : laid) {
        totalHeight += line.height;
        widest = std::max(widest, line.width);
    }
    // Wrapping has used the incoming width of rc, so a caller that measures wrapped text must set
    // rc.right first. The DC has not been drawn on at this point.
    if ((uStyle & DT_CALCRECT) != 0) {
        rc.right = rc.left + widest;
        rc.bottom = rc.top + totalHeight;
        return;
    }
    int y = rc.top;
    if ((uStyle & DT_VCENTER) != 0) {
        // Centres the block of lines: with top 10, bottom 70 and a total height of 20 it starts at
        // 30. A block taller than rc starts above it and is clipped at both ends.
        y = rc.top + (rc.bottom - rc.top - totalHeight) / 2;
    } else if ((uStyle & DT_BOTTOM) != 0) {
        y = rc.bottom - totalHeight;
    }
    const int saved = SaveDC(hDC);
    IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    SetBkMode(hDC, TRANSPARENT);
    for (const auto& line : laid) {
        int x = rc.left;
        if ((uStyle & DT_CENTER) != 0) {
            x = rc.left + (maxWidth - line.width) / 2;
        } else if ((uStyle & DT_RIGHT) != 0) {
            x = rc.right - line.width;
        }
        for (const auto& run : line.runs) {
            if (!run.text.empty()) {
                FontScope f(hDC, run.font);
                SetTextColor(hDC, run.color);
                // Lines up the baselines of mixed fonts: in a line with an ascent of 16, a run
                // with an ascent of 12 starts 4 pixels lower.
                TextOutW(hDC, x, y + line.ascent - run.ascent, run.text.c_str(), static_cast<int>(run.text.size()));
            }
            // Gap runs draw nothing but still move the position on.
            x += run.size.cx;
        }
        y += line.height;
    }
    RestoreDC(hDC, saved);
}
