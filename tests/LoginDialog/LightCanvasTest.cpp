/*
 * Checks that drawing through CLightCanvas leaves a device context as it was handed over, and that
 * lines and strip frames land on the expected pixels. The fixture selects known objects and
 * colours into an off-screen DC; a test draws into it and then reads back single pixels or the
 * selected handles. The canvas may keep its own objects selected until Restore or its destructor
 * runs, while the pen of DrawLine and a font passed to DrawText are undone within the call.
 */
#include "CLightCanvas.h"
#include "CSysDPI.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A 60 × 40 white memory DC with its own pen, brush, font, colours and mode, as a paint hands it over.
class CanvasTest : public testing::Test {
protected:
    void SetUp() override {
        HDC screen = GetDC(nullptr);
        m_dc.Attach(CreateCompatibleDC(screen));
        // Made compatible with the screen, not with the memory DC: a new memory DC holds a 1 × 1
        // monochrome bitmap, and a bitmap compatible with that would be monochrome too, so the
        // colour checks would fail.
        m_bitmap = CreateCompatibleBitmap(screen, 60, 40);
        ReleaseDC(nullptr, screen);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        RECT all{0, 0, 60, 40};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        m_pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        m_brush = CreateSolidBrush(RGB(4, 5, 6));
        m_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
        SelectObject(m_dc, m_pen);
        SelectObject(m_dc, m_brush);
        SelectObject(m_dc, m_font);
        SetTextColor(m_dc, RGB(7, 8, 9));
        SetBkColor(m_dc, RGB(10, 11, 12));
        SetBkMode(m_dc, OPAQUE);
    }
    // GDI objects have to leave the DC before they are deleted, so the old bitmap and stock
    // objects take their places first. The DC itself goes later, with m_dc.
    void TearDown() override {
        SelectObject(m_dc, m_oldBitmap);
        SelectObject(m_dc, GetStockObject(BLACK_PEN));
        SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
        SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
        for (HGDIOBJ object : {static_cast<HGDIOBJ>(m_bitmap), static_cast<HGDIOBJ>(m_pen),
                               static_cast<HGDIOBJ>(m_brush), static_cast<HGDIOBJ>(m_font)}) {
            DeleteObject(object);
        }
    }

    // Compares handles, not attributes: an equal-looking copy of the pen or font left in the DC
    // still fails.
    void ExpectHandedOverState() {
        EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), m_pen);
        EXPECT_EQ(GetCurrentObject(m_dc, OBJ_BRUSH), m_brush);
        EXPECT_EQ(GetCurrentObject(m_dc, OBJ_FONT), m_font);
        EXPECT_EQ(GetTextColor(m_dc), RGB(7, 8, 9));
        EXPECT_EQ(GetBkColor(m_dc), RGB(10, 11, 12));
        EXPECT_EQ(GetBkMode(m_dc), OPAQUE);
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }

    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HPEN m_pen = nullptr;
    HBRUSH m_brush = nullptr;
    HFONT m_font = nullptr;
};

TEST_F(CanvasTest, RestorePutsEverythingBackOnceAndFreesTheCanvasObjects) {
    HFONT palette = CreateFontW(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    CLightCanvas canvas(&m_dc);
    canvas.SetFont(palette);
    const HGDIOBJ firstCopy = GetCurrentObject(m_dc, OBJ_FONT);
    canvas.SetFont(palette);
    const HGDIOBJ secondCopy = GetCurrentObject(m_dc, OBJ_FONT);
    // The canvas draws with copies: the palette's font is never left in the DC.
    EXPECT_NE(firstCopy, palette);
    EXPECT_NE(secondCopy, palette);
    // GetObjectType gives 0 for a handle that is no longer valid: choosing the second font has
    // already freed the first copy.
    EXPECT_EQ(GetObjectType(firstCopy), 0u);
    canvas.SetTextColor(RGB(200, 0, 0));
    // Two changes in a row: Restore has to go back to (7, 8, 9), the colour before the first one,
    // not to (200, 0, 0).
    canvas.SetTextColor(RGB(0, 200, 0));
    canvas.FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 0, 200));
    canvas.FrameRect(CRect(10, 10, 30, 30), RGB(0, 100, 0));
    // FrameRect leaves the canvas's pen selected, so its handle can be read here and checked for
    // deletion after Restore.
    const HGDIOBJ framePen = GetCurrentObject(m_dc, OBJ_PEN);
    canvas.DrawText(L"A", CRect(30, 0, 60, 20), DT_SINGLELINE);
    EXPECT_EQ(GetBkMode(m_dc), TRANSPARENT);

    canvas.Restore();
    ExpectHandedOverState();
    EXPECT_EQ(GetObjectType(secondCopy), 0u);
    EXPECT_EQ(GetObjectType(framePen), 0u);
    // The font passed in still belongs to the caller: Restore frees the copies only, and the test
    // deletes the original.
    EXPECT_EQ(GetObjectType(palette), static_cast<DWORD>(OBJ_FONT));

    // What the paint does after the first Restore stays: the second one has nothing saved.
    SetTextColor(m_dc, RGB(99, 99, 99));
    canvas.Restore();
    EXPECT_EQ(GetTextColor(m_dc), RGB(99, 99, 99));
    SetTextColor(m_dc, RGB(7, 8, 9));
    ExpectHandedOverState();
    DeleteObject(palette);
}

