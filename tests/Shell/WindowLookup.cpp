/*
 * Finds, reads and drives windows through Win32 enumeration and messages. Each lookup keeps its
 * criteria and result in a local record, whose address travels through the LPARAM of a synchronous
 * enumeration, so the record outlives every callback. Text is exchanged with sent messages that
 * carry a time limit, while clicks and keys are posted and return before the target has handled
 * them. Whoever needs the effect of a posted message has to poll for it with WaitUntil, as
 * TypeIntoDrawnEdit does.
 */
#include "WindowLookup.h"

#include <vector>

namespace {

// A processId of 0 accepts windows of every process. The title is borrowed from the caller, which
// waits until the enumeration ends.
struct TopLevelSearch {
    DWORD processId;
    const std::wstring* title;
    bool visibleOnly;
    std::vector<HWND> found;
};

// Never stops the enumeration, because CountVisibleTopLevel needs every match; FindTopLevel then
// takes the first one.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TopLevelSearch*>(context);
    if (search->processId != 0 && ProcessOf(window) != search->processId) {
        return TRUE;
    }
    if (search->visibleOnly && !IsWindowVisible(window)) {
        return TRUE;
    }
    // GetWindowTextW reads the caption the system keeps, without a message to a thread that may be busy.
    wchar_t title[256] = {};
    // At most 255 characters and the terminator fit, so a longer caption is compared in its cut
    // form.
    GetWindowTextW(window, title, 256);
    if (*search->title == title) {
        search->found.push_back(window);
    }
    return TRUE;
}

struct ChildSearch {
    int id;
    const wchar_t* className;
    HWND found;
};

bool HasClass(HWND window, const wchar_t* className) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return lstrcmpiW(name, className) == 0;
}

