#include "DuiTestHelpers.h"

#include "CControlUI.h"
#include "CPaintManagerUI.h"
#include "WindowCapture.h"

#include <gdiplus.h>

#include <memory>

namespace {

bool PngEncoder(CLSID* clsid) {
    UINT count = 0;
    UINT bytes = 0;
    Gdiplus::GetImageEncodersSize(&count, &bytes);
    std::vector<BYTE> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, bytes, encoders);
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(encoders[i].MimeType, L"image/png") == 0) {
            *clsid = encoders[i].Clsid;
            return true;
        }
    }
    return false;
}

// A 32 × 16 strip: left half red, right half blue, so source rectangles can be told apart.
void WriteTestImage(const std::wstring& path) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
        Gdiplus::Bitmap bitmap(32, 16, PixelFormat32bppARGB);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                bitmap.SetPixel(x, y, x < 16 ? Gdiplus::Color(255, 220, 30, 30) : Gdiplus::Color(255, 30, 60, 220));
            }
        }
        CLSID png{};
        if (PngEncoder(&png)) {
            bitmap.Save(path.c_str(), &png, nullptr);
        }
    }
    Gdiplus::GdiplusShutdown(token);
}

} // namespace

std::wstring PrepareSkinFolder() {
    const std::wstring folder = TestScratchDir() + L"\\duilib_skin\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    wchar_t source[MAX_PATH] = {};
    GetEnvironmentVariableW(L"CTP_SOURCE_DIR", source, MAX_PATH);
    const std::wstring skins = std::wstring(source) + L"\\tests\\platform\\duilib\\skin\\";
    for (const wchar_t* name :
         {L"AllControls.xml", L"ChildPart.xml", L"Modal.xml", L"VirtualList.xml", L"Grid.xml", L"Separator.xml"}) {
        CopyFileW((skins + name).c_str(), (folder + name).c_str(), FALSE);
    }
    WriteTestImage(folder + L"test_image.png");
    CPaintManagerUI::SetResourcePath(folder.c_str());
    return folder;
}

void PumpPending(DWORD quietMs) {
    ULONGLONG quietSince = GetTickCount64();
    for (;;) {
        MSG msg;
        bool any = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            any = true;
            if (!CPaintManagerUI::TranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (any) {
            quietSince = GetTickCount64();
        } else if (GetTickCount64() - quietSince >= quietMs) {
            return;
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
    }
}

POINT CenterOf(CControlUI* control) {
    const RECT& rc = control->GetPos();
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void ClickControl(HWND paintWindow, CControlUI* control, bool doubleClick) {
    const POINT pt = CenterOf(control);
    const LPARAM at = MAKELPARAM(pt.x, pt.y);
    SendMessageW(paintWindow, WM_MOUSEMOVE, 0, at);
    SendMessageW(paintWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(paintWindow, WM_LBUTTONUP, 0, at);
    if (doubleClick) {
        SendMessageW(paintWindow, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(paintWindow, WM_LBUTTONUP, 0, at);
    }
    PumpPending();
}

ClientPixels CaptureClient(HWND window) {
    ClientPixels result;
    RECT rc{};
    GetClientRect(window, &rc);
    result.width = rc.right;
    result.height = rc.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = result.width;
    info.bmiHeader.biHeight = -result.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    GdiFlush();
    const auto* data = static_cast<const DWORD*>(bits);
    result.pixels.assign(data, data + static_cast<size_t>(result.width) * result.height);
    for (auto& p : result.pixels) {
        p &= 0x00FFFFFF;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return result;
}
