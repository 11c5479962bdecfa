// The GDI wrappers: double buffering with CMemDC (straight and in a window's paint), fonts, the rectangle type and
// popup menus.
#include "MfcTestSupport.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

namespace {

// A 32-bit bitmap in a memory DC, for reading pixels back.
class PixelCanvas {
public:
    PixelCanvas(int width, int height) {
        m_dc.CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down: its first row in memory is the top row.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap.Attach(CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_old = m_dc.SelectObject(m_bitmap.m_hObject);
        m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    // Members are destroyed in reverse order, the bitmap before the DC, and GDI will not delete a
    // bitmap that is still selected into a DC. Putting the first object back here releases it in
    // time.
    ~PixelCanvas() { m_dc.SelectObject(m_old); }

    CDC& dc() { return m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
};

TEST(Gdi, MemDcDrawsOffScreenAndCopiesBackOnDestruction) {
    PixelCanvas canvas(100, 60);
    const CRect area(20, 10, 80, 50);
    {
        CMemDC mem(canvas.dc(), area);
        ASSERT_TRUE(mem.IsMemDC());
        EXPECT_NE(mem.GetSafeHdc(), canvas.dc().GetSafeHdc());
        // Logical (20,10) is the buffer's own (0,0), so drawing code needs no offset.
        EXPECT_EQ(mem.GetWindowOrg(), area.TopLeft());
        // The target's coordinates work unchanged.
        mem.FillSolidRect(area, RGB(200, 0, 0));
        mem.FillSolidRect(30, 20, 10, 10, RGB(0, 0, 200));
        // The buffer reaches the canvas when mem is destroyed at the end of this block; until then
        // the canvas stays white.
        EXPECT_EQ(canvas.At(25, 15), RGB(255, 255, 255));
    }
    EXPECT_EQ(canvas.At(25, 15), RGB(200, 0, 0));
    EXPECT_EQ(canvas.At(35, 25), RGB(0, 0, 200));
    // Right and bottom edges are exclusive: (79,49) is the last pixel of the area and (80,50) lies
    // just outside.
    EXPECT_EQ(canvas.At(79, 49), RGB(200, 0, 0));
    EXPECT_EQ(canvas.At(10, 5), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(80, 50), RGB(255, 255, 255));
}

TEST(Gdi, MemDcDrawsOnlyWhatTheTargetShows) {
    PixelCanvas canvas(100, 60);
    // The target shows only a band, as a paint of a small invalid part does.
    canvas.dc().IntersectClipRect(CRect(0, 20, 100, 30));
    {
        CMemDC mem(canvas.dc(), CRect(0, 0, 100, 60));
        mem.FillSolidRect(0, 0, 100, 60, RGB(200, 0, 0));
        EXPECT_EQ(mem.GetPixel(50, 25), RGB(200, 0, 0));
        // Outside the band the buffer stays as it was made: nothing is drawn there.
        EXPECT_NE(mem.GetPixel(50, 5), RGB(200, 0, 0));
        EXPECT_NE(mem.GetPixel(50, 45), RGB(200, 0, 0));
    }
    // GetPixel returns CLR_INVALID outside the clipping region, so the clip must go before (50,5)
    // can be compared with white.
    canvas.dc().SelectClipRgn(nullptr);
    EXPECT_EQ(canvas.At(50, 25), RGB(200, 0, 0));
    EXPECT_EQ(canvas.At(50, 5), RGB(255, 255, 255));
}

TEST(Gdi, DrawingOperationsReachThePixels) {
    PixelCanvas canvas(80, 40);
    CDC& dc = canvas.dc();
    CPen pen(PS_SOLID, 1, RGB(0, 128, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    ASSERT_NE(oldPen, nullptr);
    dc.MoveTo(0, 5);
    // LineTo leaves out its end point, so 80 covers the columns 0 to 79.
    dc.LineTo(80, 5);
    EXPECT_EQ(canvas.At(40, 5), RGB(0, 128, 0));
    // SelectObject hands back the pen it replaces. This proves that pen was the current one, and
    // also takes it out of the DC before its destructor runs.
    EXPECT_EQ(dc.SelectObject(oldPen)->m_hObject, pen.m_hObject);

    CBrush brush(RGB(10, 20, 30));
    // The frame is one pixel wide: (10,20) is on its left side, (20,20) is inside and stays white.
    dc.FrameRect(CRect(10, 10, 30, 30), &brush);
    EXPECT_EQ(canvas.At(10, 20), RGB(10, 20, 30));
    EXPECT_EQ(canvas.At(20, 20), RGB(255, 255, 255));
    dc.FillRect(CRect(40, 10, 50, 20), &brush);
    EXPECT_EQ(canvas.At(45, 15), RGB(10, 20, 30));
    dc.FillSolidRect(CRect(60, 10, 70, 20), RGB(1, 2, 3));
    // FillSolidRect leaves its colour behind as the DC's background colour.
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));

    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, L"宋体", &dc));
    LOGFONTW logFont{};
    font.GetLogFont(&logFont);
    // CreatePointFont takes tenths of a point, so 120 is 12 points. At 96 dpi the height is 96 *
    // 120 / 720 = 16, negative because it measures the characters and not the line cell.
    EXPECT_EQ(logFont.lfHeight, -MulDiv(dc.GetDeviceCaps(LOGPIXELSY), 120, 720));
    EXPECT_STREQ(logFont.lfFaceName, L"宋体");
    CFont* oldFont = dc.SelectObject(&font);
    const CSize extent = dc.GetTextExtent(CString(L"结算单"));
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
    dc.SelectObject(oldFont);
}

class CPaintedWnd : public CWnd {
public:
    int paints = 0;

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        // mem is declared after dc, so it is destroyed first and copies its buffer while the paint
        // DC is still open.
        CMemDC mem(dc, this);
        CRect client;
        GetClientRect(&client);
        mem.FillSolidRect(client, RGB(20, 40, 160));
        mem.SetBkMode(TRANSPARENT);
        mem.SetTextColor(RGB(255, 255, 255));
        CFont font;
        font.CreatePointFont(140, L"微软雅黑");
        CFont* old = mem.SelectObject(&font);
        CRect text = client;
        text.DeflateRect(10, 10);
        mem.DrawText(CString(L"双缓冲绘制 CMemDC 结算单"), text, DT_LEFT | DT_TOP | DT_SINGLELINE);
        // font is destroyed before mem, so it must be out of the DC by then.
        mem.SelectObject(old);
        ++paints;
    }
    // TRUE claims the background is erased, which keeps a default erase from flashing before
    // OnPaint fills the client area.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST(Gdi, WindowPaintsThroughMemDc) {
    CPaintedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"CMemDC", WS_POPUP | WS_VISIBLE, CRect(60, 60, 380, 120), nullptr, 0));
    wnd.UpdateWindow();
    ASSERT_TRUE(PumpUntil([&] { return wnd.paints > 0; }));
    const std::wstring png = SaveWindowPng(wnd.m_hWnd, L"mfc_memdc");
    ASSERT_FALSE(png.empty());
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
        // The inner block destroys the bitmap before GdiplusShutdown, after which no GDI+ object
        // may be used.
        Gdiplus::Bitmap saved(png.c_str());
        ASSERT_EQ(saved.GetLastStatus(), Gdiplus::Ok);
        int blue = 0;
        int white = 0;
        // Sampling every second pixel both ways is enough: a picture of 320 by 60 gives 160 * 30 =
        // 4800 samples.
        for (UINT y = 0; y < saved.GetHeight(); y += 2) {
            for (UINT x = 0; x < saved.GetWidth(); x += 2) {
                Gdiplus::Color c;
                saved.GetPixel(x, y, &c);
                // The fill must match exactly, but smoothed text has blended edges, so white is a
                // range.
                blue += c.GetR() == 20 && c.GetG() == 40 && c.GetB() == 160;
                white += c.GetR() > 200 && c.GetG() > 200 && c.GetB() > 200;
            }
        }
        EXPECT_GT(blue, 3000);
        EXPECT_GT(white, 20);
    }
    Gdiplus::GdiplusShutdown(token);
}

