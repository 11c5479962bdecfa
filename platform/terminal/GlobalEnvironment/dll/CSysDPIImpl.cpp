/*
 * Converts the screen's horizontal DPI to a percentage: 120 gives 120 * 100 / 96 = 125.
 */
#include "CSysDPIImpl.h"

int CSysDPIImpl::ReadSystemPercent() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return 100;
    }
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? MulDiv(dpi, 100, 96) : 100;
}