BOOL CALLBACK MatchChild(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ChildSearch*>(context);
    // A negative id accepts any control, so a control whose own id is -1 can't be singled out by
    // id.
    const bool idMatches = search->id < 0 || GetDlgCtrlID(window) == search->id;
    if (idMatches && (search->className == nullptr || HasClass(window, search->className))) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

HWND FindTopLevel(DWORD processId, const std::wstring& title, bool visibleOnly) {
    TopLevelSearch search{processId, &title, visibleOnly, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found.empty() ? nullptr : search.found.front();
}

int CountVisibleTopLevel(const std::wstring& title) {
    TopLevelSearch search{0, &title, true, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return static_cast<int>(search.found.size());
}

HWND FindDescendant(HWND root, int id, const wchar_t* className) {
    ChildSearch search{id, className, nullptr};
    // EnumChildWindows treats a null parent as the desktop and would walk top-level windows, so a
    // failed lookup passed on as root must end here with null.
    if (root != nullptr) {
        EnumChildWindows(root, MatchChild, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

HWND FindDescendantByClass(HWND root, const wchar_t* className) {
    return FindDescendant(root, -1, className);
}

std::wstring TextOf(HWND window) {
    // A window whose thread is busy must not stall the test.
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    // Zero means that the send failed or timed out, and the window then reads as empty text.
    // Otherwise copied holds the character count without the terminator, at most 511.
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                             &copied)) {
        return {};
    }
    return std::wstring(text, copied);
}

bool SetTextOf(HWND window, const std::wstring& text) {
    DWORD_PTR result = 0;
    // Two answers are needed: the send must complete within two seconds, and the window itself
    // must report that it took the text.
    return SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 2000,
                               &result) != 0 &&
           result != 0;
}

void Click(HWND button) {
    PostMessageW(button, BM_CLICK, 0, 0);
}

HWND FindVisibleDescendant(HWND root, const wchar_t* className) {
    struct Search {
        const wchar_t* className;
        HWND found;
    } search{className, nullptr};
    EnumChildWindows(
        root,
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            if (IsWindowVisible(window) && HasClass(window, s->className)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool HasDescendantText(HWND root, const std::wstring& text) {
    struct Search {
        const std::wstring* text;
        bool found;
    } search{&text, false};
    EnumChildWindows(
        root,
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            // Overwriting found is harmless, since the enumeration stops at the first match and no
            // later window can reset it.
            s->found = TextOf(window) == *s->text;
            return s->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<std::wstring> DescendantTexts(HWND root) {
    std::vector<std::wstring> texts;
    EnumChildWindows(
        root,
        [](HWND window, LPARAM context) -> BOOL {
            std::wstring text = TextOf(window);
            if (!text.empty()) {
                reinterpret_cast<std::vector<std::wstring>*>(context)->push_back(std::move(text));
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

HWND FindTopLevelHolding(DWORD processId, const wchar_t* className) {
    struct Search {
        DWORD processId;
        const wchar_t* className;
        HWND found;
    } search{processId, className, nullptr};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto* s = reinterpret_cast<Search*>(context);
            // Unlike in CollectTopLevel, a processId of 0 is no wildcard here. Visibility is asked
            // of the top-level window only; the descendant that matches may be hidden.
            if (ProcessOf(window) != s->processId || !IsWindowVisible(window)) {
                return TRUE;
            }
            if (HasClass(window, s->className) || FindDescendantByClass(window, s->className) != nullptr) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void ClickAt(HWND window, POINT client) {
    // The client point is packed with x in the low word and y in the high word: (5, 7) becomes
    // 0x00070005.
    const LPARAM at = MAKELPARAM(client.x, client.y);
    PostMessageW(window, WM_MOUSEMOVE, 0, at);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

bool TypeIntoDrawnEdit(HWND window, POINT edit, const std::wstring& text, DWORD timeoutMs) {
    ClickAt(window, edit);
    HWND field = nullptr;
    const bool opened = WaitUntil(
        [&] {
            // The click is only posted, so the field may appear later. Until then the call returns
            // the window itself when no visible child covers the point, or null when the point
            // lies outside; neither counts as opened.
            field = ChildWindowFromPointEx(window, edit, CWP_SKIPINVISIBLE);
            return field != nullptr && field != window;
        },
        timeoutMs);
    return opened && SetTextOf(field, text);
}

void PressKey(HWND window, UINT virtualKey) {
    // The scan code belongs in bits 16 to 23 and the repeat count of 1 in the low word. For Enter,
    // with scan code 0x1C, key down carries 0x001C0001 and key up 0xC01C0001, where the top two
    // bits say that the key was down and is now being released.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(window, WM_KEYDOWN, virtualKey, scan | 1);
    PostMessageW(window, WM_KEYUP, virtualKey, scan | 1 | (LPARAM{3} << 30));
}

std::vector<DWORD> PixelsOf(HWND window, const RECT& client) {
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // Only the window DC of a top-level window reads another process's pixels: the rectangle is found in it.
    const HWND root = GetAncestor(window, GA_ROOT);
    RECT rootRect{};
    POINT origin{client.left, client.top};
    if (root == nullptr || width <= 0 || height <= 0 || !GetWindowRect(root, &rootRect) ||
        !ClientToScreen(window, &origin)) {
        return {};
    }
    HDC source = GetWindowDC(root);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // ClientToScreen has turned origin into screen coordinates, and a window DC starts at the
    // window's outer corner, so the root's corner is subtracted. With origin at (118, 150) and the
    // root at (100, 100), copying starts at (18, 50).
    BitBlt(memory, 0, 0, width, height, source, origin.x - rootRect.left, origin.y - rootRect.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context.
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for rows from top to bottom; a positive one would deliver the picture
    // upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(root, source);
    if (rows != height) {
        return {};
    }
    for (DWORD& pixel : pixels) {
        // The fourth byte of a 32-bit BI_RGB pixel carries no colour, so it is cleared to let
        // pixels be compared as whole numbers.
        pixel &= 0x00FFFFFF;
    }
    return pixels;
}

bool IsOffScreen(HWND window) {
    RECT rect{};
    // The null default makes the monitor lookup fail when the rectangle touches no monitor. A
    // window whose rectangle can't be read counts as not off screen.
    return GetWindowRect(window, &rect) && MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) == nullptr;
}

bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0,
    // and once more after the last sleep.
    while (!done()) {
        if (GetTickCount64() >= deadline) {
            return false;
        }
        Sleep(50);
    }
    return true;
}

bool HoldsFor(const std::function<bool()>& held, DWORD periodMs) {
    const ULONGLONG end = GetTickCount64() + periodMs;
    while (GetTickCount64() < end) {
        if (!held()) {
            return false;
        }
        Sleep(50);
    }
    // A last test covers the end of the period, and is the only one when periodMs is 0.
    return held();
}