struct RectCase {
    const char* name;
    CRect actual;
    CRect expected;
};

TEST(Gdi, RectArithmetic) {
    const CRect r(10, 20, 110, 70);
    CRect deflated = r;
    // Left, top, right and bottom in turn: 10+1, 20+2, 110-3, 70-4 gives (11,22,107,66).
    deflated.DeflateRect(1, 2, 3, 4);
    CRect inflated = r;
    inflated.InflateRect(5, 5);
    CRect moved = r;
    moved.MoveToXY(0, 0);
    CRect normalized(50, 60, 10, 20);
    normalized.NormalizeRect();
    const RectCase cases[] = {
        {"deflate", deflated, CRect(11, 22, 107, 66)},
        {"inflate", inflated, CRect(5, 15, 115, 75)},
        {"offset", r + CPoint(1, 1), CRect(11, 21, 111, 71)},
        {"move", moved, CRect(0, 0, 100, 50)},
        {"intersect", r & CRect(0, 0, 50, 50), CRect(10, 20, 50, 50)},
        {"union", r | CRect(0, 0, 5, 5), CRect(0, 0, 110, 70)},
        {"normalize", normalized, CRect(10, 20, 50, 60)},
        {"point and size", CRect(CPoint(3, 4), CSize(10, 20)), CRect(3, 4, 13, 24)},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_EQ(r.BottomRight(), CPoint(110, 70));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(110, 70)));
    EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
    EXPECT_EQ(CPoint(1, 2) - CPoint(3, 5), CPoint(-2, -3));
    EXPECT_EQ(CSize(4, 5) + CSize(1, 1), CSize(5, 6));
}

// TrackPopupMenu runs its own message loop until the menu closes, and that loop dispatches this
// timer. Killing the timer first makes it a single shot.
void CALLBACK CloseMenu(HWND hWnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hWnd, id);
    EndMenu();
}

TEST(Gdi, PopupMenuIsBuiltAndTracked) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 501, L"撤单");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 502, L"改价");
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    // The separator takes position 1, so the second command is at position 2.
    EXPECT_EQ(menu.GetMenuItemID(2), 502u);
    wchar_t text[16] = {};
    menu.GetMenuString(501, text, 16, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"撤单");

    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"菜单", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    owner.SetForegroundWindow();
    // Set before tracking, because TrackPopupMenu does not return while the menu is open.
    owner.SetTimer(77, 100, &CloseMenu);
    // Dismissed without a choice: no command.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 20, 20, &owner), 0);

    // The object gives up its handle in DestroyMenu, so a copy is kept to ask Windows whether the
    // menu is gone.
    HMENU handle = menu.GetSafeHmenu();
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(IsMenu(handle));
}

} // namespace
