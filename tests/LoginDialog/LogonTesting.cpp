/*
 * Helps tests get past modal message boxes and take pictures of windows. While an action runs, a
 * thread timer looks for an open box, stores its texts through a shared pointer and clicks OK; the
 * box's own message loop delivers the ticks, so no second thread is needed. The picture code
 * copies two windows into one bitmap and saves it through GDI+, which must already be started.
 */
#include "LogonTesting.h"

#include "AfxGlobals.h"
#include "WindowCapture.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <memory>

namespace LogonTesting {

namespace {

// Points at the local vector of the running AnswerPrompts and is null otherwise. Calls must not
// nest: the inner one would leave it null for the outer.
std::vector<std::wstring>* g_prompts = nullptr;

BOOL CALLBACK CollectText(HWND child, LPARAM context) {
    wchar_t text[512] = {};
    // Children without text are skipped, and longer texts are cut at 511 characters.
    if (GetWindowTextW(child, text, 512) > 0) {
        reinterpret_cast<std::vector<std::wstring>*>(context)->push_back(text);
    }
    return TRUE;
}

BOOL CALLBACK FindPrompt(HWND window, LPARAM context) {
    wchar_t title[32] = {};
    GetWindowTextW(window, title, 32);
    if (IsWindowVisible(window) && wcscmp(title, L"提示") == 0) {
        *reinterpret_cast<HWND*>(context) = window;
        // Ends the enumeration at the first match; with no match the caller's handle stays null.
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND prompt = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindPrompt, reinterpret_cast<LPARAM>(&prompt));
    // KillTimer does not remove a tick already queued, so one may still arrive after the vector is
    // gone.
    if (prompt == nullptr || g_prompts == nullptr) {
        return;
    }
    if (GetPropW(prompt, L"LogonTesting.Answered") != nullptr) {
        // The click did not end it: a test must never hang in a modal box.
        PostMessageW(prompt, WM_CLOSE, 0, 0);
        return;
    }
    // Marks the box before the click, so later ticks neither record its texts twice nor click
    // again. Any non-null value would do.
    SetPropW(prompt, L"LogonTesting.Answered", prompt);
    std::vector<std::wstring> texts;
    EnumChildWindows(prompt, &CollectText, reinterpret_cast<LPARAM>(&texts));
    std::wstring joined;
    for (const std::wstring& text : texts) {
        joined += text + L"\n";
    }
    g_prompts->push_back(joined);
    RECT client{};
    HWND ok = GetDlgItem(prompt, IDOK);
    GetClientRect(ok, &client);
    PostClick(ok, POINT{client.right / 2, client.bottom / 2});
}

} // namespace

std::vector<std::wstring> AnswerPrompts(const std::function<void()>& action) {
    std::vector<std::wstring> prompts;
    g_prompts = &prompts;
    // Without a window the id is chosen by the system, and KillTimer needs the returned one. Ticks
    // arrive only while this thread dispatches messages.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &AnswerTick);
    action();
    KillTimer(nullptr, timer);
    g_prompts = nullptr;
    return prompts;
}

std::string Utf8(const wchar_t* text) {
    // Length -1 counts the terminator: L"AB" gives 3, and the last resize cuts that to 2. On
    // failure size is 0, and the one-character string shrinks to empty.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return utf8;
}

bool SaveComposedPng(HWND window, HWND popup, const wchar_t* name) {
    RECT frame{};
    RECT pop{};
    if (!GetWindowRect(window, &frame) || !GetWindowRect(popup, &pop)) {
        return false;
    }
    RECT all{};
    // Covers both windows and sets the offsets: with left edges at 100 and 350, the popup is drawn
    // at x = 250.
    UnionRect(&all, &frame, &pop);
    const int width = all.right - all.left;
    const int height = all.bottom - all.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would give a
    // picture without colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT everything{0, 0, width, height};
    FillRect(memory, &everything, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    // The popup comes second so that it lies on top.
    for (const auto& [wnd, rect] : {std::pair{window, frame}, std::pair{popup, pop}}) {
        UpdateWindow(wnd);
        // Includes title bar and borders, matching the GetWindowRect sizes.
        HDC source = GetWindowDC(wnd);
        BitBlt(memory, rect.left - all.left, rect.top - all.top, rect.right - rect.left, rect.bottom - rect.top, source,
               0, 0, SRCCOPY);
        ReleaseDC(wnd, source);
    }
    // GDI+ must not be given a bitmap that is still selected into a DC.
    SelectObject(memory, old);
    bool saved = false;
    UINT count = 0;
    UINT bytes = 0;
    Gdiplus::GetImageEncodersSize(&count, &bytes);
    // Sized in bytes, not by count, because the encoders' strings lie behind the array in the same
    // block.
    std::vector<BYTE> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (bytes > 0 && Gdiplus::GetImageEncoders(count, bytes, encoders) == Gdiplus::Ok) {
        for (UINT i = 0; i < count; ++i) {
            if (wcscmp(encoders[i].MimeType, L"image/png") == 0) {
                const std::wstring path = TestArtifactsDir() + L"\\" + name + L".png";
                auto image = std::make_unique<Gdiplus::Bitmap>(bitmap, nullptr);
                saved = image->Save(path.c_str(), &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
                break;
            }
        }
    }
    // The GDI+ image made from it is already destroyed, its scope having ended above.
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

} // namespace LogonTesting
