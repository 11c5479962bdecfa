// The shell's resources as the program's module carries them: the dialog templates of the login road, the frame's
// icon, menu and title, the version block and the manifest.
#include "resource.h"

#include <afxwin.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Converts to UTF-8 for failure messages. The length -1 makes both calls count the terminating
// zero, so "abc" needs 4 bytes and pop_back leaves 3.
std::string Narrow(const std::wstring& text) {
    std::string out(
        static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.pop_back();
    return out;
}

// The handle of the running executable. GetModuleHandleW adds no reference, so nobody may free it.
HMODULE Module() {
    return GetModuleHandleW(nullptr);
}

// The fixed part of a DIALOGEX template and its font.
struct DialogTemplate {
    // The font and point size below keep their defaults when the template has no DS_SETFONT; cx
    // and cy are in dialog units.
    DWORD style = 0;
    DWORD exStyle = 0;
    int controls = 0;
    int cx = 0;
    int cy = 0;
    std::wstring font;
    int pointSize = 0;
};

// Steps over one variable-length field of the template and returns the word after it. 0xFFFF
// announces an ordinal in the next word, two words in all; otherwise the field is a
// zero-terminated string, and an empty one is a single zero word.
const WORD* SkipSzOrOrd(const WORD* p) {
    if (*p == 0xFFFF) {
        return p + 2;
    }
    while (*p != 0) {
        ++p;
    }
    return p + 1;
}

// Walks the raw resource by word offsets. Returns false when the resource is missing or is not an
// extended template, leaving out untouched.
bool ReadTemplate(int id, DialogTemplate& out) {
    HRSRC resource = FindResourceW(Module(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));
    if (resource == nullptr) {
        return false;
    }
    const auto* p = static_cast<const WORD*>(LockResource(LoadResource(Module(), resource)));
    // An extended template starts with version 1 and the signature 0xFFFF. The older format has
    // its style bits here, and the offsets below would not fit it.
    if (p == nullptr || p[0] != 1 || p[1] != 0xFFFF) {
        return false;
    }
    // Joins two words, low word first: 0x0000 followed by 0x8000 gives 0x80000000, which is
    // WS_POPUP.
    const auto dword = [](const WORD* at) { return static_cast<DWORD>(at[0]) | (static_cast<DWORD>(at[1]) << 16); };
    out.exStyle = dword(p + 4);
    out.style = dword(p + 6);
    // Words 9 and 10 hold the position, which is skipped; the size follows in 11 and 12.
    out.controls = p[8];
    out.cx = static_cast<short>(p[11]);
    out.cy = static_cast<short>(p[12]);
    // Menu, window class and title follow the fixed part in this order, and each can be an ordinal
    // or a string, so the font's place is only known after stepping over all three.
    const WORD* q = SkipSzOrOrd(SkipSzOrOrd(SkipSzOrOrd(p + 13)));
    if ((out.style & DS_SETFONT) != 0) {
        out.pointSize = q[0];
        // The typeface comes after three words: point size, weight, and italic and character set
        // sharing one.
        out.font = reinterpret_cast<const wchar_t*>(q + 3);
    }
    return true;
}

// Bare dialog procedure for creating the windows: TRUE for WM_INITDIALOG lets the system set the
// default focus, FALSE leaves the other messages to the dialog manager.
INT_PTR CALLBACK NoDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

struct TemplateCase {
    int id;
    const char* what;
    DWORD styles;   // all of these
    DWORD absent;   // none of these
    DWORD exStyles; // all of these
    int cx, cy;     // dialog units
    // The complete list of controls, since its length is compared with the template's control
    // count. An empty list therefore demands a template without controls.
    std::vector<int> buttons;
};

TEST(ShellResources, DialogTemplatesOfTheLoginRoad) {
    // Used as the set of styles that must be missing. WS_CAPTION consists of two bits, and the
    // check rejects either of them.
    const DWORD borderless = WS_CAPTION | WS_THICKFRAME | WS_CHILD;
    const TemplateCase cases[] = {
        {IDD_FUND_LOGON,
         "login dialog",
         WS_POPUP | WS_SYSMENU,
         borderless,
         0,
         447,
         309,
         {IDC_LOGON_SUBMIT, IDC_LOGON_OPEN_ACCOUNT, IDC_DIALOG_CLOSE, IDC_LOGON_SOFT_KEYBOARD, IDC_LOGON_REFRESH_CODE,
          IDC_LOGON_FORGOT_ACCOUNT, IDC_LOGON_FORGOT_PASSWORD, IDC_LOGON_RISK_DISCLOSURE, IDC_LOGON_REMEMBER_ACCOUNT,
          IDC_LOGON_HIDE_ACCOUNT, IDC_LOGON_AGREE}},
        {IDD_FUND_ACCOUNT_BOX, "account box", WS_CHILD | DS_CONTROL, WS_POPUP | WS_CAPTION, 0, 262, 92, {}},
        {IDD_FUND_LIST,
         "account list",
         WS_POPUP,
         WS_CAPTION | WS_CHILD,
         WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
         215,
         69,
         {}},
        {IDD_HOST_POPUP,
         "empty host popup",
         WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_SYSMENU | DS_CENTER,
         borderless,
         0,
         299,
         249,
         {}},
        {IDD_SOFT_KEYBOARD, "soft keyboard", WS_POPUP, borderless, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 322, 88, {}},
        {IDD_SETTLEMENT_CONFIRM,
         "settlement confirmation",
         WS_POPUP | WS_SYSMENU,
         borderless,
         0,
         643,
         375,
         {IDC_DIALOG_CLOSE, IDC_SETTLEMENT_CONFIRM, IDC_SETTLEMENT_LATER}},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.what);
        DialogTemplate dialog;
        ASSERT_TRUE(ReadTemplate(c.id, dialog));
        // Comparing with the mask itself requires every listed bit; a test for non-zero would
        // accept just one of them.
        EXPECT_EQ(dialog.style & c.styles, c.styles);
        EXPECT_EQ(dialog.style & c.absent, 0u);
        EXPECT_EQ(dialog.exStyle & c.exStyles, c.exStyles);
        EXPECT_EQ(dialog.cx, c.cx);
        EXPECT_EQ(dialog.cy, c.cy);
        EXPECT_EQ(dialog.font, L"MS Shell Dlg");
        EXPECT_EQ(dialog.pointSize, 8);
        EXPECT_EQ(dialog.controls, static_cast<int>(c.buttons.size()));
        EXPECT_EQ(dialog.style & WS_VISIBLE, 0u) << "the windows show themselves when they are ready";

        // The window can be made from the template and carries its buttons.
        HWND parent = nullptr;
        // A WS_CHILD dialog cannot be created without a parent, so a hidden static window stands
        // in. Of the cases above only the account box needs it.
        if ((dialog.style & WS_CHILD) != 0) {
            parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        }
        HWND window = CreateDialogParamW(Module(), MAKEINTRESOURCEW(c.id), parent, NoDialogProc, 0);
        ASSERT_NE(window, nullptr);
        for (int button : c.buttons) {
            SCOPED_TRACE(::testing::Message() << "button " << button);
            HWND item = GetDlgItem(window, button);
            ASSERT_NE(item, nullptr) << button;
            wchar_t cls[32] = {};
            GetClassNameW(item, cls, 32);
            // Window class names do not depend on case, hence the comparison that ignores it.
            EXPECT_EQ(_wcsicmp(cls, L"Button"), 0) << button;
            // Button types are values within the mask, not separate flags: BS_OWNERDRAW shares
            // bits with other types, so the whole field has to be compared.
            EXPECT_EQ(GetWindowLongW(item, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_OWNERDRAW)) << button;
        }
        DestroyWindow(window);
        if (parent != nullptr) {
            DestroyWindow(parent);
        }
    }
}