TEST_F(CanvasTest, TheDestructorRestoresAndTextFontsLastOneCall) {
    HFONT palette = CreateFontW(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    {
        CLightCanvas canvas(&m_dc);
        canvas.DrawText(L"B", CRect(0, 0, 30, 20), DT_SINGLELINE, palette);
        // A font given as an argument holds for this call only: the DC has its own font back
        // without a Restore.
        EXPECT_EQ(GetCurrentObject(m_dc, OBJ_FONT), m_font);
        canvas.SetTextColor(RGB(1, 1, 1));
        canvas.FillSolidRect(CRect(0, 0, 5, 5), RGB(2, 2, 2));
    }
    ExpectHandedOverState();
    DeleteObject(palette);
}

TEST_F(CanvasTest, DrawLineTakesAnEndPointOrRunsFromTheCurrentPosition) {
    CLightCanvas canvas(&m_dc);
    canvas.DrawLine(2, 5, RGB(255, 0, 0), 1, 20, 5);
    EXPECT_EQ(Pixel(2, 5), RGB(255, 0, 0));
    // GDI leaves out the end point of a line: from x 2 to x 20 the last painted pixel is 19, and
    // 20 stays white.
    EXPECT_EQ(Pixel(19, 5), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(20, 5), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(10, 6), RGB(255, 255, 255));
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), m_pen);

    // Without an end point the line starts at the DC's current position, so that is set first. The
    // line to x 15 paints 0 to 14 and moves the position on to (15, 10).
    MoveToEx(m_dc, 0, 10, nullptr);
    canvas.DrawLine(15, 10, RGB(0, 0, 255), 1);
    EXPECT_EQ(Pixel(0, 10), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(14, 10), RGB(0, 0, 255));
    POINT at{};
    GetCurrentPositionEx(m_dc, &at);
    EXPECT_EQ(at.x, 15);
    EXPECT_EQ(at.y, 10);

    // A negative x2 or y2 is no end point either.
    canvas.DrawLine(15, 30, RGB(0, 255, 0), 3, -1, 12);
    // The stroke ran from (15, 10), where the previous line ended, down to (15, 30), so it covers
    // y 20.
    EXPECT_EQ(Pixel(15, 20), RGB(0, 255, 0));
    EXPECT_EQ(Pixel(2, 12), RGB(255, 255, 255));
    EXPECT_EQ(GetCurrentObject(m_dc, OBJ_PEN), m_pen);
}

// A strip of three 16 × 16 frames: red, green, blue.
std::unique_ptr<Gdiplus::Bitmap> ThreeFrameStrip() {
    auto strip = std::make_unique<Gdiplus::Bitmap>(48, 16, PixelFormat32bppARGB);
    const Gdiplus::Color colours[] = {Gdiplus::Color(255, 255, 0, 0), Gdiplus::Color(255, 0, 255, 0),
                                      Gdiplus::Color(255, 0, 0, 255)};
    for (int x = 0; x < 48; ++x) {
        for (int y = 0; y < 16; ++y) {
            // Integer division picks the frame's colour: x 0 to 15 gives 0, 16 to 31 gives 1 and
            // 32 to 47 gives 2.
            strip->SetPixel(x, y, colours[x / 16]);
        }
    }
    return strip;
}

TEST_F(CanvasTest, DrawImageFrameCentresOneFrameOfTheStrip) {
    if (g_pDPI->GetEffectivePercent() != 100) {
        GTEST_SKIP() << "the frames are measured at 100 %";
    }
    const auto strip = ThreeFrameStrip();
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    const COLORREF white = RGB(255, 255, 255);
    struct Case {
        CRect rect;
        int frame;
        int alignment;
        int left; // where the 16 × 16 frame lands
        int top;
    };
    // Alignment 0 centres both ways: in (4, 2, 44, 32) the left is 4 + (40 - 16) / 2 = 16 and the
    // top 2 + (30 - 16) / 2 = 9. In the narrow rectangle the left is 30 + (10 - 16) / 2 = 27.
    // Alignment 1 keeps the rectangle's left edge, 10, and centres only vertically: (40 - 16) / 2
    // = 12.
    const Case cases[] = {
        {CRect(0, 0, 16, 16), 0, 0, 0, 0},
        {CRect(0, 0, 16, 16), 2, 0, 0, 0},
        {CRect(4, 2, 44, 32), 1, 0, 16, 9},
        // Narrower than the frame: a negative offset, neither clipped nor shrunk.
        {CRect(30, 0, 40, 16), 1, 0, 27, 0},
        {CRect(10, 0, 50, 40), 0, 1, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " in " << c.rect.left << "," << c.rect.top);
        RECT all{0, 0, 60, 40};
        // Wiped before each case, or colour left by the previous frame would spoil the checks for
        // white neighbours.
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const CSize drawn = DrawImageFrame(&m_dc, strip.get(), c.rect, c.frame, 3, c.alignment);
        EXPECT_EQ(drawn, CSize(16, 16));
        const COLORREF colour = colours[c.frame];
        EXPECT_EQ(Pixel(c.left, c.top), colour);
        EXPECT_EQ(Pixel(c.left + 15, c.top + 15), colour);
        // At the bitmap's edge there is no neighbour to read: GetPixel would return CLR_INVALID,
        // not white.
        if (c.left > 0) {
            EXPECT_EQ(Pixel(c.left - 1, c.top + 8), white);
        }
        EXPECT_EQ(Pixel(c.left + 16, c.top + 8), white);
        if (c.top > 0) {
            EXPECT_EQ(Pixel(c.left + 8, c.top - 1), white);
        }
    }
    // A null image is accepted and reported as an empty size.
    EXPECT_EQ(DrawImageFrame(&m_dc, nullptr, CRect(0, 0, 16, 16), 0, 3, 0), CSize(0, 0));
}

} // namespace
