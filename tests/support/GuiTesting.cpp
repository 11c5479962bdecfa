#include "GuiTesting.h"

#include "AfxGlobals.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace GuiTesting {

namespace {

// The terminal's images and message boxes draw with GDI+.
class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

const auto* const g_gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

std::function<bool()> g_tick;

void CALLBACK TickProc(HWND, UINT, UINT_PTR id, DWORD) {
    if (g_tick && g_tick()) {
        KillTimer(nullptr, id);
        g_tick = nullptr;
    }
}

bool DispatchWaiting() {
    bool handled = false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        handled = true;
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return handled;
}

} // namespace

bool Pump(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        DispatchWaiting();
        if (done()) {
            return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 20)),
                                  QS_ALLINPUT);
    }
}

void Flush() {
    // Until three short waits in a row bring nothing: messages posted while others are handled count too. A window
    // with a fast timer (the login's 30 ms progress bar) may never leave three waits empty on a busy machine, so the
    // flush ends after a second whatever comes. The waits are a millisecond: the UI tests flush hundreds of times,
    // and what they wait for longer (a timer, another thread) they wait for with Pump.
    const ULONGLONG deadline = GetTickCount64() + 1000;
    for (int idle = 0; idle < 3 && GetTickCount64() < deadline;) {
        if (DispatchWaiting()) {
            idle = 0;
        } else {
            ++idle;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
    }
}

INT_PTR RunWithTicks(const std::function<INT_PTR()>& run, const std::function<bool()>& tick) {
    g_tick = tick;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &TickProc);
    const INT_PTR result = run();
    KillTimer(nullptr, timer);
    g_tick = nullptr;
    return result;
}

void PostClick(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    PostClick(window, POINT{client.right / 2, client.bottom / 2});
}

void PostClick(HWND window, POINT client) {
    const LPARAM at = MAKELPARAM(client.x, client.y);
    PostMessageW(window, WM_MOUSEMOVE, 0, at);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

void PostKey(HWND window, UINT key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

std::vector<std::wstring> ChildTexts(HWND window) {
    std::vector<std::wstring> texts;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t buffer[1024] = {};
        GetWindowTextW(child, buffer, 1024);
        texts.emplace_back(buffer);
    }
    return texts;
}

bool ChildTextColours(HWND window, const std::wstring& text, COLORREF& colour, COLORREF& background) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t buffer[1024] = {};
        GetWindowTextW(child, buffer, 1024);
        if (text == buffer) {
            HDC dc = CreateCompatibleDC(nullptr);
            SendMessageW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child));
            colour = GetTextColor(dc);
            background = GetBkColor(dc);
            DeleteDC(dc);
            return true;
        }
    }
    return false;
}

HWND FindThreadWindow(const wchar_t* title) {
    struct Search {
        const wchar_t* title;
        HWND found;
    } search{title, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            wchar_t buffer[256] = {};
            GetWindowTextW(window, buffer, 256);
            if (IsWindowVisible(window) && wcscmp(buffer, s->title) == 0) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace GuiTesting
