#include "TradeWindowTesting.h"

#include "CEditUI.h"
#include "ColorConfig.h"
#include "GuiTesting.h"
#include "ResLoadColor.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// What a window shows, read back from its own device context (0xRRGGBB, row by row).
std::vector<DWORD> ShownPixels(HWND window, int& width, int& height) {
    RECT client{};
    GetClientRect(window, &client);
    width = client.right;
    height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* raw = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = raw[i] & 0xFFFFFF;
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return pixels;
}

int Brightness(DWORD rgb) {
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

using NativeEditColoursTest = TradeWindowTest;

// While the user types, the code, price and volume boxes show the native edit over themselves: it has to look like
// the box, in the skin's background with the skin's text colour.
TEST_F(NativeEditColoursTest, TheTypingFieldTakesTheSkinsColours) {
    for (const int skin : {1, 2}) {
        ColorConfig::GetInstance()->SetClientSkinColorNotSave(skin);
        ResLoadColor::SetControlColor(skin, &Manager());
        for (const wchar_t* name : {L"Edt_Title_Search", L"priceEdit", L"numberEdit"}) {
            SCOPED_TRACE(testing::Message() << "skin " << skin << " " << testing::PrintToString(std::wstring(name)));
            auto* edit = static_cast<CEditUI*>(Control(name));
            ASSERT_NE(edit, nullptr);
            if (std::wstring(name) == L"numberEdit") {
                // A field whose skin names no ground of its own takes the box's.
                edit->SetNativeEditBkColor(0);
            }
            SetForegroundWindow(m_host);
            edit->SetFocus();
            ASSERT_TRUE(GuiTesting::Pump([edit] { return edit->IsFocusOnAndEditCanInput(); }));
            HWND native = edit->GetNativeEditHWND();
            SetWindowTextW(native, L"8888");
            // The caret and the selection are not what is looked at.
            SendMessageW(native, EM_SETSEL, static_cast<WPARAM>(-1), 0);
            HideCaret(native);
            RedrawWindow(native, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            int width = 0;
            int height = 0;
            const std::vector<DWORD> pixels = ShownPixels(native, width, height);
            ASSERT_FALSE(pixels.empty());
            std::map<DWORD, int> counts;
            for (const DWORD pixel : pixels) {
                ++counts[pixel];
            }
            DWORD background = 0;
            for (const auto& [colour, count] : counts) {
                if (count > counts[background]) {
                    background = colour;
                }
            }
            // The field's ground is the box's own, and its digits stand out from it.
            EXPECT_EQ(background, edit->GetBkColor() & 0xFFFFFF);
            const int ground = Brightness(background);
            int contrast = 0;
            for (const DWORD pixel : pixels) {
                contrast = std::max(contrast, std::abs(Brightness(pixel) - ground));
            }
            EXPECT_GT(contrast, 100);
            EXPECT_EQ(skin == 2, ground > 128);
            if (std::wstring(name) == L"priceEdit") {
                const std::wstring png = L"native_edit_skin" + std::to_wstring(skin);
                EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), png.c_str()).empty());
            }
            ::SetFocus(m_host);
            GuiTesting::Flush();
        }
    }
    ColorConfig::GetInstance()->SetClientSkinColorNotSave(1);
    ResLoadColor::SetControlColor(1, &Manager());
}

} // namespace
