/*
 * Gives the Win32 point, size and rectangle structures constructors, arithmetic and comparison.
 * The classes add no data members and no virtual functions, so their objects can go straight to
 * Win32 calls and be viewed as one another's parts. Compound operators and the Offset, Inflate,
 * Deflate and Move methods change the object in place, whereas the binary operators return a new
 * value. CRect leaves most of its geometry to the Win32 functions of the same names and follows
 * their rules for empty rectangles.
 */
#pragma once

#include <windows.h>

class CSize;
class CRect;

// POINT with the MFC conveniences; it stays layout-compatible with POINT so it can be passed to Win32 as is.
class CPoint : public tagPOINT {
public:
    CPoint() noexcept : tagPOINT{0, 0} {}
    CPoint(int initX, int initY) noexcept : tagPOINT{initX, initY} {}
    // Implicit on purpose of use: a function that fills a plain POINT can return it as a CPoint.
    CPoint(POINT initPt) noexcept : tagPOINT(initPt) {}
    explicit CPoint(SIZE initSize) noexcept : tagPOINT{initSize.cx, initSize.cy} {}
    // Unpacks the coordinates of a mouse message. The casts to short keep the sign, which matters
    // left of or above the origin: 0x0014FFF6 gives x = -10 and y = 20, where the bare low word
    // would give 65526.
    explicit CPoint(LPARAM dwPoint) noexcept
        : tagPOINT{static_cast<short>(LOWORD(dwPoint)), static_cast<short>(HIWORD(dwPoint))} {}

    void Offset(int xOffset, int yOffset) noexcept {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) noexcept { Offset(point.x, point.y); }
    void SetPoint(int X, int Y) noexcept {
        x = X;
        y = Y;
    }

    bool operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const noexcept { return !(*this == point); }
    CPoint& operator+=(POINT point) noexcept {
        Offset(point);
        return *this;
    }
    CPoint& operator-=(POINT point) noexcept {
        Offset(-point.x, -point.y);
        return *this;
    }
    CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
    CPoint operator-(POINT point) const noexcept { return CPoint(x - point.x, y - point.y); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
};

class CSize : public tagSIZE {
public:
    CSize() noexcept : tagSIZE{0, 0} {}
    CSize(int initCX, int initCY) noexcept : tagSIZE{initCX, initCY} {}
    CSize(SIZE initSize) noexcept : tagSIZE(initSize) {}
    // Explicit, so a position turns into a size only where the caller says so.
    explicit CSize(POINT initPt) noexcept : tagSIZE{initPt.x, initPt.y} {}

