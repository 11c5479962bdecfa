#pragma once

#include "CControlUI.h"

#include <windows.h>

// What a control paints, drawn into a bitmap of the given size (in the coordinates of its window) and read back
// pixel by pixel.
class PaintedControl {
public:
    PaintedControl(CControlUI& control, int width, int height) : m_width(width) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
        control.DoPaint(m_dc, RECT{0, 0, width, height});
        ::GdiFlush();
    }
    ~PaintedControl() {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    PaintedControl(const PaintedControl&) = delete;
    PaintedControl& operator=(const PaintedControl&) = delete;

    // 0xRRGGBB
    DWORD At(int x, int y) const { return m_bits[y * m_width + x] & 0xFFFFFF; }

private:
    int m_width;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};
