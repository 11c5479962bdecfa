#include "DialogTesting.h"

#include "CARPalette.h"
#include "CModuleLoaderManager.h"
#include "DialogFactoryInstaller.h"
#include "WindowCapture.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

namespace DialogTesting {

namespace {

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

CModuleLoaderManager* g_loader = nullptr;
CGlobalEnv* g_env = nullptr;
bool g_factories = false;
std::function<bool()> g_tick;

void CALLBACK TickProc(HWND, UINT, UINT_PTR id, DWORD) {
    if (g_tick && g_tick()) {
        KillTimer(nullptr, id);
        g_tick = nullptr;
    }
}

} // namespace

CGlobalEnv* Environment() {
    if (g_env != nullptr) {
        return g_env;
    }
    g_loader = new CModuleLoaderManager();
    g_loader->AddRef();
    IUnknown* object = nullptr;
    if (g_loader->AddMoudle(L"GlobalEnvironment.dll") != 0 &&
        SUCCEEDED(g_loader->GetClassObject(GLOBAL_ENV_CLASS_ID, &object))) {
        auto* env = static_cast<CGlobalEnv*>(object);
        env->SetModuleLoader(g_loader);
        env->Initialize();
        env->Release();
    }
    g_env = CGlobalEnv::GetGlobalEnv();
    return g_env;
}

bool InstallFactories() {
    if (!g_factories && Environment() != nullptr) {
        g_factories = DialogFactoryInstaller::Install(*g_loader, *g_env);
    }
    return g_factories;
}

void SelectSkin(int skin) {
    if (CGlobalEnv* env = Environment()) {
        if (CARPalette* palette = env->GetMemberAs<CARPalette>(GENV_AR_PALETTE)) {
            palette->SelectSkin(skin);
            palette->Release();
        }
    }
}

const wchar_t* SkinName(int skin) {
    return skin == 2 ? L"white" : L"dark";
}

bool Pump(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (done()) {
            return true;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50)),
                                  QS_ALLINPUT);
    }
}

void Flush() {
    // Until two short waits in a row bring nothing: messages posted while others are handled count too.
    for (int idle = 0; idle < 2;) {
        bool handled = false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            handled = true;
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (handled) {
            idle = 0;
        } else {
            ++idle;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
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

bool HasChildText(HWND window, const std::wstring& text) {
    for (const std::wstring& child : ChildTexts(window)) {
        if (child == text) {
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

bool Capture(HWND window, const std::wstring& name) {
    return !SaveWindowPng(window, name.c_str()).empty();
}

} // namespace DialogTesting