    void SetSize(int CX, int CY) noexcept {
        cx = CX;
        cy = CY;
    }
    bool operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const noexcept { return !(*this == size); }
    CSize& operator+=(SIZE size) noexcept {
        cx += size.cx;
        cy += size.cy;
        return *this;
    }
    CSize& operator-=(SIZE size) noexcept {
        cx -= size.cx;
        cy -= size.cy;
        return *this;
    }
    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
};

// RECT with the MFC conveniences; right and bottom are exclusive, as in Win32.
class CRect : public tagRECT {
public:
    CRect() noexcept : tagRECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) noexcept : tagRECT{l, t, r, b} {}
    CRect(const RECT& srcRect) noexcept : tagRECT(srcRect) {}
    // The pointer is read at once and must not be null.
    CRect(LPCRECT lpSrcRect) noexcept : tagRECT(*lpSrcRect) {}
    // The size is added to the corner: point (10, 20) with size (30, 40) gives 10, 20, 40, 60.
    CRect(POINT point, SIZE size) noexcept : tagRECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) noexcept : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when left lies beyond right; NormalizeRect puts the edges in order first.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    // Views the first two fields, left and top, as a point. The result refers into the rectangle,
    // so writing to it moves that corner, and it must not outlive the rectangle.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(this); }
    // One CPoint further on lie right and bottom; this relies on the field order of RECT and on
    // CPoint having exactly the size of POINT.
    CPoint& BottomRight() noexcept { return *(reinterpret_cast<CPoint*>(this) + 1); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(this); }
    const CPoint& BottomRight() const noexcept { return *(reinterpret_cast<const CPoint*>(this) + 1); }
    // Integer division drops the half: edges 0 and 5 give 2.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Lets a CRect be passed by name, without &, where Win32 expects a rectangle pointer.
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    // True for any rectangle without area, including one with swapped edges. 5, 5, 5, 9 is empty,
    // but not null in the sense of IsRectNull.
    bool IsRectEmpty() const noexcept { return ::IsRectEmpty(this) != FALSE; }
    bool IsRectNull() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Points on the left and top edges are inside, those on the right and bottom edges are
    // outside. A rectangle with swapped edges contains no point.
    bool PtInRect(POINT point) const noexcept { return ::PtInRect(this, point) != FALSE; }

    void SetRect(int x1, int y1, int x2, int y2) noexcept { ::SetRect(this, x1, y1, x2, y2); }
    void SetRect(POINT topLeft, POINT bottomRight) noexcept {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() noexcept { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT lpSrcRect) noexcept { ::CopyRect(this, lpSrcRect); }
    bool EqualRect(LPCRECT lpRect) const noexcept { return ::EqualRect(this, lpRect) != FALSE; }

    // Moves both edges of each axis outward, so the width grows by 2 * x and the height by 2 * y.
    // Negative values shrink it.
    void InflateRect(int x, int y) noexcept { ::InflateRect(this, x, y); }
    void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
    // Takes a distance for each side, all counted outward: 10, 10, 20, 20 inflated by 1, 2, 3, 4
    // becomes 9, 8, 23, 24.
    void InflateRect(int l, int t, int r, int b) noexcept {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // The argument is not an area here: its four fields are the distances for the four sides.
    void InflateRect(LPCRECT lpRect) noexcept { InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    void DeflateRect(int x, int y) noexcept { ::InflateRect(this, -x, -y); }
    void DeflateRect(SIZE size) noexcept { DeflateRect(size.cx, size.cy); }
    // The mirror of the four-sided InflateRect. Nothing stops the edges from crossing when the
    // distances exceed the size.
    void DeflateRect(int l, int t, int r, int b) noexcept {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }
    void DeflateRect(LPCRECT lpRect) noexcept { DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    void OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }
    void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
    void MoveToX(int x) noexcept {
        // Right has to be computed while left still holds the old value, since Width reads both.
        // Moving 10..30 to 50 sets right to 20 + 50 = 70 and then left to 50; in the other order
        // the width would come out as -20.
        right = Width() + x;
        left = x;
    }
    void MoveToY(int y) noexcept {
        // Same order as in MoveToX: the height is taken before top changes.
        bottom = Height() + y;
        top = y;
    }
    void MoveToXY(int x, int y) noexcept {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }
    // Swaps edges that are the wrong way round, as when a rectangle is dragged from its lower
    // right corner. Each axis is handled on its own: 30, 5, 10, 15 becomes 10, 5, 30, 15.
    void NormalizeRect() noexcept {
        if (left > right) {
            const LONG t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            const LONG t = top;
            top = bottom;
            bottom = t;
        }
    }
    // Answers false when the two do not overlap, and this rectangle is then set to empty.
    // Rectangles that merely share an edge do not overlap.
    bool IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
        return ::IntersectRect(this, lpRect1, lpRect2) != FALSE;
    }
    // The smallest rectangle around both. An empty source is ignored, so a union can be built up
    // starting from an empty rectangle; the answer is false when both are empty.
    bool UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept { return ::UnionRect(this, lpRect1, lpRect2) != FALSE; }

    CRect& operator=(const RECT& srcRect) noexcept {
        ::CopyRect(this, &srcRect);
        return *this;
    }
    // Compares the four coordinates, so two empty rectangles at different places are not equal.
    bool operator==(const RECT& rect) const noexcept { return EqualRect(&rect); }
    bool operator!=(const RECT& rect) const noexcept { return !EqualRect(&rect); }
    CRect& operator+=(POINT point) noexcept {
        OffsetRect(point);
        return *this;
    }
    CRect& operator-=(POINT point) noexcept {
        OffsetRect(-point.x, -point.y);
        return *this;
    }
    CRect& operator&=(const RECT& rect) noexcept {
        ::IntersectRect(this, this, &rect);
        return *this;
    }
    CRect& operator|=(const RECT& rect) noexcept {
        ::UnionRect(this, this, &rect);
        return *this;
    }
    // Shifts a copy by the point; the size stays the same.
    CRect operator+(POINT point) const noexcept {
        CRect rect(*this);
        rect.OffsetRect(point);
        return rect;
    }
    CRect operator-(POINT point) const noexcept {
        CRect rect(*this);
        rect.OffsetRect(-point.x, -point.y);
        return rect;
    }
    // Yields an empty rectangle when the two do not overlap.
    CRect operator&(const RECT& rect2) const noexcept {
        CRect rect;
        ::IntersectRect(&rect, this, &rect2);
        return rect;
    }
    CRect operator|(const RECT& rect2) const noexcept {
        CRect rect;
        ::UnionRect(&rect, this, &rect2);
        return rect;
    }
};

// Passing these objects as Win32 structures, and the casts in TopLeft and BottomRight, depend on
// equal sizes; a data member or a virtual function added to one of the classes stops the build
// here.
static_assert(sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE) && sizeof(CRect) == sizeof(RECT));