TEST(ShellResources, LoginDialogKeepsTheCodeButtonHiddenUntilTheCodeRowShows) {
    HWND window = CreateDialogParamW(Module(), MAKEINTRESOURCEW(IDD_FUND_LOGON), nullptr, NoDialogProc, 0);
    ASSERT_NE(window, nullptr);
    // Reads the style bit instead of calling IsWindowVisible, which would answer false for both
    // buttons because the dialog itself is never shown.
    EXPECT_FALSE(GetWindowLongW(GetDlgItem(window, IDC_LOGON_REFRESH_CODE), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongW(GetDlgItem(window, IDC_LOGON_SUBMIT), GWL_STYLE) & WS_VISIBLE);
    wchar_t text[32] = {};
    GetDlgItemTextW(window, IDC_LOGON_SUBMIT, text, 32);
    EXPECT_STREQ(text, L"交易登录");
    DestroyWindow(window);
}

// Draws an icon over magenta and answers the pixel colour (0x00RRGGBB) at a point.
std::vector<DWORD> Render(HICON icon, int size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    // A negative height stores the rows from the top down, so the first pixel is the top left
    // corner and (x, y) sits at y * size + x.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    RECT all{0, 0, size, size};
    FillRect(dc, &all, magenta);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    // GDI may batch its drawing, so it must be flushed before the bitmap memory is read directly.
    GdiFlush();
    // Copies the pixels while the bitmap exists; its memory goes with DeleteObject. At 32 bits a
    // row has no padding, so size * size values cover the image.
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + size * size);
    for (DWORD& pixel : pixels) {
        // Clears the top byte, which is not part of the colour and would upset comparisons.
        pixel &= 0x00FFFFFF;
    }
    // The bitmap must leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(magenta);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

TEST(ShellResources, IconHasEverySizeTheShellAsksFor) {
    for (int size : {16, 24, 32, 48, 256}) {
        SCOPED_TRACE(size);
        HICON icon =
            static_cast<HICON>(LoadImageW(Module(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size) << "an image of its own, not a scaled one";
        // GetIconInfo hands out new bitmaps that the caller has to delete, apart from the icon.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);

        // Rounded corners let the background through; the inside is the orange tile or the white candles.
        const std::vector<DWORD> pixels = Render(icon, size);
        const DWORD corner = pixels[0];
        // The background is pure magenta (255, 0, 255); the limits leave a little room for a
        // blended edge.
        EXPECT_TRUE(((corner >> 16) & 0xFF) > 240 && ((corner >> 8) & 0xFF) < 24 && (corner & 0xFF) > 230)
            << std::hex << corner;
        // Half way down and an eighth of the way in: at size 16 this is row 8, column 2, index
        // 130.
        const DWORD inside = pixels[static_cast<size_t>(size / 2) * size + size / 8];
        const int red = (inside >> 16) & 0xFF, green = (inside >> 8) & 0xFF, blue = inside & 0xFF;
        // The range takes orange only: magenta fails for its green of 0, white for its green of
        // 255.
        EXPECT_TRUE(red > 200 && green > 60 && green < 160 && blue < 110) << std::hex << inside;
        DestroyIcon(icon);
    }
}

TEST(ShellResources, FrameLoadsWithIconMenuAndTitle) {
    HMENU menu = LoadMenuW(Module(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(GetMenuItemCount(menu), 0);
    // GetMenuState answers -1 for a command that does not exist, and by command it searches the
    // submenus too.
    EXPECT_NE(GetMenuState(menu, ID_APP_EXIT, MF_BYCOMMAND), static_cast<UINT>(-1));
    DestroyMenu(menu);

    wchar_t title[64] = {};
    ASSERT_GT(LoadStringW(Module(), IDR_MAINFRAME, title, 64), 0);
    EXPECT_STREQ(title, L"CTP交易");

    // Must be on the heap: CFrameWnd deletes itself when its window is destroyed, so DestroyWindow
    // below also frees the object and no delete may follow.
    auto* frame = new CFrameWnd;
    // LoadFrame takes the menu, icon and title from the one resource id.
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
    EXPECT_NE(frame->GetMenu(), nullptr);
    EXPECT_NE(GetClassLongPtrW(frame->m_hWnd, GCLP_HICON), 0);
    frame->DestroyWindow();
}

// Looks up one string of the version block and copies it out, since VerQueryValueW returns a
// pointer into the block. A missing or empty entry gives an empty string.
std::wstring VersionString(const std::vector<BYTE>& block, const wchar_t* key) {
    void* value = nullptr;
    UINT length = 0;
    // The block is named by language 0x0804 and code page 0x04b0 in hexadecimal; the latter is
    // 1200 in decimal, the pair the translation check below expects.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\080404b0\\") + key;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return static_cast<const wchar_t*>(value);
}

TEST(ShellResources, VersionBlockNamesTheProgramInChinese) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root path yields the fixed part. The pointer leads into block, which has to stay alive
    // while it is used.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    WORD* translation = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 1200);
    EXPECT_EQ(VersionString(block, L"ProductName"), L"CTP交易");
    EXPECT_EQ(VersionString(block, L"OriginalFilename"), L"CtpTrade.exe");
    EXPECT_FALSE(VersionString(block, L"FileVersion").empty());
}

TEST(ShellResources, ManifestRunsAsInvokerWithCommonControls6) {
    HRSRC resource = FindResourceW(Module(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(resource, nullptr);
    const char* data = static_cast<const char*>(LockResource(LoadResource(Module(), resource)));
    // Resource data has no terminating zero, so the length must come from SizeofResource.
    const std::string manifest(data, SizeofResource(Module(), resource));
    EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string::npos);
    EXPECT_NE(manifest.find(R"(uiAccess="false")"), std::string::npos);
    EXPECT_NE(manifest.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"), std::string::npos);

    // The loader took it: the common controls come from the side-by-side assembly of version 6.
    HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(comctl, path, MAX_PATH);
    std::wstring lower(path);
    // The case of the path can differ between systems, so it is lowered before the search.
    for (wchar_t& ch : lower) {
        ch = towlower(ch);
    }
    // The search text stops after "6.0.", so any build of that version is accepted.
    EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
        << Narrow(lower);
    FreeLibrary(comctl);
}

} // namespace
