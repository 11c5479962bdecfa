// The harness every UI test stands on: a real window under Wine and Xvfb, its timers,
// cross-thread posts, GDI+ text in Chinese, and a PNG of the result.
#include "WindowCapture.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr UINT kWorkerMessage = WM_APP + 7;
constexpr UINT_PTR kTimerId = 42;

struct SmokeState {
    int timerTicks = 0;
    LPARAM workerValue = 0;
    DWORD workerSenderThread = 0;
    bool painted = false;
};

SmokeState* StateOf(HWND hwnd) {
    return reinterpret_cast<SmokeState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void PaintChineseText(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    {
        Gdiplus::Graphics graphics(dc);
        graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
        Gdiplus::FontFamily family(L"微软雅黑");
        Gdiplus::Font font(&family, 28, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        Gdiplus::SolidBrush brush(Gdiplus::Color(255, 200, 30, 30));
        graphics.DrawString(L"CTP交易 委托成功", -1, &font, Gdiplus::PointF(10, 20), &brush);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK SmokeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        break;
    case WM_TIMER:
        if (wp == kTimerId) {
            ++StateOf(hwnd)->timerTicks;
        }
        return 0;
    case kWorkerMessage:
        StateOf(hwnd)->workerValue = lp;
        StateOf(hwnd)->workerSenderThread = static_cast<DWORD>(wp);
        return 0;
    case WM_PAINT:
        PaintChineseText(hwnd);
        StateOf(hwnd)->painted = true;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

class GdiplusScope {
public:
    GdiplusScope() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    ~GdiplusScope() { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

HWND CreateSmokeWindow(SmokeState* state) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = SmokeProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CtpGuiSmoke";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"界面冒烟测试", WS_POPUP | WS_VISIBLE, 40, 40, 360, 90, nullptr,
                           nullptr, wc.hInstance, state);
}

TEST(GuiSmoke, WindowTimerCrossThreadPostAndChineseTextPng) {
    GdiplusScope gdiplus;
    SmokeState state;
    HWND hwnd = CreateSmokeWindow(&state);
    ASSERT_NE(hwnd, nullptr);
    UpdateWindow(hwnd);

    SetTimer(hwnd, kTimerId, 20, nullptr);
    std::atomic<DWORD> workerId{0};
    std::thread worker([hwnd, &workerId] {
        workerId = GetCurrentThreadId();
        PostMessageW(hwnd, kWorkerMessage, GetCurrentThreadId(), 1234);
    });
    worker.join();

    EXPECT_TRUE(PumpMessagesUntil(
        [](void* c) {
            auto* s = static_cast<SmokeState*>(c);
            return s->timerTicks >= 3 && s->workerValue == 1234 && s->painted;
        },
        &state, 5000));
    KillTimer(hwnd, kTimerId);
    EXPECT_EQ(state.workerSenderThread, workerId.load());
    EXPECT_NE(state.workerSenderThread, GetCurrentThreadId());

    const std::wstring png = SaveWindowPng(hwnd, L"gui_smoke");
    ASSERT_FALSE(png.empty());

    // The text must have reached the pixels: some of them carry the brush's red.
    Gdiplus::Bitmap saved(png.c_str());
    ASSERT_EQ(saved.GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(saved.GetWidth(), 360u);
    int reddish = 0;
    for (UINT y = 0; y < saved.GetHeight(); y += 2) {
        for (UINT x = 0; x < saved.GetWidth(); x += 2) {
            Gdiplus::Color c;
            saved.GetPixel(x, y, &c);
            if (c.GetR() > 150 && c.GetG() < 120 && c.GetB() < 120) {
                ++reddish;
            }
        }
    }
    EXPECT_GT(reddish, 20);
    DestroyWindow(hwnd);
}

} // namespace
