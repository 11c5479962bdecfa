/*
 * Captures what windows show, pumps messages while a test waits, and picks the folders tests write
 * to. A saved picture is copied from the window's own DC into a bitmap and encoded by GDI+, while
 * the pixel read-out copies the window's rectangle from the screen DC, so the two can differ when
 * another window lies on top. Neither capture runs a message loop, so posted work must be pumped
 * before it can show.
 */
#include "WindowCapture.h"

#include <gdiplus.h>

#include <memory>
#include <vector>

namespace {

// Finds the PNG encoder by its MIME type; clsid is written only when the answer is true.
bool PngEncoderClsid(CLSID* clsid) {
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) {
        return false;
    }
    // The size is in bytes and covers the strings the entries point to as well as the entries, so
    // the buffer must outlive the search.
    std::vector<BYTE> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok) {
        return false;
    }
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(encoders[i].MimeType, L"image/png") == 0) {
            *clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

// GDI+ is started for the capture only, so tests need no set-up of their own.
class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    ~GdiplusSession() {
        // Shutdown needs the token of a start that succeeded.
        if (ok_) {
            Gdiplus::GdiplusShutdown(token_);
        }
    }
    bool ok() const { return ok_; }

private:
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

} // namespace

std::wstring TestArtifactsDir() {
    wchar_t buffer[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableW(L"CTP_TEST_ARTIFACTS", buffer, MAX_PATH);
    // The call returns 0 when the variable is missing and the needed size when the value does not
    // fit; both fall back to the current directory.
    std::wstring dir = (n > 0 && n < MAX_PATH) ? std::wstring(buffer) : std::wstring(L".");
    // An existing folder only makes this call fail, which is ignored; it creates just the last
    // level of the path.
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

std::wstring TestScratchDir() {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, buffer);
    return (n > 0 && n < MAX_PATH) ? std::wstring(buffer) : std::wstring(L".");
}

std::wstring SaveWindowPng(HWND window, const wchar_t* name) {
    RECT rect{};
    if (!IsWindow(window) || !GetWindowRect(window, &rect)) {
        return {};
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return {};
    }
    // Declared ahead of the image so that GDI+ shuts down only after the image is destroyed.
    GdiplusSession gdiplus;
    if (!gdiplus.ok()) {
        return {};
    }

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Wine keeps each window's pixels in a surface of its own, so the window DC reads them even
    // when another window covers it; PrintWindow would only get what WM_PRINTCLIENT draws.
    UpdateWindow(window);
    HDC source = GetWindowDC(window);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    ReleaseDC(window, source);
    // GDI+ must not be given a bitmap that is still selected into a DC.
    SelectObject(memory, old);

    std::wstring path = TestArtifactsDir() + L"\\" + name + L".png";
    bool saved = false;
    CLSID png{};
    if (PngEncoderClsid(&png)) {
        auto image = std::make_unique<Gdiplus::Bitmap>(bitmap, nullptr);
        saved = image->Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved ? path : std::wstring();
}

bool PumpMessagesUntil(bool (*done)(void*), void* context, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!done(context)) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return false;
        }
        // Sleeps until input or the deadline: at most 70 ms when 30 of 100 have passed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
        MSG msg;
        // Empties the queue, since the wait above does not wake again for messages already seen
        // there.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

std::vector<DWORD> ScreenPixels(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    // Copied out because the DIB's memory goes with DeleteObject; at 32 bits a pixel the rows have
    // no padding.
    std::vector<DWORD> shown(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    for (DWORD& pixel : shown) {
        // Clears the high byte, which carries no colour: 0xFF112233 becomes 0x112233.
        pixel &= 0xFFFFFF;
    }
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return shown;
}
